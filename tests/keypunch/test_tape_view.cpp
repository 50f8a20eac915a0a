// The tape view: where holes and marks land, and how many frames are drawn.
#include "messagelog.h"
#include "punchtape.h"
#include "punchtapeviewwidget.h"

#include <QImage>
#include <QTest>

namespace {

const QRgb white = qRgb(255, 255, 255);
const QRgb black = qRgb(0, 0, 0);
const QRgb untouched = qRgb(255, 0, 0);

const int holeCentreY[4] = { 9 + 15, 56 + 15, 104 + 15, 151 + 15 };
const int markCentreY[4] = { 13 + 9, 61 + 9, 108 + 9, 156 + 9 };

int holeCentreX(int column)
{
    return 103 + 23 * column + 6;
}

QImage render(PunchTapeViewWidget &view)
{
    QImage image(view.size(), QImage::Format_RGB32);
    image.fill(untouched);
    // Without the window background, so that unpainted pixels stay as filled.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The debug lines of one render: the tape view writes one per frame drawn.
QStringList debugLines(PunchTapeViewWidget &view)
{
    MessageLog log(QtDebugMsg);
    render(view);
    return log.lines;
}

QStringList frameLines(int frames)
{
    return QStringList(frames, QStringLiteral("void PunchTapeViewWidget::drawFrame(int)"));
}

PunchTape tapeOf(int frames)
{
    PunchTape tape;
    tape.resize(frames);
    return tape;
}

} // namespace

class TestTapeView : public QObject
{
    Q_OBJECT

private slots:
    void holesFollowTheBits_data();
    void holesFollowTheBits();
    void blankFrameShowsStripBandAndMarks();
    void framesThatFit_data();
    void framesThatFit();
    void labelsCountFromThePosition_data();
    void labelsCountFromThePosition();
    void nothingWithoutTape();
};

void TestTapeView::holesFollowTheBits_data()
{
    QTest::addColumn<int>("code");
    for (int code : { 0, 1, 2, 4, 8, 9, 15, 0xf0, 0x77 })
        QTest::newRow(qPrintable(QStringLiteral("code %1").arg(code))) << code;
}

// Every column of the second frame shown holds the code; the first frame shown
// is blank, so holes can only come from the second.
void TestTapeView::holesFollowTheBits()
{
    QFETCH(int, code);
    PunchTape tape = tapeOf(3);
    for (int j = 0; j < TapeFrame::ColumnCount; ++j)
        tape[2].columns[j] = quint8(code);

    PunchTapeViewWidget view;
    view.resize(400, 400); // one pixel per unit
    view.setTape(&tape);
    view.setPosition(1);
    const QImage image = render(view);

    for (int frame = 0; frame < 2; ++frame) {
        const int y = 190 * frame;
        for (int row = 0; row < 4; ++row) {
            const bool hole = frame == 1 && (code & (8 >> row));
            for (int j = 0; j < TapeFrame::ColumnCount; ++j) {
                const QRgb pixel = image.pixel(holeCentreX(j), y + holeCentreY[row]);
                QVERIFY2(pixel == (hole ? white : black),
                    qPrintable(
                        QStringLiteral("frame %1 row %2 column %3").arg(frame).arg(row).arg(j)));
            }
            // Hole edges: 12 by 30 units from the listed corner.
            if (hole) {
                const int top = y + holeCentreY[row] - 15;
                QCOMPARE(image.pixel(103, top), white);
                QCOMPARE(image.pixel(114, top + 29), white);
                QCOMPARE(image.pixel(102, top), black);
                QCOMPARE(image.pixel(103, top - 1), black);
                QCOMPARE(image.pixel(115, top), black);
                QCOMPARE(image.pixel(103, top + 30), black);
            }
        }
    }
}

void TestTapeView::blankFrameShowsStripBandAndMarks()
{
    PunchTape tape = tapeOf(2);
    PunchTapeViewWidget view;
    view.resize(400, 400);
    view.setTape(&tape);
    const QImage image = render(view);

    for (int frame = 0; frame < 2; ++frame) {
        const int y = 190 * frame;
        QCOMPARE(image.pixel(25, y + 150), white); // label strip below the number
        QCOMPARE(image.pixel(60, y + 100), black); // band
        QCOMPARE(image.pixel(390, y + 5), black);
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(image.pixel(70 + 14, y + markCentreY[row]), white);
            QCOMPARE(image.pixel(351 + 14, y + markCentreY[row]), white);
            QCOMPARE(image.pixel(69, y + markCentreY[row]), black);
            QCOMPARE(image.pixel(379, y + markCentreY[row]), black);
        }
        // The frame number is drawn in black inside the strip.
        bool numberInk = false;
        for (int x = 0; x < 50 && !numberInk; ++x)
            for (int dy = 12; dy < 60 && !numberInk; ++dy)
                numberInk = qGray(image.pixel(x, y + dy)) < 128;
        QVERIFY(numberInk);
    }
    // Below the last frame nothing is painted.
    QCOMPARE(image.pixel(200, 390), untouched);
}

void TestTapeView::framesThatFit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("drawn");

    QTest::newRow("160x400 from 3") << QSize(160, 400) << 20 << 3 << 6;
    QTest::newRow("160x400 from 17") << QSize(160, 400) << 20 << 17 << 3;
    QTest::newRow("160x400 from 19") << QSize(160, 400) << 20 << 19 << 1;
    QTest::newRow("wider: 400x400") << QSize(400, 400) << 20 << 3 << 3;
    QTest::newRow("exactly one frame: 400x190") << QSize(400, 190) << 20 << 0 << 1;
    QTest::newRow("just over one frame: 400x191") << QSize(400, 191) << 20 << 0 << 2;
    QTest::newRow("empty tape") << QSize(160, 400) << 0 << 0 << 0;
    QTest::newRow("position past the end") << QSize(160, 400) << 5 << 9 << 0;
}

void TestTapeView::framesThatFit()
{
    QFETCH(QSize, size);
    QFETCH(int, frames);
    QFETCH(int, position);
    QFETCH(int, drawn);

    const PunchTape tape = tapeOf(frames);
    PunchTapeViewWidget view;
    view.resize(size);
    view.setTape(&tape);
    view.setPosition(position);
    QCOMPARE(debugLines(view), frameLines(drawn));
}

void TestTapeView::labelsCountFromThePosition_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("from 3") << 3;
    QTest::newRow("from 9, into two digits") << 9;
}

// The label strip of the frame shown n-th from position p looks exactly like
// that of the frame shown first from p + n, and unlike that of p + n + 1.
void TestTapeView::labelsCountFromThePosition()
{
    QFETCH(int, position);
    const PunchTape tape = tapeOf(20);
    const auto strip = [&](int from, int n) {
        PunchTapeViewWidget view;
        view.resize(400, 600); // one pixel per unit, three whole frames
        view.setTape(&tape);
        view.setPosition(from);
        return render(view).copy(0, 190 * n, 50, 190);
    };
    for (int n = 0; n < 3; ++n) {
        const QImage shown = strip(position, n);
        QVERIFY2(shown == strip(position + n, 0), qPrintable(QString::number(n)));
        QVERIFY2(shown != strip(position + n + 1, 0), qPrintable(QString::number(n)));
    }
}

void TestTapeView::nothingWithoutTape()
{
    PunchTapeViewWidget view;
    view.resize(160, 400);
    QCOMPARE(debugLines(view), QStringList());
    QCOMPARE(render(view).pixel(80, 200), untouched);
}

QTEST_MAIN(TestTapeView)
#include "test_tape_view.moc"
