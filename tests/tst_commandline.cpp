/*
 * Checks how the program starts from its command line. It covers parsing --lang and a file name,
 * applying the parsed options to a main window, and a full run in which the password prompt must
 * show before the window. init installs a message handler that records every message box request
 * and answers Ok, so no box blocks, and gives each test a fresh temporary directory for settings.
 * cleanup removes the handler and puts Qt's translation back to English so one row's language
 * cannot leak into the next. The full run is driven from timers, because runProgram returns only
 * once the program quits.
 */
#include "testenv.h"

#include "app/ui/mainwindow.h"
#include "common/ui/messagebox.h"
#include "app/ui/passwordprompt.h"
#include "app/ui/qttranslation.h"
#include "app/ui/startup.h"
#include "editors/ui/channelgrid.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace korvel;
using namespace korvel::ui;

namespace {

// The rows open this file in either language and expect its texts, such as channel 1's power, in
// the chosen one.
const QString ChineseFile = QStringLiteral(KORVEL_TEST_DATA "/chinese-state.rk");

// Returns the first visible top-level widget of type T, or null; hidden windows of that type are
// skipped.
template <typename T>
T *visibleTopLevel()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(window); found && found->isVisible())
            return found;
    return nullptr;
}

} // namespace

/** korvel-cps [--lang zh|en] [FILE.rk]: what the window program does with its command line. */
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void parse_data();
    void parse();
    void startOptions_data();
    void startOptions();
    void passwordComesFirst_data();
    void passwordComesFirst();

private:
    // Recreated in init and destroyed in cleanup, so each test's settings.ini starts out absent.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Every message box request made during the current test, in order.
    QList<MessageRequest> m_messages;
};

void TestCommandLine::init()
{
    m_messages.clear();
    // Each request is answered with Ok at once, so no message box ever waits for a click.
    setMessageHandler([this](const MessageRequest &request) {
        m_messages.append(request);
        return QMessageBox::Ok;
    });
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestCommandLine::cleanup()
{
    setMessageHandler({});
    // A Chinese row would otherwise leave Qt's Chinese translation installed for the next test.
    applyQtTranslation(Language::English);
    m_dir.reset();
}

void TestCommandLine::parse_data()
{
    // Arguments after the program name, which parse() prepends itself.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("file");  // expected absolute path; empty for none
    QTest::addColumn<QString>("error"); // part of the message; empty when accepted
    // Relative file names are expected to be made absolute against the current directory.
    const QString here = QDir::currentPath();
    // clang-format off
    QTest::newRow("nothing")          << QStringList{}                             << false << QString()                 << QString();
    QTest::newRow("English")          << QStringList{"--lang", "en"}               << true  << QString()                 << QString();
    QTest::newRow("Chinese, = form")  << QStringList{"--lang=zh"}                  << false << QString()                 << QString();
    QTest::newRow("relative file")    << QStringList{"--lang", "en", "x/a.rk"}     << true  << here + "/x/a.rk"          << QString();
    QTest::newRow("absolute file")    << QStringList{"/tmp/b.rk"}                  << false << QString("/tmp/b.rk")      << QString();
    // Option order does not matter: a file may come before --lang.
    QTest::newRow("file then option") << QStringList{"c.rk", "--lang", "en"}       << true  << here + "/c.rk"            << QString();
    // Errors are matched by substring, so a bare word such as "lang" only pins which argument the
    // message names.
    QTest::newRow("other language")   << QStringList{"--lang", "fr"}               << false << QString()                 << QString("--lang takes zh or en, not fr");
    QTest::newRow("no language")      << QStringList{"--lang"}                     << false << QString()                 << QString("lang");
    QTest::newRow("two files")        << QStringList{"a.rk", "b.rk"}               << false << QString()                 << QString("unexpected argument b.rk");
    QTest::newRow("unknown option")   << QStringList{"--open", "a.rk"}             << false << QString()                 << QString("open");
    // clang-format on
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, english);
    QFETCH(QString, file);
    QFETCH(QString, error);
    // The first element takes the place argv[0] holds.
    const CommandLine line = parseCommandLine(QStringList{"korvel-cps"} + arguments);
    if (!error.isEmpty()) {
        // On error no options may be returned; when a row is accepted, line.error is printed only
        // if that check fails.
        QVERIFY(!line.options);
        QVERIFY2(line.error.contains(error), qPrintable(line.error));
        return;
    }
    QVERIFY2(line.options, qPrintable(line.error));
    QCOMPARE(line.options->language == Language::English, english);
    QCOMPARE(line.options->fileName, file);
}

void TestCommandLine::startOptions_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileMenu");
    QTest::addColumn<QString>("power"); // channel 1's power as loaded; empty when nothing loads
    QTest::addColumn<QString>("message");
    // Opening this path fails, and the window must still show, with no file name in its title.
    const QString missing = QStringLiteral("/nonexistent/missing.rk");
    // clang-format off
    QTest::newRow("English with a Chinese file")
        << true << ChineseFile << "chinese-state.rk - Meridan Write Freq V1.2" << "File(&F)" << "High" << "";
    QTest::newRow("Chinese with a Chinese file")
        << false << ChineseFile << "chinese-state.rk - Korvel写频软件 V1.0" << "文件（&F）" << "高" << "";
    QTest::newRow("English, no file")
        << true << QString() << "Torvik Write Freq V1.2" << "File(&F)" << "" << "";
    QTest::newRow("English, missing file")
        << true << missing << "Torvik Write Freq V1.2" << "File(&F)" << "" << "Cannot read the file";
    QTest::newRow("Chinese, missing file")
        << false << missing << "Korvel写频软件 V1.0" << "文件（&F）" << "" << "无法读取文件";
    // clang-format on
}

