#include "app/ui/startup.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Start-up measurement (bench_startup): with KORVEL_BENCH_FIRST_PAINT set, the
// program reports the first paint of the password prompt and ends there.
class FirstPaintProbe : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("TForm13")) {
            // Report once the paint that starts now has been completed.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::printf("first-paint\n");
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

// The command line. --help and --version are answered before QApplication
// exists, so they work without a display and never reach the password prompt.
constexpr char HelpText[] = "Usage: korvel-cps [options] [FILE.rk]\n"
                            "Programming software for a 16-channel hand-held radio.\n"
                            "The access password is asked for first; then the main window opens\n"
                            "in the chosen language, with FILE.rk loaded when one is named.\n"
                            "\n"
                            "Options:\n"
                            "  -h, --help      Displays help on commandline options.\n"
                            "  -v, --version   Displays version information.\n"
                            "  --lang <zh|en>  Interface language to start in (default: zh, Chinese).\n"
                            "\n"
                            "Arguments:\n"
                            "  FILE.rk         A data file to open, as File > Open would.\n";

/** The exit code when the command line asks for help or the version, else nothing. */
std::optional<int> answerInfoOption(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(HelpText, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::puts("korvel-cps " KORVEL_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> exitCode = answerInfoOption(argc, argv))
        return *exitCode;
    korvel::ui::prepareWindowSystem();
    QApplication app(argc, argv);
    const korvel::ui::CommandLine commandLine = korvel::ui::parseCommandLine(app.arguments());
    if (!commandLine.options) {
        std::fprintf(stderr, "korvel-cps: %s\nTry 'korvel-cps --help'.\n", qPrintable(commandLine.error));
        return 2;
    }
    if (qEnvironmentVariableIsSet("KORVEL_BENCH_FIRST_PAINT"))
        app.installEventFilter(new FirstPaintProbe(&app));
    return korvel::ui::runProgram(app, *commandLine.options);
}
