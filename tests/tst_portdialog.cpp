/*
 * Tests port labels, port sorting, name trimming, the port selection dialog, the progress window
 * and how the main window wires them together. A Dialog fixture pairs an AppState with a
 * PortDialog whose port source is a fixed list and whose store callback records each stored name.
 * prepare() fills the list from that source and preselects an entry; storePort(), OK or Return
 * then stores a name. Progress window tests open a real pseudo-terminal so SerialPort has a device
 * without hardware. Main window tests drive modal dialogs from a zero-delay timer queued before
 * the triggering action.
 */
#include "app/appstate.h"
#include "testenv.h"

#include "app/ui/mainwindow.h"
#include "link/portlist.h"
#include "link/serialport.h"
#include "link/ui/portdialog.h"
#include "link/ui/progresswindow.h"

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <QStatusBar>

#include <pty.h>
#include <unistd.h>

using namespace korvel;
using namespace korvel::ui;

namespace {

// Ports known only by name, as a system without adapter descriptions lists them.
QList<PortInfo> plainPorts(const QStringList &names)
{
    QList<PortInfo> ports;
    for (const QString &name : names)
        ports.append(PortInfo{name, {}, {}, 0, 0});
    return ports;
}

// Nonzero vendor and product ids make this an adapter. Its label is "name — description", or "name
// — manufacturer" when the description is empty, and sortedPorts puts it first.
PortInfo usbPort(const QString &name, const QString &description = "USB serial adapter")
{
    return PortInfo{name, description, "Adapter Works", 0x1a2b, 0x3c4d};
}

// A port dialog with a fixed port list, recording what it stores.
struct Dialog
{
    AppState state;
    QStringList stored;
    // form is built from state.PortName and state.languageSource(), so state must stay declared
    // above it: members are initialised in declaration order. The callback appends each stored
    // name to stored.
    PortDialog form{state.PortName, state.languageSource(),
                    [this](const QString &name) { stored.append(name); }};

    // With no list, the source returns nullopt, which stands for a list that cannot be read (see
    // noPortsKeepsListAndText).
    explicit Dialog(const std::optional<QStringList> &ports)
    {
        const std::optional<QList<PortInfo>> listed =
            ports ? std::optional<QList<PortInfo>>(plainPorts(*ports)) : std::nullopt;
        // listed is captured by value, so every prepare() call gets the same answer.
        form.setPortSource([listed] { return listed; });
    }
    explicit Dialog(const QList<PortInfo> &ports)
    {
        form.setPortSource([ports] { return std::optional<QList<PortInfo>>(ports); });
    }
    // The combo's item texts in order, i.e. what prepare() filled in.
    QStringList items() const
    {
        QStringList list;
        for (int i = 0; i < form.portList->count(); ++i)
            list.append(form.portList->itemText(i));
        return list;
    }
};

} // namespace

// Lets PortInfo be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(korvel::PortInfo)

class TestPortDialog : public QObject
{
    Q_OBJECT
private slots:
    void portLabel_data();
    void portLabel();
    void portOrder();
    void adapterPreselection_data();
    void adapterPreselection();
    void trimPortName_data();
    void trimPortName();
    void preselection_data();
    void preselection();
    void noPortsKeepsListAndText();
    void closeButtons_data();
    void closeButtons();
    void captionsFollowLanguage_data();
    void captionsFollowLanguage();
    void placedRelativeToMainWindow();
    void progressWindowShape();
    void closingProgressWindowClosesPort();
    void progressWindowStaysUsableWhileMainWindowDisabled();
    void mainWindowWiring();
};

// Traced on the rows: a description wins; otherwise the manufacturer, but only with a vendor id;
// otherwise "USB vvvv:pppp" in four-digit lower-case hex, so 0x0403/0x00ab gives "USB 0403:00ab".
// With no vendor id and no description, only the name is shown.
void TestPortDialog::portLabel_data()
{
    QTest::addColumn<PortInfo>("port");
    QTest::addColumn<QString>("label");
    // clang-format off
    QTest::newRow("USB with description") << usbPort("/dev/ttyUSB0") << "/dev/ttyUSB0 — USB serial adapter";
    QTest::newRow("USB, manufacturer only") << usbPort("/dev/ttyUSB1", "") << "/dev/ttyUSB1 — Adapter Works";
    QTest::newRow("USB, ids only") << PortInfo{"COM7", "", "", 0x0403, 0x00ab} << "COM7 — USB 0403:00ab";
    QTest::newRow("no USB ids, no description") << PortInfo{"/dev/ttyS0", "", "", 0, 0} << "/dev/ttyS0";
    QTest::newRow("no USB ids, description") << PortInfo{"COM1", "Communications Port", "(Standard port types)", 0, 0}
                                             << "COM1 — Communications Port";
    // A product id without a vendor id is not a USB adapter: the manufacturer is not shown.
    QTest::newRow("product id only") << PortInfo{"/dev/ttyAMA0", "", "Board", 0, 0x1234} << "/dev/ttyAMA0";
    // clang-format on
}

