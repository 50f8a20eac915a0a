// The real program under real X input: `emulator` on a virtual X screen of
// its own, two drum cells edited as an operator edits them, with the pointer
// and the keys of the XTEST extension. NumberDelegate writes one debug line
// with the text per commit, so every finished edit must leave exactly one
// such line (Escape none), and the view must never be handed an editor it
// has already closed. The drum is then read back from the screen: after the
// scroll bar has rebuilt the rows from the drum, each edited cell must look
// as the same cell of a drum holding the expected half-word.
//
// Where the cells are and how they look depends on the style and the fonts:
// this binary, run with --cells on the same screen, builds the same drum
// window in the same face at the real window's size, holding the expected
// half-words, and tells where its cells are and what they show: a process
// of its own, so that the test process keeps to one thread (see xscreen.h).
#include "drumwidget.h"
#include "formfont.h"
#include "vorn_cpu.h"
#include "xscreen.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

const char *const drumTitle = "Магнитный барабан (ОЗУ)";
constexpr int windowCount = 5;
constexpr int waitMs = 15000; // generous: the sanitized builds are slow

// X keysyms of the keys used here.
constexpr xcb_keysym_t keyReturn = 0xff0d;
constexpr xcb_keysym_t keyKeypadEnter = 0xff8d;
constexpr xcb_keysym_t keyTab = 0xff09;
constexpr xcb_keysym_t keyEscape = 0xff1b;
constexpr xcb_keysym_t keyShift = 0xffe1;

// The environment of the program and of the --cells helper on the screen.
QProcessEnvironment screenEnvironment(const QByteArray &display)
{
    QProcessEnvironment environment = XScreen::environmentFor(display);
    // The commits are read from the debug lines: on and bare, whatever the
    // environment asks for.
    environment.insert("QT_LOGGING_RULES", "default.debug=true");
    environment.insert("QT_MESSAGE_PATTERN", "%{message}");
    return environment;
}

// The pixels of a cell, inside its edges, as one digest: the program's
// screen and the helper's drawing are compared by it.
QByteArray digestOf(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < pixels.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(pixels.constScanLine(y)),
            qsizetype(pixels.width()) * 4));
    return hash.result().toHex();
}

QRect insideOf(const QRect &cell)
{
    return cell.adjusted(1, 1, -1, -1);
}

// The --cells helper, given the window's size and the expected half-words
// (ROW COLUMN OCTAL, any number): the drum window built here at that size,
// its cells ("cell ROW COLUMN X Y WIDTH HEIGHT"), the digest of each expected
// cell ("pixels ROW COLUMN DIGEST") and a point on each of the scroll bar's
// arrows ("scroll-up X Y", "scroll-down X Y"), in window coordinates.
int printCells(int argc, char *argv[])
{
    QApplication application(argc, argv);
    installFormFont();
    const QSize size(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());
    std::vector<VORN::Word> drum(VORN::CPU::drumWordsNumber);
    std::vector<std::pair<int, int>> expected;
    for (int i = 4; i + 2 < argc; i += 3) {
        const int row = QByteArray(argv[i]).toInt(), column = QByteArray(argv[i + 1]).toInt();
        drum[std::size_t(row)].setHalf(
            column == 0 ? 1 : 2, QByteArray(argv[i + 2]).toUInt(nullptr, 8));
        expected.emplace_back(row, column);
    }
    DrumWidget window(drum.data());
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(size);
    window.show();
    auto *table = window.findChild<QTableWidget *>("drumView");
    auto *scroll = window.findChild<QScrollBar *>("drumScroll");
    if (!table || !scroll || window.size() != size) {
        std::fprintf(stderr, "no drum window of that size\n");
        return 1;
    }
    const auto cellRect = [&](int row, int column) {
        const QRect rect = table->visualItemRect(table->item(row, column));
        return rect.translated(table->viewport()->mapTo(&window, QPoint(0, 0)));
    };
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QRect rect = cellRect(row, column);
            std::printf("cell %d %d %d %d %d %d\n", row, column, rect.x(), rect.y(), rect.width(),
                rect.height());
        }
    }
    const QImage drawn = window.grab().toImage();
    for (const auto &[row, column] : expected)
        std::printf("pixels %d %d %s\n", row, column,
            digestOf(drawn.copy(insideOf(cellRect(row, column)))).constData());
    const QPoint up = scroll->mapTo(&window, QPoint(scroll->width() / 2, 3));
    const QPoint down = scroll->mapTo(&window, QPoint(scroll->width() / 2, scroll->height() - 3));
    std::printf("scroll-up %d %d\nscroll-down %d %d\n", up.x(), up.y(), down.x(), down.y());
    return 0;
}

