/*
 * Starts Qt, shows the machine window and runs the event loop.
 */
#include "emulatormachine.h"
#include "formfont.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installFormFont();
    EmulatorMachine machine;
    machine.show();
    return app.exec();
}
