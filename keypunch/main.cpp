#include "controlreaddevice.h"
#include "keydevice.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ControlReadDevice reader;
    KeyDevice keypunch(&reader);
    keypunch.show();
    reader.show();
    return application.exec();
}
