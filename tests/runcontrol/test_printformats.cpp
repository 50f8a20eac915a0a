// The printer window's line formats, its comment and clear keys and its
// print-mode slot. No worker runs: each printer takes one line into its
// buffer, which the test reads back from the "Sent" debug line.
#include "qtprintdevice.h"
#include "runcontrol_support.h"

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

using namespace RunTest;

namespace {

// The printer's lines are HTML, so blanks that must survive rendering are written as entities. The
// constant is 24 characters long, and commandLine() relies on that length when it cuts a prefix
// off.
const QString nbsp4 = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");

// The line the printer put into its buffer, from its debug line.
QString sentLine(const MessageLog &log, const char *prefix)
{
    // QCOMPARE cannot be used here because it returns without a value, so a failure comes back as
    // a text in angle brackets. No expected line looks like that, and the caller's own comparison
    // then reports what went wrong.
    const auto sent = log.matching(QtDebugMsg, QLatin1String(prefix));
    if (sent.size() != 1)
        return QStringLiteral("<%1 Sent lines>").arg(sent.size());
    // The extra 1 skips the space QDebug puts between the prefix and the next streamed item.
    QString text = sent.front().text.mid(int(qstrlen(prefix)) + 1);
    // QDebug writes a QString in quotes. They mark where the line starts and ends, so leading
    // blanks count in the comparison.
    if (!text.startsWith(QLatin1Char('"')) || !text.endsWith(QLatin1Char('"')))
        return QStringLiteral("<not quoted: %1>").arg(text);
    return text.mid(1, text.size() - 2);
}

// Packs a command as sign in bit 17, operation in bits 16-12, the whole-word mark in bit 11 and
// address in bits 10-0. Nothing is masked, so op must stay within 037 and address within 03777 or
// they spill into the next field. Minus, 016, whole word, 01234 gives 0565234.
constexpr std::uint64_t commandBits(bool sign, unsigned op, bool wholeWord, unsigned address)
{
    return (sign ? 1ULL << 17 : 0) | (std::uint64_t(op) << 12) | (wholeWord ? 1ULL << 11 : 0)
        | address;
}

} // namespace

// A printer whose worker is not started never frees its buffer, so a second print call on it would
// block. Each test therefore prints at most once per printer, and fills the window by invoking
// printBuffer directly.
class TestPrintFormats : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void wordLine_data();
    void wordLine();
    void modeChangesOnlyLaterWords();
    void pacedLineIsBoldParagraph();
    void comments_data();
    void comments();
    void clearKeyEmptiesPrintoutOnly();
    void formLooksAsDrawn();
};

void TestPrintFormats::commandLine_data()
{
    // Column names and types must match the QFETCH calls in commandLine(), which runs once for
    // each row.
    QTest::addColumn<int>("address");
    QTest::addColumn<quint64>("command");
    QTest::addColumn<QString>("expected");
    // The address is given in decimal and printed as four octal digits: 15 becomes 0017. A plus
    // sign prints as a blank, which keeps the columns aligned.
    QTest::newRow("plus, operation 02")
        << 15 << quint64(commandBits(false, 002, false, 0123))
        << QStringLiteral("0017") + nbsp4 + QStringLiteral(" 02 0123");
    QTest::newRow("minus, 016, whole word")
        << 2047 << quint64(commandBits(true, 016, true, 01234))
        << QStringLiteral("3777") + nbsp4 + QStringLiteral("-16 1234");
    // Differs from the row above in bit 11 alone and expects the same text.
    QTest::newRow("bit 11 not printed")
        << 2047 << quint64(commandBits(true, 016, false, 01234))
        << QStringLiteral("3777") + nbsp4 + QStringLiteral("-16 1234");
    // Bit 17 gives the minus, bits 16-12 give 37 and bits 10-0 give 3777; the higher bits must
    // leave no trace.
    QTest::newRow("all ones, bits above 17 ignored")
        << 03777 << quint64(~0ULL) << QStringLiteral("3777") + nbsp4 + QStringLiteral("-37 3777");
    QTest::newRow("zero") << 0 << quint64(0)
                          << QStringLiteral("0000") + nbsp4 + QStringLiteral(" 00 0000");
}

void TestPrintFormats::commandLine()
{
    QFETCH(int, address);
    QFETCH(quint64, command);
    QFETCH(QString, expected);
    // The mode concerns words, so a command must read the same under both settings. Each pass
    // needs a fresh printer, whose buffer is free, and a fresh log, because sentLine() accepts
    // exactly one line.
    for (bool octal : { false, true }) {
        MessageLog log;
        QtPrintDevice printer;
        printer.setMode(octal);
        printer.printCommand(std::uint16_t(address), command);
        QCOMPARE(sentLine(log, "printCommand Sent"), expected);
        // formatCommand() yields the part after the address, so the four address digits and the 24
        // characters of blanks are cut off, leaving for example " 02 0123".
        QCOMPARE(QtPrintDevice::formatCommand(command), expected.mid(4 + nbsp4.size()));
    }
}

