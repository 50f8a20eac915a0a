// Every window of both programs, built after the face the programs install:
// no caption loses ink to its label's edges or to a parent's, and no two
// captions run into each other. The forms' geometries are fixed, so a face
// wider than the one they were laid out for fails here.
#include "auxcontrolswidget.h"
#include "controlreaddevice.h"
#include "drumwidget.h"
#include "formfont.h"
#include "keydevice.h"
#include "panelwidget.h"
#include "powerpultwidget.h"
#include "pultwidget.h"
#include "qtprintdevice.h"
#include "vorn_cpu.h"

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A pixel counts as ink from a quarter of full coverage: the faintest
// anti-aliasing fringe is not what the operator reads.
constexpr int inkAlpha = 64;

struct Caption
{
    QString name;
    QString text;
    QRect ink; // where the text would leave ink, unclipped, in window coordinates
    QRect visible; // what of the text rectangle the label and its parents leave on screen
    QRect shown() const { return ink & visible; }
};

// The rectangle QLabel draws its text into, in label coordinates.
QRect textRect(const QLabel *label)
{
    QRect rect = label->contentsRect();
    const int margin = label->margin();
    rect.adjust(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        const Qt::Alignment align = label->alignment();
        if (align & Qt::AlignLeft)
            rect.setLeft(rect.left() + indent);
        if (align & Qt::AlignRight)
            rect.setRight(rect.right() - indent);
        if (align & Qt::AlignTop)
            rect.setTop(rect.top() + indent);
        if (align & Qt::AlignBottom)
            rect.setBottom(rect.bottom() - indent);
    }
    return rect;
}

// Draws the label's text as the label does, but without clipping it to the
// text rectangle, and returns the ink's bounding rectangle in label
// coordinates.
QRect inkOf(const QLabel *label)
{
    const QRect rect = textRect(label);
    const QPoint pad(400, 100); // room for text that overflows its label
    QImage image(rect.size() + QSize(2 * pad.x(), 2 * pad.y()), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(label->font());
        painter.setPen(Qt::black);
        const int flags = int(label->alignment()) | Qt::TextDontClip
            | (label->wordWrap() ? Qt::TextWordWrap : 0);
        painter.drawText(QRect(pad, rect.size()), flags, label->text());
    }
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < inkAlpha)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(rect.topLeft() - pad);
}

QVector<Caption> captionsOf(QWidget *window)
{
    QVector<Caption> captions;
    const auto labels = window->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (label->text().trimmed().isEmpty() || !label->isVisibleTo(window))
            continue;
        const QPoint origin = label->mapTo(window, QPoint(0, 0));
        // The label clips its text to its text rectangle, its parents to theirs.
        QRect visible = textRect(label).translated(origin);
        for (const QWidget *parent = label->parentWidget(); parent && parent != window;
             parent = parent->parentWidget())
            visible &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
        visible &= window->rect();
        captions.append(
            { label->objectName(), label->text(), inkOf(label).translated(origin), visible });
    }
    return captions;
}

QString describe(const Caption &caption)
{
    return QStringLiteral("%1 \"%2\"").arg(caption.name, caption.text);
}

// Pixels strictly between two rectangles, along the axis that parts them;
// negative when they overlap.
int gapBetween(const QRect &a, const QRect &b)
{
    const int dx = std::max(b.left() - a.right() - 1, a.left() - b.right() - 1);
    const int dy = std::max(b.top() - a.bottom() - 1, a.top() - b.bottom() - 1);
    return std::max(dx, dy);
}

using WindowFactory = std::function<std::unique_ptr<QWidget>()>;

} // namespace

Q_DECLARE_METATYPE(WindowFactory)

class TestCaptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formFontIsCompiledIn();
    void captionsAreWhole_data() { windows(); }
    void captionsAreWhole();
    void captionsKeepApart_data() { windows(); }
    void captionsKeepApart();

private:
    void windows();
    QVector<Caption> shownCaptions();

    bool fontInstalled = false;
    VORN::CPU cpu { nullptr };
    // The keypunch window punches into a control reader of its own.
    std::unique_ptr<ControlReadDevice> reader;
};

