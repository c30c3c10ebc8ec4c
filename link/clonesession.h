#pragma once
// The clone session that reads the radio's memory into the read image or
// writes the write image to the radio. It is a state machine without any I/O
// of its own: the start handlers, each received chunk, the response timer
// running out, a hang-up of the serial line and the user's answer to the
// timeout question drive it, and it acts only through CloneHost. The main
// window and the command-line tool each provide a host; tests provide a fake
// one and never have to wait for a real timer.

#include "editors/editorstate.h"
#include "image/memoryimage.h"
#include "link/sessionmessages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace korvel {

/** The outcome of opening the serial port: on failure, the reason in words a user can act on. */
struct PortOpenResult
{
    bool ok = true;
    QString reason;
};

/** Everything the session does to the outside world. */
class CloneHost
{
public:
    virtual ~CloneHost() = default;

    /** The current user-interface language (EnglishMode). */
    virtual Language language() const = 0;

    /** Sets the port name from PortName, closes the port and opens it again. */
    virtual PortOpenResult reopenPort() = 0;
    /** Closes the port; nothing happens when it is closed. */
    virtual void closePort() = 0;
    /** Queues bytes for the line and returns at once. */
    virtual void sendBytes(const QByteArray &bytes) = 0;

    /** (Re)starts the response timer: it runs out once, ms milliseconds from now, unless stopped. */
    virtual void startTimer(int ms) = 0;
    /** Stops the response timer. */
    virtual void stopTimer() = 0;
    /** Blocks for ms milliseconds before the handshake goes out. */
    virtual void waitMs(int ms) = 0;
    /** Lets pending window events run once, so the progress window repaints. */
    virtual void letEventsRun() = 0;

    virtual void setProgressCaption(const QString &caption) = 0;
    virtual void setProgressText(const QString &text) = 0;
    virtual void setProgressRange(int minimum, int maximum) = 0;
    virtual void setProgressPosition(int position) = 0;
    virtual void showProgress() = 0;
    virtual void closeProgress() = 0;

    /** Enables or disables the main window for input. */
    virtual void setMainWindowEnabled(bool enabled) = 0;
    /** Shows a session's toolbar button pressed (down) or released. */
    virtual void setSessionButtonDown(SessionKind kind, bool down) = 0;
    /** Commits edits in progress in the main window and the visible dialogs. */
    virtual void commitEdits() = 0;
    /** Closes the DTMF dialog and both optional features dialogs. */
    virtual void closeDialogs() = 0;

    /** Shows a message and returns once the user has closed it. */
    virtual void inform(const SessionMessage &message) = 0;
    /** Asks the timeout question; the answer comes back through CloneSession::answerTimeout. */
    virtual void askRetry(const SessionMessage &message) = 0;

    /** Checks that every editor text converts; returns one line per failure (place and text). */
    virtual QStringList validateEditors() = 0;
    /** Builds the write image from the editors for the given model code. */
    virtual void encode(int modelCode) = 0;
    /** Runs refreshPttIdStates, refreshScramblerState and refreshVoxStates of the current language's features
     * dialog. */
    virtual void refreshFeatureStates() = 0;
    /** Fills the editors from the read image. */
    virtual void decode() = 0;
    /**
     * True when another session follows a successful one of this kind at once
     * (the read before a write, the read-back after it): the progress window
     * stays up and the main window stays disabled in between.
     */
    virtual bool nextSessionFollows(SessionKind) const { return false; }
};

class CloneSession
{
public:
    static constexpr int ResponseTimeoutMs = 500;
    /** How long a write session waits for the radio's 'F' after its end message. */
    static constexpr int FinishTimeoutMs = 3000;
    static constexpr int StartWaitMs = 300;
    static constexpr int RetryWaitMs = 100;
    static constexpr int ReadProgressMaximum = 16;
    static constexpr int WriteProgressMaximum = 50;

    /** Where the session stands between inputs. */
    enum class Phase { Idle, Running, AskingTimeout };

