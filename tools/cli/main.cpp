// korvel-cli: the radio's memory, memory images, data files and the channel
// list from the command line, through the same core library as the windowed
// program. See `korvel-cli --help`.

#include "arguments.h"
#include "commands.h"
#include "console.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

using namespace korvel::cli;

namespace {

// Comes from the build's KORVEL_VERSION macro, and is both printed by --version and set as the
// application version.
const QString Version = QStringLiteral(KORVEL_VERSION);

// Writes three lines to standard error (the prefixed message, a usage line, a hint naming the help
// command) and gives ExitUsage, 2, as the exit status.
int usageError(const QString &message, const QString &usage, const QString &helpCommand)
{
    printError(QStringLiteral("korvel-cli: ") + message);
    printError(usage);
    printError(QStringLiteral("Try '%1'.").arg(helpCommand));
    return ExitUsage;
}

} // namespace

int main(int argc, char **argv)
{
    // argv[0] is skipped, and the arguments are converted with the local 8-bit encoding before any
    // Qt application object exists.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    const QString overviewUsage = QStringLiteral("Usage: korvel-cli COMMAND [ARGUMENTS]");
    if (args.isEmpty())
        return usageError(QStringLiteral("no command given"), overviewUsage,
                          QStringLiteral("korvel-cli --help"));
    // The first word decides among --version, a help form or a command name, and whatever follows
    // is left for that path.
    const QString first = args.takeFirst();
    if (first == QLatin1String("--version")) {
        printOutput(QStringLiteral("korvel-cli ") + Version);
        return ExitDone;
    }
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        // "help X" shows one command's help; "help X Y" or an unknown X fails as "no such command:
        // X Y" with the overview usage.
        if (first == QLatin1String("help") && !args.isEmpty()) {
            const CommandSyntax *syntax = findCommand(args.first());
            if (!syntax || args.size() > 1)
                return usageError(QStringLiteral("no such command: %1").arg(args.join(QLatin1Char(' '))),
                                  overviewUsage, QStringLiteral("korvel-cli --help"));
            printOutput(commandHelp(*syntax));
            return ExitDone;
        }
        printOutput(overviewHelp());
        return ExitDone;
    }
    // A leading dash only changes the wording, so "-q" is reported as an unknown option and "frob"
    // as an unknown command.
    const CommandSyntax *syntax = findCommand(first);
    if (!syntax)
        return usageError(first.startsWith(QLatin1Char('-'))
                              ? QStringLiteral("unknown option %1").arg(first)
                              : QStringLiteral("unknown command %1").arg(first),
                          overviewUsage, QStringLiteral("korvel-cli --help"));

    QString error;
    const std::optional<ParsedCommand> parsed = parseCommand(*syntax, args, &error);
    if (!parsed)
        return usageError(syntax->name + QStringLiteral(": ") + error, usageLine(*syntax),
                          QStringLiteral("korvel-cli %1 --help").arg(syntax->name));
    // Help asked for after a command name is answered before any application object is built.
    if (parsed->help) {
        printOutput(commandHelp(*syntax));
        return ExitDone;
    }

    // The report draws with QtGui; without a display it still renders offscreen.
    std::unique_ptr<QCoreApplication> app;
    // The application object is made only after parsing succeeds, so errors and help never start
    // Qt. Drawing commands get the offscreen platform forced so they run without a display.
    if (needsGui(syntax->name)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("korvel-cli"));
    QCoreApplication::setApplicationVersion(Version);
    // runCommand needs the application object, so it comes last and its result is the exit status.
    return runCommand(syntax->name, *parsed);
}
