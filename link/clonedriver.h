#pragma once
// The half of a clone session host that needs no window: the serial port
// serialPort, the response timer responseTimer, the two memory images and the transfer
// between the images and the editors. The main window and the command-line
// tool derive from it and add only what the user sees (progress, messages,
// buttons).

#include "editors/editorstate.h"
#include "image/imagecheck.h"
#include "image/memoryimage.h"
#include "link/clonesession.h"
#include "link/serialport.h"
#include "link/sessionoutcome.h"

#include <QObject>
#include <QTimer>

#include <optional>

namespace korvel {

/** What a clone driver works on, owned by the application and outliving the driver. */
struct CloneContext
{
    /** The editors a write encodes from and a read decodes into. */
    EditorState &editors;
    /** The port's name, such as "COM1"; read each time a session opens the port. */
    const QString &portName;
    /** The language of messages and of the editors' texts, read whenever needed. */
    LanguageSource language;
};

class CloneDriver : public QObject, public CloneHost
{
    Q_OBJECT
public:
    /** A driver over the given editors, port name and language and the port; it takes the port's events. */
    CloneDriver(CloneContext context, SerialPort &comm, QObject *parent = nullptr);
    ~CloneDriver() override;

    CloneSession &session() { return m_session; }
    SerialPort &serialPort() { return m_comm; }
    const SerialPort &serialPort() const { return m_comm; }
    QTimer &responseTimer() { return m_timer; }
    ReadImage &readImage() { return m_readImage; }
    const WriteImage &writeImage() const { return m_writeImage; }
    /**
     * Starts the next write from the read image's bytes instead of the last
     * write's, so that a setting the encode leaves unchanged (a text outside
     * its list, the model block of an unknown identity) keeps the radio's byte.
     */
    void seedWriteImageFromRead() { m_writeImage = WriteImage::sentFrom(m_readImage); }
    /**
     * Makes the next writes send exactly this image (a backup being restored)
     * instead of encoding the editors; nothing goes back to encoding.
     */
    void setFixedWriteImage(std::optional<WriteImage> image) { m_fixedWriteImage = std::move(image); }

    /**
     * Starts a write. When no read of the radio on the current port happened
     * in this run, the radio is read first (the editors stay as they are) and
     * its memory kept as a backup, so that the bytes a write carries and the
     * model block are the radio's own; a failure there sends nothing.
     */
    void startWrite();
    /**
     * Writes a backup's image exactly as it is (every byte a write sends),
     * after reading the radio once more so that its present state is kept as
     * a fresh backup first; the editors play no part.
     */
    void startRestore(const ReadImage &backup, const QString &backupPath = QString());
    /** True while the read before a write runs. */
    bool readingBeforeWrite() const { return m_readBeforeWrite; }
    /** Gives up a pending read-before-write (the user cancelled it). */
    void cancelReadBeforeWrite()
    {
        m_readBeforeWrite = false;
        m_fixedWriteImage.reset();
        m_restoringBackup.clear();
    }
    /** The backup taken by the last read, empty when there is none. */
    QString lastBackup() const { return m_lastBackup; }
    /** False: reads are not kept as backups. */
    void setKeepBackups(bool keep) { m_keepBackups = keep; }
    /** True (the default): a write that succeeded is read back and compared with what was sent. */
    void setVerifyAfterWrite(bool verify) { m_verifyAfterWrite = verify; }
    bool verifyAfterWrite() const { return m_verifyAfterWrite; }
    /** True while the read-back of a write runs. */
    bool verifying() const { return m_verifying; }
    /**
     * The user closed the progress window: a session under way ends at once,
     * and the message says so and what the radio holds now.
     */
    void cancelByUser();

    Language language() const override;
    PortOpenResult reopenPort() override;
    void closePort() override;
    void sendBytes(const QByteArray &bytes) override;
    void startTimer(int ms) override;
    void stopTimer() override;
    void waitMs(int ms) override;
    void letEventsRun() override;
    QStringList validateEditors() override;
    void encode(int modelCode) override;
    void refreshFeatureStates() override;
    void decode() override;
    bool nextSessionFollows(SessionKind kind) const override;

    /**
     * Called by a host's inform: when the message is a write's success and
     * verify is on, keeps it back, starts the read-back and returns true; the
     * message comes again with the verify's result.
     */
    bool holdWriteSuccess(const SessionMessage &message);
    /** Shows the words of an outcome as a message. */
    void informOutcome(SessionOutcome outcome, const OutcomeFacts &facts);
    /** Shows what a session that ended without the radio's 'F' left behind, from where it stood. */
    void informUnfinished(SessionKind kind);

signals:
    /** The editors' state changed in bulk (after a read): views reload from it. */
    void editorsChanged();
    /** A read session filled the editors from the radio (after editorsChanged). */
    void readDecoded();

protected:
    /** Shows the write's success with the verify's result: nullopt when the read-back did not finish. */
    void finishVerify(std::optional<QList<ImageDifference>> differences);

private:
    /** Closes the progress window and enables the main window when the session meant to follow did not start.
     */
    void endFollowingSession();
    /** The line naming the backup a restore wrote; empty when no restore is under way. */
    QString restoredText() const;

    CloneContext m_context;
    SerialPort &m_comm;
    QTimer m_timer;
    ReadImage m_readImage;
    WriteImage m_writeImage;
    std::optional<WriteImage> m_fixedWriteImage;
    QString m_restoringBackup; // the backup a restore writes, named in its final message
    bool m_radioRead = false;  // a read succeeded in this run, on m_readPort
    QString m_readPort;
    bool m_readBeforeWrite = false;
    bool m_keepBackups = true;
    bool m_verifyAfterWrite = true;
    bool m_verifying = false;
    SessionMessage m_writtenMessage; // the write's success, shown once its read-back is compared
    QString m_lastBackup;
    CloneSession m_session;
};

} // namespace korvel
