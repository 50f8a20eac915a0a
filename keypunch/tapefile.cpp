/*
 * Reads a text tape file, one frame per line, into a tape. The file is read in chunks and passed
 * to a LineReader, which carries an unfinished line over to the next chunk and appends 11 codes
 * for each accepted line. The collected codes are then packed into frames by
 * PunchTape::fromBytes(). Lines starting with '#' are skipped silently, short ones with a warning.
 */
#include "tapefile.h"

#include "punchtape.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

constexpr int FrameBytes = TapeFrame::ColumnCount;

// Collects one line at a time, keeping only what the rules look at: its first
// 11 bytes and whether it reached that length.
class LineReader
{
public:
    explicit LineReader(QByteArray &codes)
        : codes(codes)
    {
    }

    void feed(const char *data, qsizetype size)
    {
        while (size > 0) {
            const char *feedByte = static_cast<const char *>(std::memchr(data, '\n', size_t(size)));
            // The line feed counts as part of its line, so even an empty line stores a byte and
            // endLine() never tests a head[0] left from the line before.
            const qsizetype take = feedByte ? feedByte - data + 1 : size;
            keep(data, take);
            if (feedByte)
                endLine();
            data += take;
            size -= take;
        }
    }

    // A last line without a line feed ends at the end of the file.
    void finish()
    {
        if (length > 0)
            endLine();
    }

private:
    void keep(const char *data, qsizetype size)
    {
        // Room shrinks to 0 at 11 bytes, and the rest of a long line is dropped. With 8 bytes held
        // and 20 arriving, 3 are copied.
        const qsizetype room = FrameBytes - length;
        const qsizetype copied = size < room ? size : room;
        std::memcpy(head + length, data, size_t(copied));
        length += int(copied);
    }

    void endLine()
    {
        if (head[0] != '#') {
            if (length < FrameBytes) {
                qWarning() << "Слишком короткая строка";
            } else {
                char frame[FrameBytes];
                for (int i = 0; i < FrameBytes; ++i) {
                    const char byte = head[i];
                    if (byte >= '0' && byte <= '9') {
                        frame[i] = char(byte - '0');
                    } else {
                        qWarning() << "Не цифра" << int(qint8(byte));
                        // A bad byte still takes up its column; leaving it out would shift all
                        // later codes, as fromBytes() cuts purely by count.
                        frame[i] = 0;
                    }
                }
                codes.append(frame, FrameBytes);
            }
        }
        // Starts the next line; the old bytes in head are simply overwritten.
        length = 0;
    }

    QByteArray &codes;
    char head[FrameBytes] {};
    int length = 0; // bytes of the current line, counted up to FrameBytes only
};

} // namespace

QByteArray readTapeCodes(QIODevice &device)
{
    QByteArray codes;
    LineReader lines(codes);
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = device.read(chunk.data(), chunk.size());
        // Both the end of the data (0) and a read error (-1) end the loop; the lines collected so
        // far are kept.
        if (got <= 0)
            break;
        lines.feed(chunk.constData(), qsizetype(got));
    }
    // Must follow the last chunk, or a final line without a line feed would be lost.
    lines.finish();
    return codes;
}

bool readTapeFile(const QString &fileName, PunchTape &tape)
{
    QFile file(fileName);
    // isFile() turns away directories and missing names; on failure the caller's tape is left as
    // it was.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
        qWarning() << "евозможно открыть файл" << fileName;
        return false;
    }
    tape.fromBytes(readTapeCodes(file));
    return true;
}
