#pragma once
// The port dialog: lists the serial ports of this system, named by their
// adapter, in an editable list and stores the chosen name as the port of every
// clone session.

#include "editors/editorstate.h"
#include "link/portlist.h"

#include <QDialog>
#include <QList>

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
    /** The system's ports in the order shown; nothing when the list cannot be read. */
    using PortSource = std::function<std::optional<QList<PortInfo>>()>;
    /** Stores the chosen port name in the settings store (as "temp1"). */
    using PortNameWriter = std::function<void(const QString &)>;

    /** The dialog over the application's port name (it outlives the dialog); `writer` persists the name
     * chosen with OK. */
    PortDialog(QString &portName, LanguageSource language, PortNameWriter writer, QWidget *parent = nullptr);

    /** Replaces the port list source (tests); the default asks Qt Serial Port, USB adapters first. */
    void setPortSource(PortSource source);
    /** Fills the list, preselects the current port, sets the captions and places the dialog. */
    void prepare(const QWidget *mainWindow);
    /** prepare(), then shows the dialog modally; returns its result. */
    int showModalFor(const QWidget *mainWindow);

    QLabel *portLabel = nullptr;
    QComboBox *portList = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

signals:
    /** OK stored `name` as the port (in PortName and the settings store). */
    void portStored(const QString &name);

public slots:
    /**
     * OK: stores the port name of the chosen list item, or the trimmed typed
     * name, in PortName and the settings store, closes.
     */
    void storePort();
    /** Cancel: closes; nothing changes. */
    void cancel();

private:
    void fillPortList();
    void preselect();
    QString chosenPortName() const;
    void setCaptions();

    QString &m_portName;
    LanguageSource m_language;
    PortNameWriter m_writer;
    PortSource m_source;
};

} // namespace korvel::ui