// Octal shows the 36 bits as twelve digits in two halves. Decimal takes the sign from bit 35,
// eight digits from the 4-bit groups below it and a ninth from bits 2-0, doubled. A digit value of
// 10 or more loses its ten.
void TestPrintFormats::wordLine_data()
{
    QTest::addColumn<quint64>("word");
    QTest::addColumn<bool>("octal");
    QTest::addColumn<QString>("expected");
    const quint64 all = (1ULL << 36) - 1;
    const quint64 minusZero = 1ULL << 35;
    QTest::newRow("0, octal") << quint64(0) << true << QStringLiteral("000000 000000");
    QTest::newRow("0, decimal") << quint64(0) << false << QStringLiteral(" 000000000");
    QTest::newRow("all set, octal") << all << true << QStringLiteral("777777 777777");
    // Each group 1111 is 15 and prints 5; the last three bits are 7, doubled 14, and print 4.
    QTest::newRow("all set, decimal") << all << false << QStringLiteral("-555555554");
    // After the zero sign bit the groups read 1 to 8, and the final 010 is 2, doubled to 4.
    QTest::newRow("022150531702, decimal")
        << quint64(022150531702) << false << QStringLiteral(" 123456784");
    QTest::newRow("022150531702, octal")
        << quint64(022150531702) << true << QStringLiteral("022150 531702");
    // Minus zero keeps its sign in decimal instead of collapsing into plain zero.
    QTest::newRow("sign only, decimal") << minusZero << false << QStringLiteral("-000000000");
    QTest::newRow("sign only, octal") << minusZero << true << QStringLiteral("400000 000000");
    // Groups 1010 .. 1111 print 0 .. 5; bits 2-0 = 101 give 10 -> 0.
    QTest::newRow("groups above 9") << quint64(0b1010'1011'1100'1101'1110'1111'1010'1011'101ULL)
                                    << false << QStringLiteral(" 012345010");
    // The low bits 011 are 3 and print as 6, so the ninth digit is even whatever the word.
    QTest::newRow("ninth digit even") << quint64(0b011) << false << QStringLiteral(" 000000006");
    QTest::newRow("bits above 35 ignored")
        << (~0ULL << 36) << false << QStringLiteral(" 000000000");
}

void TestPrintFormats::wordLine()
{
    QFETCH(quint64, word);
    QFETCH(bool, octal);
    QFETCH(QString, expected);
    MessageLog log;
    QtPrintDevice printer;
    printer.setMode(octal);
    // Checks the bare format first, then that printWord() buffers the same text behind four
    // blanks, with no address in front.
    QCOMPARE(printer.formatWord(word), expected);
    printer.printWord(word);
    QCOMPARE(sentLine(log, "printWord Sent"), nbsp4 + expected);
}

void TestPrintFormats::modeChangesOnlyLaterWords()
{
    QtPrintDevice printer;
    QCOMPARE(printer.formatWord(1ULL << 35), QStringLiteral("-000000000")); // decimal at first
    printer.setMode(true);
    QCOMPARE(printer.formatWord(1ULL << 35), QStringLiteral("400000 000000"));
    // Invoking by name on an object of this thread runs the slot directly, so the line is in the
    // window when the call returns.
    QMetaObject::invokeMethod(&printer, "printBuffer", Q_ARG(QString, QStringLiteral("LINE")));
    auto *area = printer.findChild<QTextEdit *>(QStringLiteral("textArea"));
    const QString before = area->toHtml();
    printer.setMode(false);
    // Comparing the HTML rather than the plain text also catches a change in formatting.
    QCOMPARE(area->toHtml(), before);
    QCOMPARE(printer.formatWord(1ULL << 35), QStringLiteral("-000000000"));
}

void TestPrintFormats::pacedLineIsBoldParagraph()
{
    MessageLog log;
    QtPrintDevice printer;
    auto *area = printer.findChild<QTextEdit *>(QStringLiteral("textArea"));
    const QString line = nbsp4 + QStringLiteral("000000 000000");
    QMetaObject::invokeMethod(&printer, "printBuffer", Q_ARG(QString, line));
    QCOMPARE(log.count(QtDebugMsg, QStringLiteral("\"<p><strong>&nbsp;")), 1);
    // toPlainText() turns no-break spaces into ordinary ones, hence the plain blanks here.
    QCOMPARE(
        area->toPlainText().split(QLatin1Char('\n')).last(), QStringLiteral("    000000 000000"));
    QTextCursor cursor(area->document()->lastBlock());
    // charFormat() describes the character before the cursor, so at the end of the block it
    // reports on the line's last character.
    cursor.movePosition(QTextCursor::EndOfBlock);
    QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
}

void TestPrintFormats::comments_data()
{
    QTest::addColumn<QString>("comment");
    QTest::newRow("plain") << QStringLiteral("Проверка программы");
    // An empty comment must still add a line of its own.
    QTest::newRow("empty") << QString();
    // These two rows would lose characters or change style if the comment were inserted as HTML.
    QTest::newRow("markup stays text") << QStringLiteral("<b>x</b> & <i>y");
    QTest::newRow("unclosed tag") << QStringLiteral("a <script");
}

