// The clock of the lamp window draws a dial and keeps repainting itself.
#include "analogclock.h"

#include <QtTest>

class TestAnalogClock : public QObject
{
    Q_OBJECT

private slots:
    void drawsADial();
    void repaintsEverySecond();
};

namespace {

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

void TestAnalogClock::drawsADial()
{
    AnalogClock clock;
    clock.resize(121, 121);
    const QImage image = clock.grab().toImage();
    QCOMPARE(image.size(), QSize(121, 121) * image.devicePixelRatio());

    // The face is painted in the middle; the corners lie outside the dial.
    const QColor background = clock.palette().color(QPalette::Window);
    QVERIFY(image.pixelColor(image.width() / 2, image.height() / 4) != background);
    QCOMPARE(image.pixelColor(1, 1), background);

    // Hands, marks and face: more than a couple of flat colours.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() > 20);
}

void TestAnalogClock::repaintsEverySecond()
{
    QWidget frame;
    AnalogClock *clock = new AnalogClock(&frame);
    clock->setGeometry(0, 0, 121, 121);
    PaintCounter counter;
    clock->installEventFilter(&counter);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const int first = counter.paints;
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints >= first + 2, 5000);
}

QTEST_MAIN(TestAnalogClock)
#include "test_analog_clock.moc"