void TestPortDialog::portLabel()
{
    QFETCH(PortInfo, port);
    QFETCH(QString, label);
    QCOMPARE(korvel::portLabel(port), label);
}

// Expected order traced: the four adapters first, compared ignoring case, with digit runs by
// value, so ttyUSB2 precedes ttyUSB10. Then the plain ports, where "/dev/…" names precede "COM…"
// and COM9 precedes COM10.
void TestPortDialog::portOrder()
{
    const QList<PortInfo> found{PortInfo{"/dev/ttyS1", "", "", 0, 0},
                                usbPort("/dev/ttyUSB10"),
                                usbPort("/dev/ttyACM0"),
                                PortInfo{"/dev/ttyS0", "", "", 0, 0},
                                usbPort("/dev/ttyUSB2"),
                                PortInfo{"/dev/ttyAMA0", "", "", 0, 0},
                                usbPort("/dev/ttyacm1"),
                                PortInfo{"COM10", "", "", 0, 0},
                                PortInfo{"COM9", "", "", 0, 0}};
    QStringList names;
    for (const PortInfo &port : sortedPorts(found))
        names.append(port.name);
    // USB adapters first; by name ignoring case, numbers by value.
    QCOMPARE(names, QStringList({"/dev/ttyACM0", "/dev/ttyacm1", "/dev/ttyUSB2", "/dev/ttyUSB10",
                                 "/dev/ttyAMA0", "/dev/ttyS0", "/dev/ttyS1", "COM9", "COM10"}));
    // The system's own list comes sorted to the dialog and is described the same way.
    QVERIFY(sortedPorts(availablePorts()).size() == availablePorts().size());
}

// Rule shown by the rows. A listed stored name is selected. A missing one falls to the single
// adapter if there is exactly one. Otherwise it falls to the first entry in source order: ttyS1
// before ttyS0 in the last row, which shows the dialog keeps the source's order.
void TestPortDialog::adapterPreselection_data()
{
    QTest::addColumn<QList<PortInfo>>("ports");
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QString>("text");   // shown after prepare()
    QTest::addColumn<QString>("stored"); // what OK then stores
    const PortInfo ttyS0{"/dev/ttyS0", "", "", 0, 0};
    const PortInfo ttyS1{"/dev/ttyS1", "", "", 0, 0};
    // clang-format off
    QTest::newRow("stored adapter listed") << QList<PortInfo>{usbPort("/dev/ttyUSB0"), ttyS0} << "/dev/ttyUSB0"
                                           << "/dev/ttyUSB0 — USB serial adapter" << "/dev/ttyUSB0";
    QTest::newRow("stored port missing, one adapter") << QList<PortInfo>{ttyS0, usbPort("/dev/ttyUSB3"), ttyS1}
                                                      << "/dev/ttyUSB0" << "/dev/ttyUSB3 — USB serial adapter"
                                                      << "/dev/ttyUSB3";
    // Two adapters give no single choice, so the first listed port, ttyS0, is taken.
    QTest::newRow("stored port missing, two adapters: first listed")
        << QList<PortInfo>{ttyS0, usbPort("/dev/ttyUSB3"), usbPort("/dev/ttyACM0")} << "/dev/ttyUSB0"
        << "/dev/ttyS0" << "/dev/ttyS0";
    QTest::newRow("stored port missing, no adapter") << QList<PortInfo>{ttyS1, ttyS0} << "/dev/ttyUSB0"
                                                     << "/dev/ttyS1" << "/dev/ttyS1";
#ifndef Q_OS_WIN
    // COM1 is /dev/ttyS0 here: the port exists, its stored name stays.
    QTest::newRow("COM name of a listed device") << QList<PortInfo>{ttyS0, usbPort("/dev/ttyUSB3")} << "COM1"
                                                 << "COM1" << "COM1";
#endif
    // clang-format on
}

