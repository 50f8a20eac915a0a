// The tape model, the punch rule and the control reader's menu entries.
#include "controlreaddevice.h"
#include "messagelog.h"
#include "punchtape.h"
#include "punchtapeviewwidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(TapeFrame)

namespace {

// Builds a frame from column 0 upward. Columns past the end of the list keep their default value,
// and the list must not be longer than the frame, since the index is not checked.
TapeFrame frameOf(std::initializer_list<int> codes)
{
    TapeFrame frame;
    int column = 0;
    for (int code : codes)
        frame.columns[column++] = quint8(code);
    return frame;
}

// Opens the reader's context menu as a right click would and returns it.
QMenu *popUpMenu(ControlReadDevice &reader)
{
    // The event is delivered synchronously, so the menu is open when sendEvent returns. This
    // relies on the reader showing its menu without blocking; a menu run with exec() would hold
    // the call until it closed.
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, QPoint(10, 10), reader.mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(&reader, &event);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *menu = qobject_cast<QMenu *>(widget); menu && menu->isVisible())
            return menu;
    }
    // Callers must check for null before they use the actions.
    return nullptr;
}

// Frames the reader's view draws now: it writes one debug line per frame.
int framesShown(ControlReadDevice &reader)
{
    auto *view = reader.findChild<PunchTapeViewWidget *>(QStringLiteral("stretchViewWidget"));
    if (!view)
        qFatal("no tape view");
    // Rendering into an image forces a paint at once, without waiting for the event loop. The
    // image takes the view's current size, which decides how many frames fit.
    QImage image(view->size(), QImage::Format_RGB32);
    // The log starts just before the paint, so only lines from this render are counted. The count
    // depends on debug output being compiled in and enabled.
    MessageLog log(QtDebugMsg);
    view->render(&image);
    return log.lines.size();
}

// All eleven columns are non-zero, so this frame cannot be mistaken for a blank one, and the
// digits 1 to 9 in columns 2 to 10 would expose a shifted column.
const TapeFrame marked = frameOf({ 8, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9 });

} // namespace

class TestPunchTape : public QObject
{
    Q_OBJECT

private slots:
    void fromBytes_data();
    void fromBytes();
    void fromBytesReplacesFrames();
    void punch_data();
    void punch();
    void punchSameFrameTwice();
    void viewFollowsTheCursor();
    void newTapeEmptiesAndRewinds();
    void saveTapeChangesNothing();
    void loadAsksForATapeFile_data();
    void loadAsksForATapeFile();
    void widthIsFixed();
};

void TestPunchTape::fromBytes_data()
{
    QTest::addColumn<int>("byteCount");
    QTest::addColumn<int>("frames");
    // A frame takes 11 bytes and an incomplete one at the end is dropped: 21 bytes give one frame
    // and leave 10 unused.
    QTest::newRow("22 bytes") << 22 << 2;
    QTest::newRow("21 bytes") << 21 << 1;
    QTest::newRow("11 bytes") << 11 << 1;
    QTest::newRow("10 bytes") << 10 << 0;
    QTest::newRow("0 bytes") << 0 << 0;
}

void TestPunchTape::fromBytes()
{
    QFETCH(int, byteCount);
    QFETCH(int, frames);
    QByteArray bytes;
    for (int i = 0; i < byteCount; ++i)
        bytes.append(char(i));
    PunchTape tape;
    tape.fromBytes(bytes);
    QCOMPARE(tape.size(), frames);
    // Each byte holds its own index, so column j of frame f must read f * 11 + j; frame 1, column
    // 3 is byte 14.
    for (int f = 0; f < frames; ++f)
        for (int j = 0; j < TapeFrame::ColumnCount; ++j)
            QCOMPARE(int(tape.at(f).columns[j]), f * 11 + j);
}

void TestPunchTape::fromBytesReplacesFrames()
{
    PunchTape tape;
    tape.resize(5);
    // One frame must remain from the five, and 0xff must come back as 255, neither masked to four
    // bits nor read as negative.
    tape.fromBytes(QByteArray(11, char(0xff)));
    QCOMPARE(tape.size(), 1);
    QCOMPARE(int(tape.at(0).columns[10]), 0xff);
}