void TestCommandLine::startOptions()
{
    QFETCH(bool, english);
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, fileMenu);
    QFETCH(QString, power);
    QFETCH(QString, message);
    // Settings go to the test's temporary directory, so no real settings file is read or written.
    MainWindow window(nullptr, m_dir->filePath("settings.ini"));
    window.createDialogs();
    applyStartOptions(window, {english ? Language::English : Language::Chinese, file});

    QVERIFY(window.isVisible());
    QCOMPARE(window.state().language() == Language::English, english);
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.fileMenu->title(), fileMenu);
    // English goes the language dialog's way: the choice is stored as it would be there.
    QCOMPARE(window.settings().read(SettingsStore::LanguageValue).toInt(), english ? 1 : 0);
    // cell takes column 5 and row 1, where the model's index takes row 1 and column 5. Both name
    // channel 1's power, because model row 0 holds the column titles.
    QCOMPARE(window.state().editors.channels.cell(5, 1), power);
    if (!power.isEmpty()) {
        QCOMPARE(window.grid()->model()->index(1, 5).data().toString(), power);
        // A file that loaded becomes the only recent file; with no file, or a missing one, the
        // list stays empty.
        QCOMPARE(window.recentFiles(), QStringList{file});
        QCOMPARE(window.state().editors.features(window.state().language()).pf1Key,
                 english ? QStringLiteral("Monitor") : QStringLiteral("监听"));
    } else {
        QVERIFY(window.recentFiles().isEmpty());
    }
    if (message.isEmpty()) {
        QVERIFY(m_messages.isEmpty());
    } else {
        // A missing file yields exactly one Critical message, in the start language.
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.first().icon, QMessageBox::Critical);
        QVERIFY2(m_messages.first().text.contains(message), qPrintable(m_messages.first().text));
    }
    // Nothing to save yet; the start-up language is no step to undo (opening the file is).
    QVERIFY(!window.hasUnsavedChanges());
    // Undo is triggered until it disables itself, and the check after this loop proves the
    // start-up language was never on the undo stack.
    while (window.undoAction->isEnabled())
        window.undoAction->trigger();
    QCOMPARE(window.state().language() == Language::English, english);
}

void TestCommandLine::passwordComesFirst_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("--lang en FILE") << true;
    QTest::newRow("--lang zh FILE") << false;
}

void TestCommandLine::passwordComesFirst()
{
    QFETCH(bool, english);
    // Filled in from inside the event loop that runProgram runs, and checked only after it
    // returns.
    struct Seen
    {
        bool promptBeforeWindow = false;
        bool qtTranslatedAtPrompt = false;
        QString title, fileMenu, power, rxFrequency;
        bool qtTranslatedInWindow = false;
    } seen;

    // The user at the prompt: nothing else is on screen yet, and the default password opens the program.
    QTimer::singleShot(0, this, [&seen] {
        QTRY_VERIFY(visibleTopLevel<PasswordPrompt>() != nullptr);
        PasswordPrompt *prompt = visibleTopLevel<PasswordPrompt>();
        seen.promptBeforeWindow = visibleTopLevel<MainWindow>() == nullptr;
        seen.qtTranslatedAtPrompt = qtTranslationInstalled();
        // Accepting the default password lets the program go on to the main window.
        prompt->passwordEdit->setText(QStringLiteral("481937"));
        prompt->okButton->click();
    });
    // Then the main window: look at it once it shows, and close the program.
    QTimer poll;
    // Polling every 20 ms finds the window whenever it appears; the first visible MainWindow ends
    // the run.
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&seen, &poll] {
        MainWindow *window = visibleTopLevel<MainWindow>();
        if (window == nullptr)
            return;
        // Stopped first so the fields are recorded only once, even if quitting takes more ticks.
        poll.stop();
        seen.title = window->windowTitle();
        seen.fileMenu = window->fileMenu->title();
        seen.power = window->grid()->model()->index(1, 5).data().toString();
        // Row 0 holds column titles, so column 1 there is the receive-frequency header in the
        // chosen language.
        seen.rxFrequency = window->grid()->model()->index(0, 1).data().toString();
        seen.qtTranslatedInWindow = qtTranslationInstalled();
        QCoreApplication::quit();
    });
    poll.start();
    QTimer guard; // never hang the suite
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
    // After 20 s the loop quits anyway; runProgram then returns, and the checks below fail on the
    // empty fields instead of blocking.
    guard.start(20000);

    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QCOMPARE(runProgram(*app, {english ? Language::English : Language::Chinese, ChineseFile}), 0);
    QVERIFY(m_messages.isEmpty());
    QVERIFY(seen.promptBeforeWindow);
    QCOMPARE(seen.title, english ? QStringLiteral("chinese-state.rk - Meridan Write Freq V1.2")
                                 : QStringLiteral("chinese-state.rk - Korvel写频软件 V1.0"));
    QCOMPARE(seen.fileMenu, english ? QStringLiteral("File(&F)") : QStringLiteral("文件（&F）"));
    QCOMPARE(seen.power, english ? QStringLiteral("High") : QStringLiteral("高"));
    QCOMPARE(seen.rxFrequency, english ? QStringLiteral("RX Frequency") : QStringLiteral("接收频率"));
    // Qt's own dialogs speak Chinese from the start and follow the switch to English.
    if (QFile::exists(qtTranslationFile())) {
        QVERIFY(seen.qtTranslatedAtPrompt);
        QCOMPARE(seen.qtTranslatedInWindow, !english);
    }
}

KORVEL_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