void TestPortDialog::adapterPreselection()
{
    QFETCH(QList<PortInfo>, ports);
    QFETCH(QString, portName);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    Dialog d(ports);
    d.state.PortName = portName;
    d.form.prepare(nullptr);
    QCOMPARE(d.form.portList->currentText(), text);
    // Preselecting stores nothing; OK stores the port's name, not its label.
    QVERIFY(d.stored.isEmpty());
    QCOMPARE(d.state.PortName, portName);
    // storePort() both calls the store callback and writes state.PortName, as the two checks after
    // it show; the text shown is the label, the value stored is the name.
    d.form.storePort();
    QCOMPARE(d.stored, QStringList{stored});
    QCOMPARE(d.state.PortName, stored);
}

// Leading and trailing blanks and control characters go, inner blanks stay, and an all-blank name
// becomes empty.
void TestPortDialog::trimPortName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("trimmed");
    // clang-format off
    QTest::newRow("blanks") << " COM4 " << "COM4";
    // Split into two literals so the escape stops at \x01; written together, the C of COM4 would
    // be read as a further hex digit of the escape.
    QTest::newRow("control characters") << QString("\t\x01" "COM4\r\n") << "COM4";
    QTest::newRow("inner blank kept") << " a b " << "a b";
    QTest::newRow("only blanks") << "  " << "";
    // clang-format on
}

void TestPortDialog::trimPortName()
{
    QFETCH(QString, name);
    QFETCH(QString, trimmed);
    QCOMPARE(korvel::trimPortName(name), trimmed);
}

// "not listed" falls back to the first item, COM1. A stored name with blanks is shown as it is,
// blanks included, not replaced by the first item.
void TestPortDialog::preselection_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("listed") << QStringList{"COM1", "COM3"} << "COM3" << "COM3";
    QTest::newRow("not listed") << QStringList{"COM1", "COM3"} << "COM9" << "COM1";
    QTest::newRow("listed, with blanks") << QStringList{"COM1", "COM3"} << " COM3 " << " COM3 ";
    QTest::newRow("device path") << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"} << "/dev/ttyUSB0" << "/dev/ttyUSB0";
    // clang-format on
}

void TestPortDialog::preselection()
{
    QFETCH(QStringList, ports);
    QFETCH(QString, portName);
    QFETCH(QString, text);
    Dialog d(ports);
    d.state.PortName = portName;
    d.form.prepare(nullptr);
    // The items are the source's names in the source's order.
    QCOMPARE(d.items(), ports);
    QCOMPARE(d.form.portList->currentText(), text);
}

void TestPortDialog::noPortsKeepsListAndText()
{
    // The first prepare() gives items COM1 and COM3 with COM3 selected. The text typed afterwards
    // is replaced by the second prepare()'s preselection, even though that source fails.
    Dialog d(QStringList{"COM1", "COM3"});
    d.state.PortName = "COM3";
    d.form.prepare(nullptr);
    d.form.portList->setEditText("typed");
    // The list cannot be read: the items stay and the preselection runs on them.
    d.form.setPortSource([] { return std::nullopt; });
    d.form.prepare(nullptr);
    QCOMPARE(d.items(), QStringList({"COM1", "COM3"}));
    QCOMPARE(d.form.portList->currentText(), QStringLiteral("COM3"));
    d.form.portList->setEditText("typed");
    // No ports at all: the list empties, the text stays.
    d.form.setPortSource([] { return std::optional<QList<PortInfo>>(QList<PortInfo>()); });
    d.form.prepare(nullptr);
    QCOMPARE(d.items(), QStringList());
    QCOMPARE(d.form.portList->currentText(), QStringLiteral("typed"));
}

void TestPortDialog::closeButtons_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("portName"); // before the dialog opens
    QTest::addColumn<QString>("typed");    // null: the preselection is left as it is
    QTest::addColumn<QString>("close");    // "OK", "Cancel" (clicked) or a key: "Return", "Escape"
    QTest::addColumn<QString>("portNameAfter");
    QTest::addColumn<QStringList>("stored");
    // clang-format off
    QTest::newRow("OK stores the trimmed name")
        << QStringList{"COM1", "COM3"} << "COM1" << " COM4 " << "OK"     << "COM4" << QStringList{"COM4"};
    // The first listed port, as the source gave it.
    QTest::newRow("OK stores the preselected port")
        << QStringList{"COM3", "COM1"} << "COM9" << QString() << "OK"    << "COM3" << QStringList{"COM3"};
    // Cancel and Escape leave PortName as it was and never call the store callback, even after a
    // different name was selected.
    QTest::newRow("Cancel changes nothing")
        << QStringList{"COM1", "COM3"} << "COM3" << "COM1"   << "Cancel" << "COM3" << QStringList();
    // Enter after typing a name is OK, as in any dialog.
    QTest::newRow("Return stores the typed name")
        << QStringList{"COM1", "COM3"} << "COM1" << "/dev/pts/4" << "Return" << "/dev/pts/4" << QStringList{"/dev/pts/4"};
    QTest::newRow("Escape changes nothing")
        << QStringList{"COM1", "COM3"} << "COM3" << "COM1"   << "Escape" << "COM3" << QStringList();
    // clang-format on
}

