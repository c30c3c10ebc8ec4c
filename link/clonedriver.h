#pragma once
// The half of a clone session host that needs no window: the serial port
// serialPort, the response timer responseTimer, the two memory images and the transfer
// between the images and the editors. The main window and the command-line
// tool derive from it and add only what the user sees (progress, messages,
// buttons).

#include "editors/editorstate.h"
#include "image/memoryimage.h"
#include "link/clonesession.h"
#include "link/serialport.h"

#include <QObject>
#include <QTimer>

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

signals:
    /** The editors' state changed in bulk (after a read): views reload from it. */
    void editorsChanged();
    /** A read session filled the editors from the radio (after editorsChanged). */
    void readDecoded();

private:
    CloneContext m_context;
    SerialPort &m_comm;
    QTimer m_timer;
    ReadImage m_readImage;
    WriteImage m_writeImage;
    CloneSession m_session;
};

} // namespace korvel