// The screen's client with the devices' hands: the pointer and the keys of
// the XTEST extension, and the screen's pixels read back.
class XInput : public XScreen::Client
{
public:
    explicit XInput(const QByteArray &display)
        : Client(display)
    {
        if (!Client::ok())
            return;
        const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(connection, &xcb_test_id);
        hasXTest = xtest && xtest->present;
        const xcb_setup_t *setup = xcb_get_setup(connection);
        minKeycode = setup->min_keycode;
        auto *mapping = xcb_get_keyboard_mapping_reply(connection,
            xcb_get_keyboard_mapping(
                connection, minKeycode, uint8_t(setup->max_keycode - minKeycode + 1)),
            nullptr);
        if (mapping) {
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping);
            keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(mapping));
            keysymsPerKeycode = mapping->keysyms_per_keycode;
            std::free(mapping);
        }
    }

    bool ok() const { return Client::ok() && hasXTest; }

    // The screen's pixels in the rectangle.
    QImage grab(const QRect &rect)
    {
        auto *image = xcb_get_image_reply(connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(rect.x()),
                int16_t(rect.y()), uint16_t(rect.width()), uint16_t(rect.height()), ~0u),
            nullptr);
        if (!image)
            return QImage();
        QImage result;
        // A 24-bit screen keeps a pixel in 32 bits, as QImage's RGB32 does.
        if (image->depth == 24
            && xcb_get_image_data_length(image) == rect.width() * rect.height() * 4)
            result = QImage(xcb_get_image_data(image), rect.width(), rect.height(),
                rect.width() * 4, QImage::Format_RGB32)
                         .copy();
        std::free(image);
        return result;
    }

    void click(QPoint at, int count = 1)
    {
        fake(XCB_MOTION_NOTIFY, 0, at);
        for (int i = 0; i < count; ++i) {
            fake(XCB_BUTTON_PRESS, 1, at);
            fake(XCB_BUTTON_RELEASE, 1, at);
        }
        xcb_flush(connection);
    }

    // False if the keyboard has no such key.
    bool press(xcb_keysym_t keysym, bool shifted = false)
    {
        const xcb_keycode_t key = keycode(keysym);
        const xcb_keycode_t shift = keycode(keyShift);
        if (!key || (shifted && !shift))
            return false;
        if (shifted)
            fake(XCB_KEY_PRESS, shift);
        fake(XCB_KEY_PRESS, key);
        fake(XCB_KEY_RELEASE, key);
        if (shifted)
            fake(XCB_KEY_RELEASE, shift);
        xcb_flush(connection);
        return true;
    }

    // Digits and Latin letters, whose keysyms are their codes.
    bool type(const QString &text)
    {
        for (const QChar c : text) {
            if (!press(c.unicode()))
                return false;
        }
        return true;
    }

private:
    // The key that gives the keysym unshifted; 0 if none does.
    xcb_keycode_t keycode(xcb_keysym_t keysym) const
    {
        for (std::size_t i = 0; keysymsPerKeycode && i < keysyms.size(); i += keysymsPerKeycode) {
            if (keysyms[i] == keysym)
                return xcb_keycode_t(minKeycode + i / keysymsPerKeycode);
        }
        return 0;
    }

    void fake(uint8_t type, uint8_t detail, QPoint at = {})
    {
        xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, screen->root,
            int16_t(at.x()), int16_t(at.y()), 0);
    }

    bool hasXTest = false;
    xcb_keycode_t minKeycode = 0;
    std::vector<xcb_keysym_t> keysyms;
    std::size_t keysymsPerKeycode = 0;
};

// How an edit ends.
enum class Ending { Return, KeypadEnter, Tab, Backtab, ClickElsewhere, Escape };

} // namespace

Q_DECLARE_METATYPE(Ending)

class TestDrumEditX11 : public QObject
{
    Q_OBJECT

    XScreen::Server xvfb;
    QByteArray display;
    QProcess emulator;
    QByteArray errors; // the program's standard error so far

