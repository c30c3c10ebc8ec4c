/*
 * Checks how the main window uses its INI settings store at start: a missing file gets the
 * defaults written, an existing file is read and not rewritten, and a location that cannot be read
 * or written is reported while the run goes on with the defaults. init gives every test a new
 * temporary folder and installs a message handler that records each request and answers Ok, so no
 * dialog waits for a user; cleanup removes that handler. Each test builds a MainWindow on path(),
 * then checks its state, its status panels and the file itself through QSettings.
 */
#include "app/appstate.h"
#include "testenv.h"

#include "app/password.h"
#include "app/settingsstore.h"
#include "app/ui/mainwindow.h"
#include "common/ui/messagebox.h"

#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace korvel;
using namespace korvel::ui;

class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void defaultLocationIsInConfigFolder();
    void firstStartWritesDefaults();
    void existingStoreIsRead();
    void englishLastChosenStillStartsChinese();
    void passwordsSurviveTheStore_data();
    void passwordsSurviveTheStore();
    void unreadableStoreIsReportedAndKept();
    void unwritableStoreIsReported();

private:
    // Recreated in init, so the previous folder is deleted with the old QTemporaryDir and each
    // test starts with an empty one.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Every message requested during the test, in order; tests count them to prove that each
    // failure is reported exactly once.
    QList<MessageRequest> m_messages;
    // The store inside the test's folder; it does not exist until something writes it.
    QString path() const { return m_dir->filePath(QStringLiteral("QXDV1.0_writereg.ini")); }
};

void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages.clear();
    // The handler records the request and answers Ok at once, so code that waits for the answer
    // carries on.
    setMessageHandler([this](const MessageRequest &request) {
        m_messages.append(request);
        return QMessageBox::Ok;
    });
}

void TestSettingsStore::cleanup()
{
    // An empty handler means no request after this test reaches the recording lambda.
    setMessageHandler({});
}