void TestPortDialog::closeButtons()
{
    QFETCH(QStringList, ports);
    QFETCH(QString, portName);
    QFETCH(QString, typed);
    QFETCH(QString, close);
    QFETCH(QString, portNameAfter);
    QFETCH(QStringList, stored);
    Dialog d(ports);
    d.state.PortName = portName;
    d.form.prepare(nullptr);
    // Shown and exposed so the mouse and key events reach real, visible widgets.
    d.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.form));
    // A null QString leaves the preselection alone; an empty but non-null one would still be
    // typed.
    if (!typed.isNull()) {
        d.form.portList->setFocus();
        d.form.portList->setEditText(typed);
    }
    // OK and Cancel are clicked with the mouse; Return and Escape are sent to the combo, where
    // Return must reach the default button.
    if (close == QLatin1String("OK") || close == QLatin1String("Cancel"))
        QTest::mouseClick(close == QLatin1String("OK") ? d.form.okButton : d.form.cancelButton, Qt::LeftButton);
    else
        QTest::keyClick(d.form.portList, close == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
    QCOMPARE(d.state.PortName, portNameAfter);
    QCOMPARE(d.stored, stored);
    const bool accepted = close == QLatin1String("OK") || close == QLatin1String("Return");
    // Accepted and rejected both hide the dialog; result() tells them apart.
    QCOMPARE(d.form.result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
    QVERIFY(!d.form.isVisible());
}

void TestPortDialog::captionsFollowLanguage_data()
{
    // 0 selects Chinese and -1 English, the same encoding AppState.EnglishMode uses in the print
    // preview tests.
    QTest::addColumn<int>("englishMode");
    QTest::addColumn<QStringList>("captions"); // dialog, Label1, Button1, Button2
    // clang-format off
    QTest::newRow("Chinese") << 0 << QStringList{"端口设置", "通信端口", "确定", "取消"};
    QTest::newRow("English") << -1 << QStringList{"Port Setup", "Port Setup", "OK", "Cancel"};
    // clang-format on
}

void TestPortDialog::captionsFollowLanguage()
{
    QFETCH(int, englishMode);
    QFETCH(QStringList, captions);
    Dialog d(QStringList{"COM1"});
    d.state.EnglishMode = englishMode;
    d.form.prepare(nullptr);
    QCOMPARE(QStringList({d.form.windowTitle(), d.form.portLabel->text(), d.form.okButton->text(),
                          d.form.cancelButton->text()}),
             captions);
    // The dialog size is fixed and the same in both languages.
    QCOMPARE(d.form.size(), QSize(238, 111));
}

void TestPortDialog::placedRelativeToMainWindow()
{
    QWidget main;
    main.setGeometry(100, 60, 800, 460);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    Dialog d(QStringList{"COM1"});
    d.form.prepare(&main);
    // prepare(&main) puts the dialog's frame 200 pixels right of and below the main window's frame
    // corner. With main at 100,60 the dialog's frame starts 200,200 further on. Comparing frame to
    // frame keeps the decoration size out of the sum.
    QCOMPARE(d.form.frameGeometry().topLeft(), main.frameGeometry().topLeft() + QPoint(200, 200));
}

void TestPortDialog::progressWindowShape()
{
    ProgressWindow form;
    QCOMPARE(form.size(), QSize(310, 81));
    QCOMPARE(form.statusText->text(), QStringLiteral("正在写频...请稍等"));
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
    // The window has a close box but no maximise button, and it stays on top.
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));

    QWidget main;
    main.setGeometry(100, 60, 800, 460);
    main.show();
    form.setMainWindow(&main);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // setMainWindow centres the progress window on the main window's frame.
    QCOMPARE(form.frameGeometry().center(), main.frameGeometry().center());
}

