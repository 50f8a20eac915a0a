// libFuzzer harness for the tape file reader: any bytes must read without a
// crash, and give the same codes as a plain whole-line reading, whatever the
// sizes in which the device hands the bytes over.
#include "punchtape.h"
#include "tapefile.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

// Hands its bytes over at most `piece` at a time, so that lines cross the
// reader's chunk boundaries.
class TricklingDevice : public QIODevice
{
public:
    TricklingDevice(const QByteArray &bytes, qint64 piece)
        : bytes(bytes)
        , piece(piece)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 size = qMin(qMin(maxSize, piece), qint64(bytes.size()) - offset);
        if (size <= 0)
            return offset < bytes.size() ? 0 : -1;
        memcpy(data, bytes.constData() + offset, size_t(size));
        offset += size;
        return size;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes;
    qint64 piece;
    qint64 offset = 0;
};

QByteArray referenceCodes(const QByteArray &bytes)
{
    QByteArray codes;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray line = bytes.mid(start, end - start);
        start = end;
        if (line.startsWith('#') || line.size() < 11)
            continue;
        for (int i = 0; i < 11; ++i) {
            const char c = line[i];
            codes.append(c >= '0' && c <= '9' ? char(c - '0') : char(0));
        }
    }
    return codes;
}

void silence(QtMsgType, const QMessageLogContext &, const QString &) { }

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(silence); // millions of warnings would only slow the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray expected = referenceCodes(bytes);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray codes = readTapeCodes(buffer);
    if (codes != expected)
        abort();

    const qint64 piece = size > 0 ? 1 + data[0] % 13 : 1;
    TricklingDevice trickle(bytes, piece);
    if (readTapeCodes(trickle) != expected)
        abort();

    PunchTape tape;
    tape.fromBytes(codes);
    if (qsizetype(tape.size()) * TapeFrame::ColumnCount != codes.size())
        abort();
    for (int f = 0; f < tape.size(); ++f)
        for (quint8 code : tape.at(f).columns)
            if (code > 9)
                abort();
    return 0;
}