    /** The session stores read answers into readImage and sends the blocks of writeImage. */
    CloneSession(CloneHost &host, ReadImage &readImage, const WriteImage &writeImage);

    /** Starts a write session (toolbar button and the Program menu's write item). */
    void startWrite();
    /** Starts a read session (toolbar button and the Program menu's read item). */
    void startRead();
    /** One chunk of received bytes. */
    void receive(const QByteArray &chunk);
    /** The response timer ran out. */
    void responseTimedOut();
    /** The user stopped the session (closed the progress window): it ends at once, nothing more is sent. */
    void cancel();
    /** The serial line was lost (cable pulled): a pending wait ends at once. */
    void lineLost();
    /** The user's answer to the timeout question: true for Retry, false for Cancel or closing the box. */
    void answerTimeout(bool retry);

    Phase phase() const { return m_phase; }
    /** The session under way (running or asking after a timeout); none between sessions. */
    std::optional<SessionKind> session() const { return m_session; }
    /** True while the session of this kind is under way: its toolbar button shows pressed. */
    bool isButtonDown(SessionKind kind) const { return m_session == kind; }
    int progressPosition() const { return m_progressPosition; }

    /** Read session step, 0 to 5: handshake, identity, first request, answers, end, done. */
    int readStep() const { return m_readStep; }
    /** Write session step: 0, 1, 3 (blocks) or 4 (waiting for 'F'). */
    int writeStep() const { return m_writeStep; }
    /** Read session: bytes stored in the read image; write session: blocks sent. */
    int blockIndex() const { return m_blockIndex; }
    /** Radio address of the next write block. */
    int writeAddress() const { return m_writeAddress; }
    /** The model the radio's identity named in the last write session: 0 none, 1 "3207", 2 "2207". */
    int modelCode() const { return m_modelCode; }

private:
    void start(SessionKind kind);
    bool openForSession();
    void endAsCancelled();
    void endSession(bool keepProgress = false);

    void handleReadChunk(const QByteArray &chunk);
    void handleWriteChunk(const QByteArray &chunk);
    void readAcknowledged();
    void readRequest();
    bool answersRequest(const char *answer) const;
    void storeReadAnswer(const char *answer);
    void gatherFragment(const QByteArray &chunk);
    void readSucceeded();
    void nextBlock();
    void writeSucceeded();

    void startResponseTimer(int ms = ResponseTimeoutMs);
    void stopResponseTimer();
    void raiseProgress();

    /** Builds a message in the first bytes of the transmit buffer and sends those bytes. */
    void transmit(std::initializer_list<std::uint8_t> head, const QByteArray &data = {});
    /** Sends the first count bytes of the transmit buffer as they stand. */
    void transmitBuffer(int count);

    CloneHost &m_host;
    ReadImage &m_readImage;
    const WriteImage &m_writeImage;

    std::optional<SessionKind> m_session;
    Phase m_phase = Phase::Idle;
    bool m_timerRunning = false;
    int m_progressPosition = 0;
    int m_progressMaximum = 0;

    int m_readStep = 0;
    int m_writeStep = 0;
    int m_readAddress = 0;  // radio address of the next read request, 0x000 to 0x400
    int m_writeAddress = 0; // radio address of the next write block
    int m_blockIndex = 0;
    bool m_shortBlockPending = false; // the next block is the 8-byte block at 0x1F8
    int m_modelCode = 0;
    int m_fragmentCount = 0;      // bytes gathered in m_fragmentBuffer
    bool m_answerPending = false; // a read request waits for its answer
    QByteArray m_identity;        // write session: the identity's pieces so far

    // Every message is built at the start of this buffer; bytes it does not
    // rewrite keep their earlier contents, which the write end message relies on.
    std::array<std::uint8_t, 20> m_transmitBuffer{};
    std::array<std::uint8_t, 68> m_fragmentBuffer{};
};

} // namespace korvel
