#include "app/ui/startup.h"

#include "app/ui/tform1.h"
#include "app/ui/tform13.h"

#include <QApplication>

namespace korvel::ui {

int runProgram(QApplication &app)
{
    // The main window comes first: it loads or first fills the settings store
    // that the prompt checks against.
    TForm1 form1;
    {
        TForm13 prompt(form1.state(), form1.settings(), &form1);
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