void TestSettingsStore::defaultLocationIsInConfigFolder()
{
    // The default store sits directly in the generic config folder, under the same file name
    // path() uses.
    QCOMPARE(SettingsStore::defaultLocation(),
             QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/QXDV1.0_writereg.ini"));
    // Tests run in a private configuration folder.
    QVERIFY(SettingsStore::defaultLocation().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

void TestSettingsStore::firstStartWritesDefaults()
{
    // No file exists yet, so the window must write the defaults during construction without
    // reporting anything.
    MainWindow form(nullptr, path());
    QVERIFY(m_messages.isEmpty());
    QSettings written(path(), QSettings::IniFormat);
    // Exactly three keys; nothing else is stored at first start.
    QCOMPARE(written.allKeys(), QStringList({"temp1", "temp2", "temp4"}));
    QCOMPARE(written.value("temp1").toString(), QStringLiteral("COM1"));
    QCOMPARE(written.value("temp2").toInt(), 0);
    QCOMPARE(written.value("temp4").toString(), QStringLiteral(";7>6<8"));
    // The state holds the password in the same scrambled form as the file.
    QCOMPARE(form.state().StoredPassword, QStringLiteral(";7>6<8"));
    QCOMPARE(form.state().EnglishMode, 0);
    // The first status panel shows the port name after one leading space.
    QCOMPARE(form.statusPanel(0)->text(), QStringLiteral(" COM1"));
}

void TestSettingsStore::existingStoreIsRead()
{
    {
        // The inner scope destroys this QSettings, which writes its values to disk before the
        // window reads the file.
        QSettings existing(path(), QSettings::IniFormat);
        existing.setValue("temp1", "/dev/ttyUSB0");
        existing.setValue("temp2", 0);
        existing.setValue("temp4", ScramblePassword("secret"));
    }
    MainWindow form(nullptr, path());
    QCOMPARE(form.state().PortName, QStringLiteral("/dev/ttyUSB0"));
    // PasswordMatches compares a plain entry with the scrambled stored form.
    QVERIFY(PasswordMatches(form.state().StoredPassword, "secret"));
    QCOMPARE(form.statusPanel(0)->text(), QStringLiteral(" /dev/ttyUSB0"));
    // Nothing is rewritten at start or at exit.
    QCOMPARE(QSettings(path(), QSettings::IniFormat).value("temp4").toString(), ScramblePassword("secret"));

    // A store without "temp4" leaves the password empty: an empty entry passes.
    QSettings(path(), QSettings::IniFormat).remove("temp4");
    // The temporary QSettings in the statement above is destroyed at its end, so the removal is on
    // disk before this window loads.
    MainWindow again(nullptr, path());
    QVERIFY(again.state().StoredPassword.isEmpty());
    // Two blanks also count as an empty entry here.
    QVERIFY(PasswordMatches(again.state().StoredPassword, "  "));
}

void TestSettingsStore::englishLastChosenStillStartsChinese()
{
    {
        QSettings existing(path(), QSettings::IniFormat);
        existing.setValue("temp1", "COM3");
        existing.setValue("temp2", 1);
        existing.setValue("temp4", ScramblePassword("481937"));
    }
    MainWindow form(nullptr, path());
    // The stored language 1 is ignored: the window starts with EnglishMode 0 and Chinese texts,
    // while the file still holds 1.
    QCOMPARE(form.state().EnglishMode, 0);
    QCOMPARE(form.statusPanel(1)->text(), QStringLiteral("  频率范围 [100-600MHz] "));
    QCOMPARE(form.newAction->text(), QStringLiteral("新建（&N)"));
    QCOMPARE(QSettings(path(), QSettings::IniFormat).value("temp2").toInt(), 1);
}

void TestSettingsStore::passwordsSurviveTheStore_data()
{
    // Each row's password is scrambled, written through the store, read back and matched.
    QTest::addColumn<QString>("password");
    // clang-format off
    QTest::newRow("digits") << "481937";
    QTest::newRow("slash at both ends") << "/abc/";
    QTest::newRow("only slashes") << "//";
    QTest::newRow("p becomes DEL") << "pop";
    // Quotes, backslash, semicolon and equals sign are characters the INI format treats as syntax
    // or escapes.
    QTest::newRow("quotes and backslash") << "a\"b\\c;d=e";
    QTest::newRow("inner blank") << "a b";
    QTest::newRow("hash becomes comma") << "#x#";
    // Non-ASCII characters must survive the file's text encoding.
    QTest::newRow("chinese") << "密码";
    // clang-format on
}

void TestSettingsStore::passwordsSurviveTheStore()
{
    QFETCH(QString, password);
    SettingsStore store(path());
    // A SettingsResult is empty on success, so the negation asserts that nothing went wrong.
    QVERIFY(!store.writeString(SettingsStore::PasswordValue, ScramblePassword(password)));
    AppState state;
    QVERIFY(!store.load(state));
    QCOMPARE(state.StoredPassword, ScramblePassword(password));
    QVERIFY(PasswordMatches(state.StoredPassword, password));
}

void TestSettingsStore::unreadableStoreIsReportedAndKept()
{
    // A folder where the file should be cannot be read, not even by root.
    QVERIFY(QDir().mkpath(path()));
    MainWindow form(nullptr, path());
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].caption, QStringLiteral("错误"));
    QVERIFY(m_messages[0].text.contains(QStringLiteral("无法读取设置文件")));
    QVERIFY(m_messages[0].text.contains(path()));
    QVERIFY(m_messages[0].text.contains(QStringLiteral("folder")));
    // The run goes on with the defaults, and the store is left alone.
    QCOMPARE(form.state().PortName, QStringLiteral("COM1"));
    QVERIFY(PasswordMatches(form.state().StoredPassword, "481937"));
    QVERIFY(QFileInfo(path()).isDir());

    // The store stays broken after start, so a later write fails as well; writeString only returns
    // the problem, and reportSettingsResult is what turns it into a message.
    const SettingsResult write = form.settings().writeString(SettingsStore::PortValue, "COM2");
    QVERIFY(write);
    QCOMPARE(write->operation, SettingsProblem::Operation::Write);
}

void TestSettingsStore::unwritableStoreIsReported()
{
    // The store's folder is a plain file: it can be neither created nor written.
    QFile blocker(m_dir->filePath("blocked"));
    // An empty regular file named blocked stands where the store's folder would have to be
    // created.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString location = m_dir->filePath("blocked/QXDV1.0_writereg.ini");
    // Only the write of the defaults fails; it is reported once, with the location and the reason.
    MainWindow form(nullptr, location);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].text.contains(QStringLiteral("无法写入设置文件")));
    QVERIFY(m_messages[0].text.contains(location));
    QVERIFY(m_messages[0].text.contains(QStringLiteral("is not a folder")));
    QCOMPARE(form.state().PortName, QStringLiteral("COM1"));
    QVERIFY(PasswordMatches(form.state().StoredPassword, "481937"));

    // Later writers get the same report, in English in English mode.
    form.state().EnglishMode = -1;
    form.reportSettingsResult(form.settings().writeInteger(SettingsStore::LanguageValue, 1));
    QCOMPARE(m_messages.size(), 2);
    QVERIFY(m_messages[1].caption.isEmpty());
    QVERIFY(m_messages[1].text.startsWith(QStringLiteral("Cannot write the settings file")));
}

KORVEL_TEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
