/*
 * Shows the keypunch and the reader it punches into; the reader, declared first, outlives the
 * keypunch.
 */
#include "controlreaddevice.h"
#include "formfont.h"
#include "keydevice.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    installFormFont();
    ControlReadDevice reader;
    KeyDevice keypunch(&reader);
    keypunch.show();
    reader.show();
    return application.exec();
}
