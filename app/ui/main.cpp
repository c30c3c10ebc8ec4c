#include "app/ui/startup.h"

#include <QApplication>

#include <cstdio>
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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("KORVEL_BENCH_FIRST_PAINT"))
        app.installEventFilter(new FirstPaintProbe(&app));
    return korvel::ui::runProgram(app);
}
