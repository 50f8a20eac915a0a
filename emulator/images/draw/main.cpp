/*
 * Saves each registered picture as a PNG in the given folder, or the current one, carrying on
 * after a failure and then exiting with 1.
 */
#include "drawing.h"

#include <QDir>
#include <QGuiApplication>
#include <QVector>
#include <cstdio>

namespace {

struct Picture
{
    const char *fileName;
    PictureFunction draw;
};

// A function-local static is built on first use, so other files can register during static
// initialisation, whose order between files is unspecified.
QVector<Picture> &pictures()
{
    static QVector<Picture> all;
    return all;
}

} // namespace

bool registerPicture(const char *fileName, PictureFunction draw)
{
    pictures().append({fileName, draw});
    return true;
}

int main(int argc, char **argv)
{
    // Must come before QGuiApplication, which chooses its platform when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    int failures = 0;
    for (const Picture &picture : pictures()) {
        const QString path = folder.filePath(QString::fromLatin1(picture.fileName));
        if (!picture.draw().save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
