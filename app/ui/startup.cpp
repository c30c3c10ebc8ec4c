#include "app/ui/startup.h"

#include "app/ui/mainwindow.h"
#include "app/ui/passwordprompt.h"

#include <QApplication>

namespace korvel::ui {

int runProgram(QApplication &app)
{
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
    form1.show();
    return app.exec();
}

} // namespace korvel::ui
