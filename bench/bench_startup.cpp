// Start-up benchmark: time from starting korvel-cps to the first paint of its
// password prompt, and the process's peak memory, as the median of several
// runs. The program reports the paint on stdout and ends when
// KORVEL_BENCH_FIRST_PAINT is set. Uses the display in DISPLAY when there is
// one, the offscreen platform otherwise.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Run
{
    double milliseconds = 0;
    long peakKiB = 0;
    bool ok = false;
};

Run runOnce(const char *program)
{
    Run run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char *argv[] = {const_cast<char *>(program), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return run;
    }
    std::string output;
    char buffer[256];
    ssize_t got = 0;
    while (output.find("first-paint") == std::string::npos &&
           (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, size_t(got));
    const auto painted = std::chrono::steady_clock::now();
    ::close(pipeFds[0]);

    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.ok = output.find("first-paint") != std::string::npos;
    run.milliseconds = std::chrono::duration<double, std::milli>(painted - start).count();
    run.peakKiB = usage.ru_maxrss;
    return run;
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const char *program = KORVEL_CPS_PATH;

    // A private settings folder: the first (warm-up) run creates the store,
    // the measured runs start with an existing one, as a user's would.
    QTemporaryDir home;
    QDir().mkpath(home.filePath("runtime"));
    ::chmod(QFile::encodeName(home.filePath("runtime")).constData(), 0700);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath("runtime")));
    qputenv("KORVEL_BENCH_FIRST_PAINT", "1");
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::printf("platform: %s\n", qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
                                      ? "xcb (DISPLAY)"
                                      : qgetenv("QT_QPA_PLATFORM").constData());

    if (!runOnce(program).ok) {
        std::fprintf(stderr, "korvel-cps did not report its first paint\n");
        return 1;
    }
    std::vector<double> times;
    std::vector<long> peaks;
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(program);
        if (!run.ok) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        std::printf("run %2d: %7.1f ms to first paint, peak RSS %6.1f MB\n", i + 1, run.milliseconds,
                    run.peakKiB / 1024.0);
        times.push_back(run.milliseconds);
        peaks.push_back(run.peakKiB);
    }
    std::printf("median start-up to first paint: %.1f ms (target < 300 ms)\n", median(times));
    std::printf("median peak RSS: %.1f MB, largest %.1f MB (target < 60 MB)\n", median(peaks) / 1024.0,
                *std::max_element(peaks.begin(), peaks.end()) / 1024.0);
    return 0;
}
