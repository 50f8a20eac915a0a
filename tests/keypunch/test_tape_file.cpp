// Loading tape files: the reading rules, the warnings, and what a load does
// to the control reader's tape and cursor.
#include "controlreaddevice.h"
#include "messagelog.h"
#include "punchtape.h"
#include "tapefile.h"

#include <QBuffer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using Codes = QList<QByteArray>; // one entry of 11 codes per frame

namespace {

// Turns digit characters into the codes they stand for, so "012" becomes the bytes 0, 1, 2. The
// input must not contain a NUL, since the text ends there; zero bytes in the result are fine, as
// QByteArray keeps its length.
QByteArray codesOf(const char *digits)
{
    QByteArray codes(digits);
    for (char &c : codes)
        c = char(c - '0');
    return codes;
}

QByteArray frameLines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QByteArray::number(10000000000LL + i).right(11) + '\n';
    return text;
}

} // namespace

class TestTapeFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rules_data();
    void rules();
    void longLineInBoundedReads();
    void loadKeepsCursorUnlessShorter_data();
    void loadKeepsCursorUnlessShorter();
    void unopenableFileKeepsTape_data();
    void unopenableFileKeepsTape();

private:
    QString write(const QByteArray &contents);
    QTemporaryDir dir;
    int fileCount = 0;
};

void TestTapeFile::init()
{
    QVERIFY(dir.isValid());
}

QString TestTapeFile::write(const QByteArray &contents)
{
    // The folder is shared by all rows, so a running number keeps one row's file from overwriting
    // another's.
    const QString path = dir.filePath(QStringLiteral("tape%1.vtl").arg(++fileCount));
    QFile file(path);
    // A short write is fatal too, since a truncated file would make a reading rule look broken.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestTapeFile::rules_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<Codes>("frames");
    QTest::addColumn<QStringList>("warnings");

    const QByteArray digits = "01234567890";
    const Codes one = { codesOf("01234567890") };
    QTest::newRow("comment and frame") << "# a comment\n" + digits + '\n' << one << QStringList();
    QTest::newRow("CR LF") << "#\r\n" + digits + "\r\n" << one << QStringList();
    QTest::newRow("no final line feed") << digits << one << QStringList();
    // The line feed counts towards the 11 characters: it becomes the eleventh column, is reported
    // as character 10 and is stored as 0. Without it, in the next row, the line has only 10
    // characters and gives no frame.
    QTest::newRow("ten digits") << QByteArray("0123456789\n") << Codes { codesOf("01234567890") }
                                << QStringList { "Не цифра 10" };
    QTest::newRow("ten digits, no line feed")
        << QByteArray("0123456789") << Codes() << QStringList { "Слишком короткая строка" };
    // A character that is not a digit costs one warning and is stored as 0; the rest of the line
    // and the following lines are still read.
    QTest::newRow("a letter") << QByteArray("11111111111\n22a22222222\n33333333333\n")
                              << Codes { codesOf("11111111111"), codesOf("22022222222"),
                                     codesOf("33333333333") }
                              << QStringList { "Не цифра 97" };
    QTest::newRow("three bad columns")
        << QByteArray(" 1\t345678 0\n") << Codes { codesOf("01034567800") }
        << QStringList { "Не цифра 32", "Не цифра 9", "Не цифра 32" };
    // Bytes from 0x80 up are reported as signed values, 0x80 as -128 and 0xff as -1. The literal
    // is split because a hex escape would otherwise swallow the digits after it.
    QTest::newRow("high byte is negative")
        << QByteArray("\x80\xff"
                      "345678901\n")
        << Codes { codesOf("00345678901") } << QStringList { "Не цифра -128", "Не цифра -1" };
    // The length is passed explicitly, because the text would otherwise end at the NUL. The split
    // keeps "\0" and the 7 after it from being read as one octal escape.
    QTest::newRow("NUL bytes") << QByteArray("12345\0"
                                             "78901\n",
        12) << Codes { codesOf("12345078901") }
                               << QStringList { "Не цифра 0" };
    // Characters after the eleventh are dropped without a warning, which is also why a carriage
    // return goes unnoticed.
    QTest::newRow("twelve digits")
        << QByteArray("123456789012345\n") << Codes { codesOf("12345678901") } << QStringList();
    // The first three lines and the last one are too short, and each gives one warning and no
    // frame.
    QTest::newRow("empty and short lines") << QByteArray("\n\r\n12345\n"
                                                         "01234567890\n"
                                                         "0123456789")
                                           << one << QStringList(4, "Слишком короткая строка");
    QTest::newRow("hash alone is a comment") << QByteArray("#\n#") << Codes() << QStringList();
    // Only a hash in the first position makes a comment; here the blank and the hash are two bad
    // columns stored as 0.
    QTest::newRow("blank before hash is a frame line")
        << QByteArray(" #234567890\n") << Codes { codesOf("00234567890") }
        << QStringList { "Не цифра 32", "Не цифра 35" };
    QTest::newRow("long comment") << QByteArray(100000, '#') + '\n' + digits << one
                                  << QStringList();
    QTest::newRow("empty file") << QByteArray() << Codes() << QStringList();
}

