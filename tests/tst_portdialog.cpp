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

#include <pty.h>
#include <unistd.h>

using namespace korvel;
using namespace korvel::ui;

namespace {

// One entry of a fake /sys/class/tty folder.
void addTty(const QString &root, const QString &name, bool device, const QByteArray &type = {})
{
    QDir().mkpath(root + "/" + name);
    if (device)
        QDir().mkpath(root + "/" + name + "/device");
    if (!type.isNull()) {
        QFile f(root + "/" + name + "/type");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(type + "\n");
    }
}

// A port dialog with a fixed port list, recording what it stores.
struct Dialog
{
    AppState state;
    QStringList stored;
    PortDialog form{state, [this](const QString &name) { stored.append(name); }};

    explicit Dialog(const std::optional<QStringList> &ports)
    {
        form.setPortSource([ports] { return ports; });
    }
    QStringList items() const
    {
        QStringList list;
        for (int i = 0; i < form.portList->count(); ++i)
            list.append(form.portList->itemText(i));
        return list;
    }
};

} // namespace

class TestPortDialog : public QObject
{
    Q_OBJECT
private slots:
    void enumeratesSysfs();
    void unreadableSysfsGivesNothing();
    void trimPortName_data();
    void trimPortName();
    void preselection_data();
    void preselection();
    void noPortsKeepsListAndText();
    void okStoresTrimmedName();
    void okStoresPreselectedPort();
    void cancelChangesNothing();
    void captionsFollowLanguage_data();
    void captionsFollowLanguage();
    void placedRelativeToMainWindow();
    void progressWindowShape();
    void closingProgressWindowClosesPort();
    void progressWindowStaysUsableWhileMainWindowDisabled();
    void mainWindowWiring();
};

void TestPortDialog::enumeratesSysfs()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    addTty(root, "ttyS0", true, "4");
    addTty(root, "ttyS1", true, "0"); // placeholder without a UART
    addTty(root, "ttyUSB0", true);
    addTty(root, "ttyacm1", true);
    addTty(root, "ttyACM0", true);
    addTty(root, "ttyAMA0", true);
    addTty(root, "tty0", false); // virtual console: no device behind it
    addTty(root, "console", false);
    const std::optional<QStringList> ports = listSerialPorts(root);
    QVERIFY(ports.has_value());
    QCOMPARE(*ports,
             QStringList({"/dev/ttyACM0", "/dev/ttyacm1", "/dev/ttyAMA0", "/dev/ttyS0", "/dev/ttyUSB0"}));
}

void TestPortDialog::unreadableSysfsGivesNothing()
{
    QVERIFY(!listSerialPorts(QStringLiteral("/nonexistent/korvel/tty")).has_value());
    QTemporaryDir empty;
    QCOMPARE(listSerialPorts(empty.path()), std::optional<QStringList>(QStringList()));
}

void TestPortDialog::trimPortName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("blanks") << " COM4 "
                            << "COM4";
    QTest::newRow("control characters") << QString("\t\x01"
                                                   "COM4\r\n")
                                        << "COM4";
    QTest::newRow("inner blank kept") << " a b "
                                      << "a b";
    QTest::newRow("only blanks") << "  "
                                 << "";
}

void TestPortDialog::trimPortName()
{
    QFETCH(QString, name);
    QFETCH(QString, trimmed);
    QCOMPARE(korvel::trimPortName(name), trimmed);
}

void TestPortDialog::preselection_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QString>("text");
    QTest::newRow("listed") << QStringList{"COM1", "COM3"} << "COM3"
                            << "COM3";
    QTest::newRow("not listed") << QStringList{"COM1", "COM3"} << "COM9"
                                << "COM1";
    QTest::newRow("listed, with blanks") << QStringList{"COM1", "COM3"} << " COM3 "
                                         << " COM3 ";
    QTest::newRow("device path") << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"} << "/dev/ttyUSB0"
                                 << "/dev/ttyUSB0";
}

void TestPortDialog::preselection()
{
    QFETCH(QStringList, ports);
    QFETCH(QString, portName);
    QFETCH(QString, text);
    Dialog d(ports);
    d.state.PortName = portName;
    d.form.prepare(nullptr);
    QCOMPARE(d.items(), ports);
    QCOMPARE(d.form.portList->currentText(), text);
}

void TestPortDialog::noPortsKeepsListAndText()
{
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
    d.form.setPortSource([] { return QStringList(); });
    d.form.prepare(nullptr);
    QCOMPARE(d.items(), QStringList());
    QCOMPARE(d.form.portList->currentText(), QStringLiteral("typed"));
}