    bool errorsHave(const QByteArray &line)
    {
        errors += emulator.readAllStandardError();
        return errors.contains('\n' + line + '\n');
    }

    // The committed texts, in order: setModelData's debug lines.
    QStringList commits() const
    {
        static const QRegularExpression commit(QStringLiteral("^\"([0-7]{6})\"$"));
        QStringList texts;
        for (const QByteArray &line : errors.split('\n')) {
            const QRegularExpressionMatch match = commit.match(QString::fromLatin1(line));
            if (match.hasMatch())
                texts << match.captured(1);
        }
        return texts;
    }

    QString lastWords() const { return QString::fromLocal8Bit(errors.right(3000)); }

private slots:
    void initTestCase()
    {
        if (XScreen::Server::program().isEmpty())
            QSKIP("Xvfb is not installed");
        display = xvfb.start();
        QVERIFY2(!display.isEmpty(), "Xvfb gave no display");
    }

    void cleanup()
    {
        // A failed check leaves the program running: end it.
        if (emulator.state() != QProcess::NotRunning) {
            emulator.kill();
            emulator.waitForFinished(5000);
        }
        errors.clear();
    }

    void editsCommitOnce_data()
    {
        QTest::addColumn<Ending>("first");
        QTest::addColumn<Ending>("second");
        QTest::newRow("Return") << Ending::Return << Ending::Return;
        QTest::newRow("keypad Enter") << Ending::KeypadEnter << Ending::KeypadEnter;
        QTest::newRow("Tab") << Ending::Tab << Ending::Tab;
        QTest::newRow("Backtab") << Ending::Backtab << Ending::Backtab;
        QTest::newRow("a click elsewhere") << Ending::ClickElsewhere << Ending::ClickElsewhere;
        QTest::newRow("Escape, then Return") << Ending::Escape << Ending::Return;
    }

    void editsCommitOnce()
    {
        QFETCH(Ending, first);
        QFETCH(Ending, second);
        XInput x(display);
        QVERIFY2(x.ok(), "no X connection with XTEST");

        XScreen::endsWithTheTest(emulator);
        emulator.setProcessEnvironment(screenEnvironment(display));
        emulator.start(EMULATOR_PATH, QStringList());
        QVERIFY(emulator.waitForStarted(5000));

        std::map<QString, xcb_window_t> windows;
        const bool appeared = QTest::qWaitFor(
            [&] {
                windows = x.windows();
                return windows.size() >= windowCount && windows.count(QString::fromUtf8(drumTitle));
            },
            waitMs);
        errors += emulator.readAllStandardError();
        QVERIFY2(appeared, qPrintable("the windows did not appear: " + lastWords()));
        const QRect place = x.raiseAndFocus(windows.at(QString::fromUtf8(drumTitle)));
        QVERIFY(place.isValid());

        // Two cells, each opened by a double click, six digits typed over it.
        struct Edit
        {
            int row;
            int column;
            QString text;
            Ending ending;
            QString stored() const { return ending == Ending::Escape ? "000000" : text; }
        };
        const Edit edits[] = { { 1, 0, "123456", first }, { 3, 1, "654321", second } };

        // The same window, built at the same size and holding what the edits
        // should store, tells where its cells are and how they should look.
        QStringList arguments { "--cells", QString::number(place.width()),
            QString::number(place.height()) };
        for (const Edit &edit : edits)
            arguments << QString::number(edit.row) << QString::number(edit.column) << edit.stored();
        QProcess helper;
        XScreen::endsWithTheTest(helper);
        helper.setProcessEnvironment(screenEnvironment(display));
        helper.start(QCoreApplication::applicationFilePath(), arguments);
        const bool helped = helper.waitForFinished(waitMs);
        if (!helped)
            helper.kill();
        QVERIFY2(helped && helper.exitCode() == 0,
            qPrintable("no cells: " + QString::fromLocal8Bit(helper.readAllStandardError())));
        std::map<std::pair<int, int>, QRect> cells;
        std::map<std::pair<int, int>, QByteArray> looks;
        QPoint scrollUp, scrollDown;
        for (const QByteArray &line : helper.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 7 && words[0] == "cell")
                cells[{ words[1].toInt(), words[2].toInt() }]
                    = QRect(words[3].toInt(), words[4].toInt(), words[5].toInt(), words[6].toInt());
            else if (words.size() == 4 && words[0] == "pixels")
                looks[{ words[1].toInt(), words[2].toInt() }] = words[3];
            else if (words.size() == 3 && words[0] == "scroll-up")
                scrollUp = QPoint(words[1].toInt(), words[2].toInt());
            else if (words.size() == 3 && words[0] == "scroll-down")
                scrollDown = QPoint(words[1].toInt(), words[2].toInt());
        }
        QVERIFY2(cells.size() > 10, "the drum window shows too few rows");
        QCOMPARE(looks.size(), std::size(edits));
        const auto cell = [&](int row, int column) {
            return cells.at({ row, column }).translated(place.topLeft());
        };

