#include "app/ui/tform1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    korvel::ui::TForm1 form1;
    form1.show();
    return app.exec();
}
