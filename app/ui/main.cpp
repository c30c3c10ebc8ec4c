#include "app/ui/startup.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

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
                    ::_exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

// The command line. --help and --version are answered before QApplication
// exists, so they work without a display and never reach the password prompt.
// --lang and FILE are accepted for the desktop entry's Exec lines; the
// program does not act on them yet.
constexpr char HelpText[] = "Usage: korvel-cps [options] [FILE.rk]\n"
                            "Programming software for a 16-channel hand-held radio.\n"
                            "\n"
                            "Options:\n"
                            "  -h, --help      Displays help on commandline options.\n"
                            "  -v, --version   Displays version information.\n"
                            "  --lang <zh|en>  Interface language to start in.\n"
                            "\n"
                            "Arguments:\n"
                            "  FILE.rk         A data file to open.\n";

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

/** Checks the arguments left after Qt took its own options; false after reporting a mistake. */
bool acceptCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption lang(QStringLiteral("lang"), QString(), QStringLiteral("zh|en"));
    parser.addOption(lang);
    QString error;
    if (!parser.parse(arguments))
        error = parser.errorText();
    else if (parser.isSet(lang) && parser.value(lang) != QLatin1String("zh") &&
             parser.value(lang) != QLatin1String("en"))
        error = QStringLiteral("--lang takes zh or en, not %1").arg(parser.value(lang));
    else if (parser.positionalArguments().size() > 1)
        error = QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().at(1));
    if (error.isEmpty())
        return true;
    std::fprintf(stderr, "korvel-cps: %s\nTry 'korvel-cps --help'.\n", qPrintable(error));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> exitCode = answerInfoOption(argc, argv))
        return *exitCode;
    QApplication app(argc, argv);
    if (!acceptCommandLine(app.arguments()))
        return 2;
    if (qEnvironmentVariableIsSet("KORVEL_BENCH_FIRST_PAINT"))
        app.installEventFilter(new FirstPaintProbe(&app));
    return korvel::ui::runProgram(app);
}
