#include "emulatormachine.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    EmulatorMachine machine;
    machine.show();
    return app.exec();
}
