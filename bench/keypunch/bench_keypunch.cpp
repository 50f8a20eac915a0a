// Loads a tape file of one million frame lines and prints the time taken and
// the peak memory of the process; then the same for one line of 100 MiB.
#include "punchtape.h"
#include "tapefile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Peak resident memory so far, in KiB.
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // Files of /proc have no size: read them whole rather than up to atEnd().
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Writes count copies of line (after a head line) in modest pieces, so that
// writing the file does not raise the peak that the load is measured by.
qint64 writeFile(const QString &path, const QByteArray &head, const QByteArray &line, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
        return -1;
    QByteArray piece;
    for (int i = 0; i < count; ++i) {
        piece += line;
        if (piece.size() >= (1 << 20) || i + 1 == count) {
            if (file.write(piece) != piece.size())
                return -1;
            piece.clear();
        }
    }
    return file.size();
}

void load(const char *what, const QString &path, qint64 bytes)
{
    const long before = peakKiB();
    QElapsedTimer timer;
    timer.start();
    PunchTape tape;
    if (!readTapeFile(path, tape)) {
        std::printf("%s: cannot read\n", what);
        return;
    }
    const qint64 ms = timer.elapsed();
    std::printf("%s: %lld bytes, %d frames, %lld ms, peak memory %ld KiB (%ld KiB before)\n", what,
        static_cast<long long>(bytes), tape.size(), static_cast<long long>(ms), peakKiB(), before);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    const QString million = dir.filePath(QStringLiteral("million.vtl"));
    const qint64 millionBytes
        = writeFile(million, "# one million frames\n", "01234567890\r\n", 1000000);
    // One line: eleven digits and 100 MiB of note after them.
    const QString longLine = dir.filePath(QStringLiteral("long.vtl"));
    const qint64 longBytes = writeFile(longLine, "12345678901", QByteArray(1 << 20, '7'), 100);
    if (millionBytes < 0 || longBytes < 0)
        return 1;
    load("one line of 100 MiB", longLine, longBytes);
    load("one million frame lines", million, millionBytes);
    return 0;
}
