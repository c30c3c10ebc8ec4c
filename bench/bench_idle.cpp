// Idle benchmark: the main window, started as the program starts it (main
// window, password accepted, dialogs, start options), left alone for N
// seconds (default 30). Reports the CPU time it used (% of one core), its
// voluntary context switches per second (its wake-ups), its resident memory,
// and every timer still registered while idle. Uses the display in DISPLAY
// when there is one, the offscreen platform otherwise. Targets: under 0.1 %
// of a core and under 3 wake-ups a second.

#include "app/ui/mainwindow.h"
#include "app/ui/passwordprompt.h"
#include "app/ui/qttranslation.h"
#include "app/ui/startup.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace korvel;
using namespace korvel::ui;

namespace {

struct Usage
{
    double userSeconds = 0;
    double systemSeconds = 0; // time spent in the kernel
    long voluntarySwitches = 0;
    double cpuSeconds() const { return userSeconds + systemSeconds; }
};

Usage processUsage()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage); // all threads of the process
    Usage u;
    u.userSeconds = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6;
    u.systemSeconds = double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
    u.voluntarySwitches = usage.ru_nvcsw;
    return u;
}

// Voluntary context switches of each thread, by thread id, with the thread's name.
QMap<QString, QPair<QString, long>> threadSwitches()
{
    QMap<QString, QPair<QString, long>> result;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(id + QStringLiteral("/comm")));
        QFile status(tasks.filePath(id + QStringLiteral("/status")));
        if (!comm.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue;
        long switches = 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                switches = line.mid(24).trimmed().toLong();
        result.insert(id, {QString::fromLocal8Bit(comm.readAll().trimmed()), switches});
    }
    return result;
}

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Class and object name, with those of its owners.
QString describe(const QObject *object)
{
    QString text;
    for (; object != nullptr; object = object->parent())
        text += QStringLiteral("%1%2 \"%3\"")
                    .arg(text.isEmpty() ? QString() : QStringLiteral(" in "),
                         QString::fromLatin1(object->metaObject()->className()), object->objectName());
    return text;
}

// Every timer registered by the application's objects, apart from `except`.
void reportTimers(const QObject *except)
{
    QList<QObject *> objects{qApp};
    objects += qApp->findChildren<QObject *>();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        objects.append(window);
        objects += window->findChildren<QObject *>();
    }
    // Windows with a parent are also top-level widgets: count each object once.
    std::sort(objects.begin(), objects.end());
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    int count = 0;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (QObject *object : std::as_const(objects)) {
        if (object == except)
            continue;
        if (auto *timer = qobject_cast<QTimer *>(object); timer != nullptr && timer->isActive()) {
            std::printf("  active QTimer %s: %d ms, %s, %d ms left\n", qPrintable(describe(timer)),
                        timer->interval(), timer->isSingleShot() ? "single shot" : "PERIODIC",
                        timer->remainingTime());
            ++count;
            continue;
        }
        for (const QAbstractEventDispatcher::TimerInfo &info : dispatcher->registeredTimers(object)) {
            std::printf("  timer of %s: %d ms\n", qPrintable(describe(object)), info.interval);
            ++count;
        }
    }
    if (count == 0)
        std::printf("  none\n");
}

} // namespace

int main(int argc, char *argv[])
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    // A private settings folder and runtime folder, as bench_startup uses.
    QTemporaryDir home;
    QDir().mkpath(home.filePath("runtime"));
    ::chmod(QFile::encodeName(home.filePath("runtime")).constData(), 0700);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath("runtime")));
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    prepareWindowSystem(); // as the program does
    QApplication app(argc, argv);
    std::printf("platform: %s\n", qPrintable(QApplication::platformName()));
    applyQtTranslation(Language::Chinese);

    // The start-up sequence of the program, with the password prompt answered
    // by OK on an empty entry (the bench's store holds no password).
    MainWindow form1;
    form1.state().StoredPassword.clear();
    {
        PasswordPrompt prompt(form1.state(), form1.settings(), &form1);
        QTimer::singleShot(0, &prompt, [&prompt] { prompt.okButton->click(); });
        prompt.exec();
    }
    if (form1.state().PasswordAccepted != 1) {
        std::fprintf(stderr, "the password prompt did not accept\n");
        return 1;
    }
    setApplicationTitle(QStringLiteral("ZV写频软件 V1.2"));
    form1.createDialogs();
    applyStartOptions(form1, StartOptions{});

    // Two seconds to settle (first paints, font loading), then the measured span.
    Usage before;
    QMap<QString, QPair<QString, long>> threadsBefore;
    QTimer phase;
    phase.setSingleShot(true);
    phase.setTimerType(Qt::CoarseTimer);
    int step = 0;
    QObject::connect(&phase, &QTimer::timeout, &app, [&] {
        if (step++ == 0) {
            std::printf("timers registered when idle (besides the bench's own):\n");
            reportTimers(&phase);
            before = processUsage();
            threadsBefore = threadSwitches();
            phase.start(seconds * 1000);
        } else {
            app.quit();
        }
    });
    phase.start(2000);
    app.exec();
    const Usage after = processUsage();
    const QMap<QString, QPair<QString, long>> threadsAfter = threadSwitches();

    const double cpu = after.cpuSeconds() - before.cpuSeconds();
    const long switches = after.voluntarySwitches - before.voluntarySwitches;
    std::printf("idle for %d s\n", seconds);
    std::printf("CPU: %.3f s, %.3f %% of a core (target < 0.1 %%), of which %.3f s in the kernel\n", cpu,
                100.0 * cpu / seconds, after.systemSeconds - before.systemSeconds);
    std::printf("wake-ups (voluntary context switches): %ld, %.2f a second (target < 3)\n", switches,
                double(switches) / seconds);
    for (auto it = threadsAfter.cbegin(); it != threadsAfter.cend(); ++it)
        std::printf("  thread %s (%s): %.2f a second\n", qPrintable(it.key()), qPrintable(it.value().first),
                    double(it.value().second - threadsBefore.value(it.key()).second) / seconds);
    std::printf("RSS: %.1f MB\n", residentMiB());
    return 0;
}
