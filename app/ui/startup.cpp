#include "app/ui/startup.h"

#include "app/ui/mainwindow.h"
#include "app/ui/passwordprompt.h"
#include "app/ui/qttranslation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

namespace korvel::ui {

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption lang(QStringLiteral("lang"), QString(), QStringLiteral("zh|en"));
    parser.addOption(lang);
    CommandLine result;
    if (!parser.parse(arguments))
        result.error = parser.errorText();
    else if (parser.isSet(lang) && parser.value(lang) != QLatin1String("zh") &&
             parser.value(lang) != QLatin1String("en"))
        result.error = QStringLiteral("--lang takes zh or en, not %1").arg(parser.value(lang));
    else if (parser.positionalArguments().size() > 1)
        result.error = QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().at(1));
    if (!result.error.isEmpty())
        return result;

    StartOptions options;
    if (parser.value(lang) == QLatin1String("en"))
        options.language = Language::English;
    if (!parser.positionalArguments().isEmpty()) {
        const QString file = parser.positionalArguments().constFirst();
        // Made absolute now: the recent files list and the title need the whole path.
        options.fileName = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
    }
    result.options = options;
    return result;
}

void applyStartOptions(MainWindow &window, const StartOptions &options)
{
    if (options.language != window.state().language()) {
        window.chooseLanguage(options.language);
        // The start-up language is no edit of the user's: nothing to save or undo yet.
        window.startEditHistory();
    }
    window.show();
    if (!options.fileName.isEmpty())
        window.openNamedFile(options.fileName);
}

void prepareWindowSystem()
{
    // Idle, the window repaints only its clock, once a second. On X11 with
    // shared-memory images every repaint also brings a completion event that
    // wakes the program twice more; at this window's size plain image
    // transfers cost nothing noticeable. Anyone who sets the variable decides.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

int runProgram(QApplication &app, const StartOptions &options)
{
    // Every run starts in Chinese, Qt's own dialogs too.
    applyQtTranslation(Language::Chinese);

    // The main window comes first: it loads or first fills the settings store
    // that the prompt checks against.
    MainWindow form1;
    {
        PasswordPrompt prompt(form1.state(), form1.settings(), &form1);
        prompt.exec();
    }
    if (form1.state().PasswordAccepted != 1)
        return 0;

    setApplicationTitle(QStringLiteral("ZV写频软件 V1.2"));
    form1.createDialogs();
    applyStartOptions(form1, options);
    return app.exec();
}

} // namespace korvel::ui