void TestPortDialog::okStoresTrimmedName()
{
    Dialog d(QStringList{"COM1", "COM3"});
    d.state.PortName = "COM1";
    d.form.prepare(nullptr);
    d.form.portList->setEditText(" COM4 ");
    QTest::mouseClick(d.form.okButton, Qt::LeftButton);
    QCOMPARE(d.state.PortName, QStringLiteral("COM4"));
    QCOMPARE(d.stored, QStringList{"COM4"});
    QCOMPARE(d.form.result(), int(QDialog::Accepted));
}

void TestPortDialog::okStoresPreselectedPort()
{
    Dialog d(QStringList{"COM3", "COM1"});
    d.state.PortName = "COM9";
    d.form.prepare(nullptr);
    d.form.storePort();
    QCOMPARE(d.stored, QStringList{"COM3"}); // the first listed port, as the source gave it
}

void TestPortDialog::cancelChangesNothing()
{
    Dialog d(QStringList{"COM1", "COM3"});
    d.state.PortName = "COM3";
    d.form.prepare(nullptr);
    d.form.portList->setEditText("COM1");
    QTest::mouseClick(d.form.cancelButton, Qt::LeftButton);
    QCOMPARE(d.state.PortName, QStringLiteral("COM3"));
    QVERIFY(d.stored.isEmpty());
    QCOMPARE(d.form.result(), int(QDialog::Rejected));
}

void TestPortDialog::captionsFollowLanguage_data()
{
    QTest::addColumn<int>("englishMode");
    QTest::addColumn<QStringList>("captions"); // dialog, Label1, Button1, Button2
    QTest::newRow("Chinese") << 0 << QStringList{"端口设置", "通信端口", "确定", "取消"};
    QTest::newRow("English") << -1 << QStringList{"Port Setup", "Port Setup", "OK", "Cancel"};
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
    QCOMPARE(d.form.frameGeometry().topLeft(), main.frameGeometry().topLeft() + QPoint(200, 200));
}

void TestPortDialog::progressWindowShape()
{
    ProgressWindow form;
    QCOMPARE(form.size(), QSize(310, 81));
    QCOMPARE(form.statusText->text(), QStringLiteral("正在写频...请稍等"));
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));

    QWidget main;
    main.setGeometry(100, 60, 800, 460);
    main.show();
    form.setMainWindow(&main);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.frameGeometry().center(), main.frameGeometry().center());
}

void TestPortDialog::closingProgressWindowClosesPort()
{
    int master = -1;
    int slave = -1;
    char name[128] = {};
    QCOMPARE(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);
    SerialPort comm;
    comm.setPortName(QString::fromLocal8Bit(name));
    QVERIFY(comm.open().ok);

    ProgressWindow form(&comm);
    form.show();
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
    main.setEnabled(false); // a session disables the main window
    form.show();
    QVERIFY(form.isEnabled());
    QVERIFY(form.isVisible());
}

void TestPortDialog::mainWindowWiring()
{
    QTemporaryDir dir;
    MainWindow form1(nullptr, dir.filePath("settings.ini"));
    QVERIFY(form1.serialPort != nullptr);
    QCOMPARE(form1.serialPort->lineSettings(), cloneLineSettings());
    QCOMPARE(form1.serialPort->timeouts(), cloneTimeouts());
    QCOMPARE(form1.serialPort->lineSettings().stopBits, StopBits::Two);
    QCOMPARE(form1.serialPort->timeouts().readInterval, 20u);
    QCOMPARE(form1.serialPort->lineSettings().baudRate, 9600);
    form1.createDialogs();
    QVERIFY(form1.portDialog() != nullptr);
    QVERIFY(form1.progressWindow() != nullptr);
    QVERIFY(form1.progressWindow()->parent() == nullptr);

    // Settings > port: the dialog opens modally with the current port
    // preselected; OK stores the typed name as "temp1".
    form1.portDialog()->setPortSource([] { return QStringList{"COM3", "COM1"}; });
    QCOMPARE(form1.state().PortName, QStringLiteral("COM1"));
    QString shownText;
    QTimer::singleShot(0, form1.portDialog(), [&] {
        PortDialog *dialog = form1.portDialog();
        shownText = dialog->portList->currentText();
        dialog->portList->setEditText(" COM4 ");
        dialog->okButton->click();
    });
    form1.portAction->trigger();
    QCOMPARE(shownText, QStringLiteral("COM1"));
    QCOMPARE(form1.state().PortName, QStringLiteral("COM4"));
    QCOMPARE(form1.settings().read("temp1").toString(), QStringLiteral("COM4"));
}

KORVEL_TEST_MAIN(TestPortDialog)
#include "tst_portdialog.moc"