// Each row: a tape of `before` blank frames, the cursor moved to `cursor`,
// one punch of `marked`.
void TestPunchTape::punch_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("written");

    // The cursor c moves to c + 1, the frame goes to index c + 2, and the tape grows to c + 3
    // frames only if it is shorter. With ten frames and the cursor at 8, the frame lands on index
    // 10 and the tape grows to 11; with the cursor at 5, index 7 is overwritten and the size stays
    // 10.
    QTest::newRow("empty tape") << 0 << 0 << 3 << 1 << 2;
    QTest::newRow("overwrite after scrolling back") << 10 << 0 << 10 << 1 << 2;
    QTest::newRow("inside the tape") << 10 << 5 << 10 << 6 << 7;
    QTest::newRow("cursor two before the end") << 10 << 8 << 11 << 9 << 10;
    // Index 11 is written on a tape of ten frames, so index 10 has to be filled with a blank.
    QTest::newRow("last frame at the top") << 10 << 9 << 12 << 10 << 11;
}

void TestPunchTape::punch()
{
    QFETCH(int, before);
    QFETCH(int, cursor);
    QFETCH(int, after);
    QFETCH(int, value);
    QFETCH(int, written);

    ControlReadDevice reader;
    auto *scrollBar = reader.findChild<QScrollBar *>(QStringLiteral("scrollBar"));
    QVERIFY(scrollBar);
    // Build the tape by punching blanks, then move the cursor as the user would.
    while (reader.punchTape().size() < before)
        reader.punch(TapeFrame());
    QCOMPARE(reader.punchTape().size(), before);
    scrollBar->setValue(cursor);
    // A scroll bar clamps values outside its range, so this catches a row whose cursor the tape
    // cannot reach.
    QCOMPARE(scrollBar->value(), cursor);

    reader.punch(marked);

    const PunchTape &tape = reader.punchTape();
    QCOMPARE(tape.size(), after);
    QCOMPARE(scrollBar->maximum(), after - 1);
    QCOMPARE(scrollBar->minimum(), 0);
    QCOMPARE(scrollBar->value(), value);
    // The marked frame must be at the expected index and nowhere else.
    for (int i = 0; i < tape.size(); ++i)
        QVERIFY2((tape.at(i) == marked) == (i == written), qPrintable(QString::number(i)));
}

void TestPunchTape::punchSameFrameTwice()
{
    ControlReadDevice reader;
    auto *scrollBar = reader.findChild<QScrollBar *>(QStringLiteral("scrollBar"));
    reader.punch(marked);
    reader.punch(marked);
    const PunchTape &tape = reader.punchTape();
    // The second punch starts with the cursor at 1, so it writes index 3 and leaves the cursor at
    // 2. Equal frames in a row are not merged.
    QCOMPARE(tape.size(), 4);
    QCOMPARE(scrollBar->maximum(), 3);
    QCOMPARE(scrollBar->value(), 2);
    QCOMPARE(tape.at(0), TapeFrame());
    QCOMPARE(tape.at(1), TapeFrame());
    QCOMPARE(tape.at(2), marked);
    QCOMPARE(tape.at(3), marked);
}

// The view draws from the scroll value down to the end of the tape (the
// reader's default height holds more than these few frames).
void TestPunchTape::viewFollowsTheCursor()
{
    ControlReadDevice reader;
    auto *scrollBar = reader.findChild<QScrollBar *>(QStringLiteral("scrollBar"));
    reader.show();
    // The view needs its final layout size here, because framesShown() draws at that size.
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    QCOMPARE(framesShown(reader), 0);
    reader.punch(marked);
    // Three frames on the tape with the cursor at 1 leave two to draw.
    QCOMPARE(framesShown(reader), 2); // frames 1 and 2
    reader.punch(marked);
    reader.punch(marked);
    // Three punches give five frames and put the cursor at 3, so again only the last two are
    // drawn.
    QCOMPARE(framesShown(reader), 2); // frames 3 and 4
    scrollBar->setValue(0);
    QCOMPARE(framesShown(reader), 5);
    QMenu *menu = popUpMenu(reader);
    QVERIFY(menu);
    // Entry 0 empties the tape; the view must then draw nothing.
    menu->actions().at(0)->trigger();
    QCOMPARE(framesShown(reader), 0);
}