        QStringList expected;
        for (const Edit &edit : edits) {
            x.click(cell(edit.row, edit.column).center(), 2);
            QVERIFY(x.type(edit.text));
            switch (edit.ending) {
            case Ending::Return:
                QVERIFY(x.press(keyReturn));
                break;
            case Ending::KeypadEnter:
                QVERIFY(x.press(keyKeypadEnter));
                break;
            case Ending::Tab:
            case Ending::Backtab:
                // The neighbour's editor opens; it is left as it is.
                QVERIFY(x.press(keyTab, edit.ending == Ending::Backtab));
                QVERIFY(x.press(keyEscape));
                break;
            case Ending::ClickElsewhere:
                x.click(cell(5, 0).center());
                break;
            case Ending::Escape:
                QVERIFY(x.press(keyEscape));
                continue;
            }
            expected << edit.text;
            const QByteArray line = '"' + edit.text.toLatin1() + '"';
            QVERIFY2(QTest::qWaitFor([&] { return errorsHave(line); }, waitMs),
                qPrintable("no commit of " + edit.text + ": " + lastWords()));
        }

        // The selection leaves the edited cells, which then look as any
        // other; a step down and one back up rebuild the rows from the drum.
        // The steps also come after whatever the edits left queued.
        x.click(cell(8, 1).center());
        for (const auto &[arrow, position] : { std::pair(scrollDown, 2), std::pair(scrollUp, 0) }) {
            const QByteArray line
                = "void DrumWidget::setPosition(int) " + QByteArray::number(position);
            x.click(place.topLeft() + arrow);
            QVERIFY2(QTest::qWaitFor([&] { return errorsHave(line); }, waitMs),
                qPrintable("the scroll bar did not move to " + QString::number(position) + ": "
                    + lastWords()));
        }
        for (const Edit &edit : edits) {
            // Painted after the rebuild: give the screen a moment to catch up.
            const QRect inside = insideOf(cell(edit.row, edit.column));
            const QByteArray wanted = looks.at({ edit.row, edit.column });
            QImage shown;
            const bool same = QTest::qWaitFor(
                [&] {
                    shown = x.grab(inside);
                    return !shown.isNull() && digestOf(shown) == wanted;
                },
                2000);
            if (!same) {
                const QString file = QDir::temp().filePath(
                    QStringLiteral("drumcell_%1_%2.png").arg(edit.row).arg(edit.column));
                shown.save(file);
                QFAIL(qPrintable(QStringLiteral("cell (%1, %2) does not show %3 (screen in %4)")
                                     .arg(edit.row)
                                     .arg(edit.column)
                                     .arg(edit.stored(), file)));
            }
        }

        for (const auto &[title, window] : windows)
            x.close(window);
        QVERIFY2(emulator.waitForFinished(waitMs), "the emulator did not end");
        errors += emulator.readAllStandardError();
        QCOMPARE(emulator.exitStatus(), QProcess::NormalExit);
        QVERIFY2(emulator.exitCode() == 0, qPrintable(lastWords()));

        QCOMPARE(commits(), expected);
        QByteArrayList stray;
        for (const QByteArray &line : errors.split('\n')) {
            if (line.contains("does not belong to this view"))
                stray << line;
        }
        QVERIFY2(stray.isEmpty(), stray.join('\n').constData());
    }
};

int main(int argc, char *argv[])
{
    if (argc >= 4 && std::strcmp(argv[1], "--cells") == 0)
        return printCells(argc, argv);
    QCoreApplication application(argc, argv);
    TestDrumEditX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_drumedit_x11.moc"