void TestPrintFormats::comments()
{
    QFETCH(QString, comment);
    MessageLog log;
    QtPrintDevice printer;
    auto *area = printer.findChild<QTextEdit *>(QStringLiteral("textArea"));
    auto *line = printer.findChild<QLineEdit *>(QStringLiteral("commentLine"));
    auto *add = printer.findChild<QPushButton *>(QStringLiteral("addCommentButton"));
    QVERIFY(area && line && add);
    // Puts a bold line in front, so the later weight check shows that a comment does not inherit
    // its style.
    QMetaObject::invokeMethod(&printer, "printBuffer", Q_ARG(QString, QStringLiteral("0017")));
    line->setText(comment);
    const int blocksBefore = area->document()->blockCount();
    QTest::mouseClick(add, Qt::LeftButton);
    // The second click repeats the comment without retyping it, which works only if the key leaves
    // the input field filled.
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(area->document()->blockCount(), blocksBefore + 2);
    const QStringList lines = area->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(
        lines.mid(lines.size() - 3), (QStringList { QStringLiteral("0017"), comment, comment }));
    QTextCursor cursor(area->document()->lastBlock());
    // An empty block has no character whose format could be checked.
    if (!comment.isEmpty()) {
        cursor.movePosition(QTextCursor::EndOfBlock);
        QVERIFY(cursor.charFormat().fontItalic());
        QVERIFY(cursor.charFormat().fontWeight() < QFont::Bold);
    }
    QCOMPARE(line->text(), comment);
    // The empty prefix matches every debug message, so this also shows that adding comments logs
    // nothing.
    QCOMPARE(log.count(QtDebugMsg, QString()), 1); // printBuffer's line only
}

void TestPrintFormats::clearKeyEmptiesPrintoutOnly()
{
    QtPrintDevice printer;
    // Octal is not the initial mode, so the last check can tell a kept mode from a reset one.
    printer.setMode(true);
    auto *area = printer.findChild<QTextEdit *>(QStringLiteral("textArea"));
    auto *line = printer.findChild<QLineEdit *>(QStringLiteral("commentLine"));
    auto *clear = printer.findChild<QPushButton *>(QStringLiteral("pushButton"));
    QMetaObject::invokeMethod(&printer, "printBuffer", Q_ARG(QString, QStringLiteral("0017")));
    line->setText(QStringLiteral("заметка"));
    QTest::mouseClick(
        printer.findChild<QPushButton *>(QStringLiteral("addCommentButton")), Qt::LeftButton);
    // Without this check the test would also pass if nothing had ever been printed.
    QVERIFY(!area->toPlainText().trimmed().isEmpty());
    QTest::mouseClick(clear, Qt::LeftButton);
    // Not trimmed on purpose: leftover blank lines would count as a failure.
    QVERIFY(area->toPlainText().isEmpty());
    QCOMPARE(line->text(), QStringLiteral("заметка"));
    QCOMPARE(printer.formatWord(0), QStringLiteral("000000 000000")); // still octal
}

void TestPrintFormats::formLooksAsDrawn()
{
    QtPrintDevice printer;
    QCOMPARE(printer.objectName(), QStringLiteral("PrintDevice"));
    QCOMPARE(printer.windowTitle(), QStringLiteral("Цифровое печатающее устройство"));
    QCOMPARE(printer.size(), QSize(305, 359));
    // Having no parent makes the printer a window of its own.
    QVERIFY(!printer.parentWidget());
    const QStringList names { QStringLiteral("verticalLayout"),
        QStringLiteral("horizontalLayout") };
    for (const QString &name : names)
        QVERIFY2(printer.findChild<QLayout *>(name), qPrintable(name));
    for (const char *name : { "pushButton", "addCommentButton" }) {
        auto *button = printer.findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(button, name);
        // The keys carry an icon and no caption.
        QVERIFY(button->text().isEmpty());
        QVERIFY(!button->icon().isNull());
    }
    // A resource that is not linked in loads as a null image of size 0 by 0, so the size check
    // also proves that the image is present.
    QCOMPARE(QImage(QStringLiteral(":/images/edit-clear.png")).size(), QSize(16, 16));
    QCOMPARE(QImage(QStringLiteral(":/images/list-add.png")).size(), QSize(16, 16));
    auto *area = printer.findChild<QTextEdit *>(QStringLiteral("textArea"));
    QVERIFY(area);
    QCOMPARE(area->font().family(), QStringLiteral("Monospace"));
    QCOMPARE(area->font().pointSize(), 12);
    QCOMPARE(area->palette().color(QPalette::Active, QPalette::WindowText), QColor(51, 51, 51));
    QCOMPARE(
        area->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(118, 118, 117));
    QVERIFY(area->toPlainText().isEmpty());
}

// Widgets need an application object, which this macro creates before running the tests.
QTEST_MAIN(TestPrintFormats)
#include "test_printformats.moc"