void TestPunchTape::newTapeEmptiesAndRewinds()
{
    ControlReadDevice reader;
    auto *scrollBar = reader.findChild<QScrollBar *>(QStringLiteral("scrollBar"));
    for (int i = 0; i < 6; ++i)
        reader.punch(marked);
    // Six punches from an empty tape put the cursor at 6 and the size at 8.
    QCOMPARE(scrollBar->value(), 6);
    scrollBar->setValue(0);

    QMenu *menu = popUpMenu(reader);
    QVERIFY(menu);
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    // Other tests trigger entries by position, so this order is what they rely on: 0 new, 1 load,
    // 2 save.
    QCOMPARE(texts, QStringList({ "Новая", "Загрузить", "Сохранить" }));
    menu->actions().at(0)->trigger();

    QCOMPARE(reader.punchTape().size(), 0);
    QCOMPARE(scrollBar->maximum(), 0);
    // An empty tape keeps the range 0 to 0, the same as a tape of one frame.
    QCOMPARE(scrollBar->value(), 0);
}

void TestPunchTape::saveTapeChangesNothing()
{
    ControlReadDevice reader;
    reader.punch(marked);
    QMenu *menu = popUpMenu(reader);
    QVERIFY(menu);
    menu->actions().at(2)->trigger();
    QCOMPARE(reader.punchTape().size(), 3);
    QCOMPARE(reader.punchTape().at(2), marked);
}

void TestPunchTape::loadAsksForATapeFile_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("frames");
    // The file holds one frame line. When the dialog is cancelled, the three frames made by the
    // single punch must remain.
    QTest::newRow("file chosen") << true << 1;
    QTest::newRow("cancelled") << false << 3;
}

// "Загрузить" asks for a "*.vtl" file from the home folder; a chosen file
// replaces the tape, a cancelled dialog changes nothing.
void TestPunchTape::loadAsksForATapeFile()
{
    QFETCH(bool, accept);
    QFETCH(int, frames);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tape.vtl"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("81234567890\n");
    // Closing flushes the line to disk before the reader opens the file by path.
    file.close();

    ControlReadDevice reader;
    reader.punch(marked);
    QMenu *menu = popUpMenu(reader);
    QVERIFY(menu);

    // The findings are copied out while the dialog exists and compared after it has closed,
    // because a failed QCOMPARE inside the lambda would only leave the lambda. They are declared
    // before the timer, as the lambda holds references to them.
    QString title, directory;
    QStringList filters;
    QWidget *parent = nullptr;
    bool seen = false;
    bool stayedOpen = false;
    QTimer answer;
    // The load entry blocks in the dialog's own event loop, where this timer still fires. It polls
    // every 10 ms until a file dialog is the active modal widget.
    connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the dialog is answered, so the lambda cannot run again if answering spins
        // the event loop.
        answer.stop();
        seen = true;
        title = dialog->windowTitle();
        directory = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        parent = dialog->parentWidget();
        if (accept) {
            // selectFile leaves the name field alone once it has the focus,
            // which the dialog may or may not have given it yet: type the
            // path in as the operator would.
            dialog->selectFile(path);
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept is protected
        } else {
            dialog->reject();
        }
        // A dialog that refused to close would hang the test: fail instead.
        if (dialog->isVisible()) {
            stayedOpen = true;
            dialog->reject();
        }
    });
    answer.start(10);
    menu->actions().at(1)->trigger(); // returns once the dialog is answered

    QVERIFY(seen);
    QVERIFY(!stayedOpen);
    QCOMPARE(title, QStringLiteral("ыбор файла перфоленты для загрузки"));
    QCOMPARE(directory, QDir(QDir::homePath()).absolutePath());
    QCOMPARE(filters, QStringList { "*.vtl" });
    QCOMPARE(parent, &reader);
    QCOMPARE(reader.punchTape().size(), frames);
    // Each character of the line becomes the code of one column, in order.
    if (accept)
        QCOMPARE(reader.punchTape().at(0), frameOf({ 8, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0 }));
}

void TestPunchTape::widthIsFixed()
{
    ControlReadDevice reader;
    QCOMPARE(reader.size(), QSize(180, 452));
    reader.resize(400, 700);
    // The width is held at 180 from above and below, while a height of 700 is taken as asked.
    QCOMPARE(reader.size(), QSize(180, 700));
    reader.resize(50, 100);
    QCOMPARE(reader.width(), 180);
    QCOMPARE(reader.windowTitle(), QStringLiteral("Контрольно-считывающее устройство"));
}

QTEST_MAIN(TestPunchTape)
#include "test_punch_tape.moc"