void TestCaptions::initTestCase()
{
    // As both programs' main does, before any window is built.
    fontInstalled = installFormFont();
    reader = std::make_unique<ControlReadDevice>();
}

// The programs carry their face: it does not depend on what the machine has.
void TestCaptions::formFontIsCompiledIn()
{
    QVERIFY(fontInstalled);
    QVERIFY(QFile::exists(QStringLiteral(":/fonts/PTSans-Regular.ttf")));
    QVERIFY(QFile::exists(QStringLiteral(":/fonts/PTSans-Bold.ttf")));
    QFont caption(QStringLiteral("Sans Serif"), 8);
    QCOMPARE(QFontInfo(caption).family(), QStringLiteral("PT Sans"));
    QFont title(QStringLiteral("Sans Serif"), 10);
    title.setBold(true);
    QCOMPARE(QFontInfo(title).family(), QStringLiteral("PT Sans"));
    QVERIFY(QFontInfo(title).bold());
}

void TestCaptions::windows()
{
    QTest::addColumn<WindowFactory>("make");
    QTest::newRow("console") << WindowFactory(
        [this] { return std::unique_ptr<QWidget>(new PultWIdget(&cpu)); });
    QTest::newRow("right-hand panel")
        << WindowFactory([this] { return std::unique_ptr<QWidget>(new AuxControlsWidget(&cpu)); });
    QTest::newRow("power panel") << WindowFactory(
        [] { return std::unique_ptr<QWidget>(new PowerPultWidget); });
    QTest::newRow("lamp window") << WindowFactory(
        [this] { return std::unique_ptr<QWidget>(new PanelWidget(&cpu)); });
    QTest::newRow("drum window") << WindowFactory(
        [this] { return std::unique_ptr<QWidget>(new DrumWidget(cpu.drum)); });
    QTest::newRow("printer") << WindowFactory(
        [] { return std::unique_ptr<QWidget>(new QtPrintDevice); });
    QTest::newRow("keypunch") << WindowFactory(
        [this] { return std::unique_ptr<QWidget>(new KeyDevice(reader.get())); });
    QTest::newRow("control reader")
        << WindowFactory([] { return std::unique_ptr<QWidget>(new ControlReadDevice); });
}

void TestCaptions::captionsAreWhole()
{
    QFETCH(WindowFactory, make);
    const std::unique_ptr<QWidget> window = make();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QStringList clipped;
    for (const Caption &caption : captionsOf(window.get())) {
        const int lostX = caption.ink.width() - caption.shown().width();
        const int lostY = caption.ink.height() - caption.shown().height();
        if (lostX >= 2 || lostY >= 2)
            clipped << QStringLiteral("%1 loses %2 px across, %3 px down")
                           .arg(describe(caption))
                           .arg(lostX)
                           .arg(lostY);
    }
    if (!clipped.isEmpty())
        QFAIL(qPrintable(QStringLiteral("clipped captions in \"%1\" (%2):\n  %3")
                             .arg(window->windowTitle())
                             .arg(clipped.size())
                             .arg(clipped.join(QStringLiteral("\n  ")))));
}

void TestCaptions::captionsKeepApart()
{
    QFETCH(WindowFactory, make);
    const std::unique_ptr<QWidget> window = make();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const QVector<Caption> captions = captionsOf(window.get());
    QStringList touching;
    for (int i = 0; i < captions.size(); ++i) {
        for (int j = i + 1; j < captions.size(); ++j) {
            const QRect a = captions[i].shown(), b = captions[j].shown();
            if (a.isEmpty() || b.isEmpty())
                continue;
            const int gap = gapBetween(a, b);
            if (gap <= 1)
                touching << QStringLiteral("%1 and %2: %3 px apart")
                                .arg(describe(captions[i]), describe(captions[j]))
                                .arg(gap);
        }
    }
    if (!touching.isEmpty())
        QFAIL(qPrintable(QStringLiteral("touching captions in \"%1\" (%2):\n  %3")
                             .arg(window->windowTitle())
                             .arg(touching.size())
                             .arg(touching.join(QStringLiteral("\n  ")))));
}

QTEST_MAIN(TestCaptions)
#include "test_captions.moc"