void TestPortDialog::closingProgressWindowClosesPort()
{
    int master = -1;
    int slave = -1;
    char name[128] = {};
    // A pseudo-terminal pair gives SerialPort a real device to open. Only the slave's name is
    // needed, so its descriptor is closed at once; the master is held open until the end.
    QCOMPARE(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);
    SerialPort comm;
    comm.setPortName(QString::fromLocal8Bit(name));
    QVERIFY(comm.open().ok);

    ProgressWindow form(&comm);
    form.show();
    // close() returning true means the window accepted the close and, in doing so, closed the
    // port.
    QVERIFY(form.close()); // as the user's close box does
    QVERIFY(!comm.isOpen());
    form.show();
    QVERIFY(form.close()); // again with the port already closed: nothing happens
    QVERIFY(!comm.isOpen());
    ::close(master);
}

void TestPortDialog::progressWindowStaysUsableWhileMainWindowDisabled()
{
    QMainWindow main;
    ProgressWindow form(nullptr, &main);
    main.show();
    // The progress window must stay enabled and visible so its close box still works during a
    // session.
    main.setEnabled(false); // a session disables the main window
    form.show();
    QVERIFY(form.isEnabled());
    QVERIFY(form.isVisible());
}

void TestPortDialog::mainWindowWiring()
{
    QTemporaryDir dir;
    // Settings go to a file in a temporary folder, so the test reads and writes no other settings.
    MainWindow form1(nullptr, dir.filePath("settings.ini"));
    QVERIFY(form1.serialPort != nullptr);
    QCOMPARE(form1.serialPort->lineSettings(), cloneLineSettings());
    QCOMPARE(form1.serialPort->timeouts(), cloneTimeouts());
    // Defaults of the serial port: 9600 baud, two stop bits and a 20 ms read interval.
    QCOMPARE(form1.serialPort->lineSettings().stopBits, StopBits::Two);
    QCOMPARE(form1.serialPort->timeouts().readInterval, 20u);
    QCOMPARE(form1.serialPort->lineSettings().baudRate, 9600);
    form1.createDialogs();
    QVERIFY(form1.portDialog() != nullptr);
    QVERIFY(form1.progressWindow() != nullptr);
    // The progress window has no QObject parent.
    QVERIFY(form1.progressWindow()->parent() == nullptr);

    // Settings > port: the dialog opens modally with the current port
    // preselected; OK stores the typed name as "temp1".
    form1.portDialog()->setPortSource([] { return std::optional(plainPorts({"COM3", "COM1"})); });
    QCOMPARE(form1.state().PortName, QStringLiteral("COM1"));
    QString shownText;
    // trigger() runs the dialog modally and does not return until it closes. This zero-delay timer
    // fires inside the dialog's event loop: it reads the preselection, types a name with blanks
    // and clicks OK so trigger() can return.
    QTimer::singleShot(0, form1.portDialog(), [&] {
        PortDialog *dialog = form1.portDialog();
        shownText = dialog->portList->currentText();
        dialog->portList->setEditText(" COM4 ");
        dialog->okButton->click();
    });
    form1.portAction->trigger();
    QCOMPARE(shownText, QStringLiteral("COM1"));
    QCOMPARE(form1.state().PortName, QStringLiteral("COM4"));
    // The trimmed name is persisted under "temp1".
    QCOMPARE(form1.settings().read("temp1").toString(), QStringLiteral("COM4"));
    // The status bar shows the stored port at once, not at its next clock refresh.
    QCOMPARE(form1.statusPanel(0)->text(), QStringLiteral(" COM4"));

    // A listed adapter chosen by its label stores its name; the status bar follows.
    form1.portDialog()->setPortSource([] { return std::optional(QList<PortInfo>{usbPort("/dev/ttyUSB0")}); });
    // The stored COM4 is no longer listed and the one adapter is, so the adapter is preselected.
    // The label is shown, but its name is what gets stored and shown in the status bar.
    QTimer::singleShot(0, form1.portDialog(), [&] {
        PortDialog *dialog = form1.portDialog();
        shownText = dialog->portList->currentText();
        dialog->portList->setCurrentIndex(0);
        dialog->okButton->click();
    });
    form1.portAction->trigger();
    QCOMPARE(shownText, QStringLiteral("/dev/ttyUSB0 — USB serial adapter")); // COM4 is gone: the one adapter
    QCOMPARE(form1.settings().read("temp1").toString(), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(form1.statusPanel(0)->text(), QStringLiteral(" /dev/ttyUSB0"));
}

KORVEL_TEST_MAIN(TestPortDialog)
#include "tst_portdialog.moc"