void TestTapeFile::rules()
{
    QFETCH(QByteArray, contents);
    QFETCH(Codes, frames);
    QFETCH(QStringList, warnings);

    const QString path = write(contents);
    PunchTape tape;
    tape.resize(7); // a load replaces, never appends
    MessageLog log(QtWarningMsg);
    QVERIFY(readTapeFile(path, tape));
    // Compares the order of the warnings as well as their text.
    QCOMPARE(log.lines, warnings);
    QCOMPARE(tape.size(), frames.size());
    for (int f = 0; f < frames.size(); ++f) {
        const TapeFrame &frame = tape.at(f);
        // Compares raw bytes, so codes of 0 count like any other.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(frame.columns.data()), 11), frames[f]);
    }
}

// A line of many megabytes: only its first columns count, the next line is
// read normally.
void TestTapeFile::longLineInBoundedReads()
{
    // If the rest of the long line were taken for new lines, the 'x' characters would add frames
    // and warnings, and the comparisons below would fail. The buffer works on this array directly,
    // so it must outlive the buffer.
    QByteArray contents
        = QByteArray("12345678901") + QByteArray(20 * 1024 * 1024, 'x') + '\n' + "98765432109";
    QBuffer buffer(&contents);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    MessageLog log(QtWarningMsg);
    const QByteArray codes = readTapeCodes(buffer);
    QCOMPARE(codes, codesOf("12345678901") + codesOf("98765432109"));
    QVERIFY(log.lines.isEmpty());
}

void TestTapeFile::loadKeepsCursorUnlessShorter_data()
{
    QTest::addColumn<QList<int>>("loads"); // frame counts, loaded one after the other
    QTest::addColumn<int>("cursor"); // scroll value before the loads
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");

    // A load sets the range to the frame count minus one and keeps the cursor where it still fits:
    // 50 frames allow 0 to 49, so 20 stays. Five frames allow only 0 to 4, so 20 drops to 4.
    QTest::newRow("50 frames at 20") << QList<int> { 50 } << 20 << 49 << 20;
    QTest::newRow("50 then 5 frames at 20") << QList<int> { 50, 5 } << 20 << 4 << 4;
    QTest::newRow("1 frame at 7") << QList<int> { 1 } << 7 << 0 << 0;
    // With no frames the maximum is 0, not -1.
    QTest::newRow("empty file at 7") << QList<int> { 0 } << 7 << 0 << 0;
}

void TestTapeFile::loadKeepsCursorUnlessShorter()
{
    QFETCH(QList<int>, loads);
    QFETCH(int, cursor);
    QFETCH(int, maximum);
    QFETCH(int, value);

    ControlReadDevice reader;
    auto *scrollBar = reader.findChild<QScrollBar *>(QStringLiteral("scrollBar"));
    QVERIFY(scrollBar);
    // Each punch moves the cursor by one, so 20 punches reach 20 and leave 22 frames for the load
    // to replace.
    while (scrollBar->value() < cursor)
        reader.punch(TapeFrame());
    QCOMPARE(scrollBar->value(), cursor);

    for (int count : loads)
        reader.loadTapeFile(write(frameLines(count)));

    QCOMPARE(reader.punchTape().size(), loads.last());
    QCOMPARE(scrollBar->maximum(), maximum);
    QCOMPARE(scrollBar->value(), value);
    // The last frame ends in its own index modulo 10, so 50 frames must end in 9. An empty tape
    // has no last frame to read.
    if (loads.last() > 0)
        QCOMPARE(int(reader.punchTape().at(loads.last() - 1).columns[10]), (loads.last() - 1) % 10);
}

void TestTapeFile::unopenableFileKeepsTape_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/tape.vtl");
    QTest::newRow("directory") << QString(); // the temporary folder itself
    // This path opens but never ends, so it has to be refused before reading starts, with the same
    // warning as a missing file.
    QTest::newRow("device") << QStringLiteral("/dev/zero");
}

void TestTapeFile::unopenableFileKeepsTape()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        path = dir.path();

    ControlReadDevice reader;
    auto *scrollBar = reader.findChild<QScrollBar *>(QStringLiteral("scrollBar"));
    for (int i = 0; i < 5; ++i)
        reader.punch(TapeFrame());
    MessageLog log(QtWarningMsg);
    reader.loadTapeFile(path);
    QCOMPARE(log.lines, QStringList { "евозможно открыть файл \"" + path + '"' });
    // Five punches make seven frames with the cursor at 5; a failed load must leave both as they
    // were.
    QCOMPARE(reader.punchTape().size(), 7);
    QCOMPARE(scrollBar->maximum(), 6);
    QCOMPARE(scrollBar->value(), 5);
}

QTEST_MAIN(TestTapeFile)
#include "test_tape_file.moc"
