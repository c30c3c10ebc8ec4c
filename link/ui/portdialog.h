#pragma once
// The port dialog: lists the serial ports of this system in an editable list
// and stores the chosen name as the port of every clone session.

#include "editors/editorstate.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace korvel::ui {

class PortDialog : public QDialog
{
    Q_OBJECT
public:
    /** The system's port names; nothing when the list cannot be read. */
    using PortSource = std::function<std::optional<QStringList>()>;
    /** Stores the chosen port name in the settings store (as "temp1"). */
    using PortNameWriter = std::function<void(const QString &)>;

    /** The dialog over the application's port name (it outlives the dialog); `writer` persists the name
     * chosen with OK. */
    PortDialog(QString &portName, LanguageSource language, PortNameWriter writer, QWidget *parent = nullptr);

    /** Replaces the port list source (tests); the default reads sysfs. */
    void setPortSource(PortSource source);
    /** Fills the list, preselects the current port, sets the captions and places the dialog. */
    void prepare(const QWidget *mainWindow);
    /** prepare(), then shows the dialog modally; returns its result. */
    int showModalFor(const QWidget *mainWindow);

    QLabel *portLabel = nullptr;
    QComboBox *portList = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

public slots:
    /** OK: stores the trimmed name in PortName and the settings store, closes. */
    void storePort();
    /** Cancel: closes; nothing changes. */
    void cancel();

private:
    void fillPortList();
    void preselect();
    void setCaptions();

    QString &m_portName;
    LanguageSource m_language;
    PortNameWriter m_writer;
    PortSource m_source;
};

} // namespace korvel::ui
