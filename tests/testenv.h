#pragma once
// Test start-up shared by every suite: each test process gets fresh, private
// configuration and runtime folders before any QSettings or QApplication
// exists, so tests never touch the user's real settings.

#ifdef KORVEL_TEST_CORE
#include <QCoreApplication>
#else
#include <QApplication>
#endif
#include <QByteArray>
#include <QDir>
#include <QtTest>

#include <cstdlib>
#include <sys/stat.h>
#include <utility>

namespace korvel::test {

/** Removes the test process's private folders when it ends; a folder named by KORVEL_TEST_HOME stays for a
 * look. */
class PrivateFolders
{
public:
    explicit PrivateFolders(QByteArray made) : m_made(std::move(made)) {}
    ~PrivateFolders()
    {
        if (!m_made.isEmpty())
            QDir(QString::fromLocal8Bit(m_made)).removeRecursively();
    }
    PrivateFolders(const PrivateFolders &) = delete;
    PrivateFolders &operator=(const PrivateFolders &) = delete;

private:
    QByteArray m_made;
};

/** Points XDG_CONFIG_HOME / XDG_RUNTIME_DIR at empty private folders; returns the folder it made itself. */
inline QByteArray isolateEnvironment()
{
    QByteArray home = qgetenv("KORVEL_TEST_HOME");
    QByteArray made;
    if (home.isEmpty())
        made = home =
            QDir::tempPath().toLocal8Bit() + "/korvel-test-" + QByteArray::number(qint64(::getpid()));
    QDir(QString::fromLocal8Bit(home)).removeRecursively();
    QDir().mkpath(QString::fromLocal8Bit(home + "/config"));
    QDir().mkpath(QString::fromLocal8Bit(home + "/runtime"));
    ::chmod((home + "/runtime").constData(), 0700);
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("XDG_RUNTIME_DIR", home + "/runtime");
    qputenv("XDG_DATA_HOME", home + "/data");
    qputenv("XDG_CACHE_HOME", home + "/cache");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return made;
}

} // namespace korvel::test

#ifdef KORVEL_TEST_CORE
// Suites of the core (korvel_add_test(... CORE)) run without a window system.
#define KORVEL_TEST_APPLICATION(app) QCoreApplication app(argc, argv);
#else
#define KORVEL_TEST_APPLICATION(app)                                                                         \
    QApplication app(argc, argv);                                                                            \
    app.setAttribute(Qt::AA_Use96Dpi, true);
#endif

/** Like QTEST_MAIN, with the private test environment set up first; a QCoreApplication for core suites. */
#define KORVEL_TEST_MAIN(TestObject)                                                                         \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        /* declared before the application, so the folders go after everything that uses them */             \
        const korvel::test::PrivateFolders privateFolders(korvel::test::isolateEnvironment());               \
        KORVEL_TEST_APPLICATION(app)                                                                         \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
