// The ten lamp panels on their own: their forms, their lamp lists and how a
// value lights them.
#include "adderregisterpanel.h"
#include "arithmunitregisterpanel.h"
#include "commanddecoderwidget.h"
#include "commandregisterpanel.h"
#include "controlregisterpanel.h"
#include "debugpanel.h"
#include "lampreading.h"
#include "modespanel.h"
#include "pcwidget.h"
#include "statusregisterpanel.h"
#include "stopreasonspanel.h"

#include <QGridLayout>
#include <QSpacerItem>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// What a form should hold for one bit of a panel's value. captionLabels names the QLabels under
// the lamp and caption is the text they must show together, so form() can check both the widgets
// and their wording. A lamp without a caption has an empty list and an empty string.
struct Lamp
{
    QString name;
    QStringList captionLabels; // top to bottom
    QString caption; // the caption lines joined by one space
};

// One row of the shared table: how to build a panel and what its form must look like. The tests
// read every expectation from here, so a change to a form is matched by a change to its row.
struct Panel
{
    // A factory instead of a widget, because a test value has to be copyable and each test needs a
    // fresh panel of its own.
    std::function<LampPanel *()> make;
    QString formName;
    QSize formSize;
    // Kept apart from formName because the two differ for several panels: the arithmetic unit's
    // form is titled "ControlRegisterPanel".
    QString windowTitle;
    QString title; // empty: the panel has none
    QVector<Lamp> lamps; // in bit order
    QStringList columns; // row 0 of the grid, left to right; "" a spacer
};

// Hides the concrete panel type behind a common signature. The panel gets no parent, so the caller
// owns it and has to delete it; most tests hand it straight to a unique_ptr.
template <typename T> std::function<LampPanel *()> maker()
{
    return [] { return new T(nullptr); };
}

// lamp0 .. lamp<n-1>, lamp K captioned by label_<39+K>; an empty caption
// means the lamp has none.
QVector<Lamp> numbered(int n, const std::function<QString(int)> &caption)
{
    QVector<Lamp> lamps;
    for (int k = 0; k < n; ++k) {
        const QString text = caption(k);
        // Lamp 0 goes with label_39 and lamp 35 with label_74. The list index is also the bit
        // number, so the order of appending matters.
        lamps.append({ QStringLiteral("lamp%1").arg(k),
            text.isEmpty() ? QStringList() : QStringList { QStringLiteral("label_%1").arg(39 + k) },
            text });
    }
    return lamps;
}

// The numbered lamps of each group, left to right, a spacer between groups.
QStringList grouped(std::initializer_list<std::initializer_list<int>> groups)
{
    // For { 4, 3 }, { 2, 1, 0 } the result is lamp4, lamp3, "", lamp2, lamp1, lamp0: six columns.
    QStringList columns;
    for (const auto &group : groups) {
        // The spacer goes in front of a group only once something stands to its left, so the row
        // neither begins nor ends with one.
        if (!columns.isEmpty())
            columns << QString();
        for (int k : group)
            columns << QStringLiteral("lamp%1").arg(k);
    }
    return columns;
}

// The leading groups, then groups of three from lamp<highest> down to lamp0.
QStringList inThrees(std::initializer_list<std::initializer_list<int>> leading, int highest)
{
    // For { 10, 9 } and highest 8 this gives two lamps and then four times a spacer with three
    // lamps, 14 columns in all.
    QStringList columns = grouped(leading);
    // highest must leave remainder 2 when divided by 3, as 35, 32, 14 and 8 do. Then the last
    // group is 2, 1, 0; with 9 it would ask for lamp-1 and lamp-2.
    for (int k = highest; k >= 0; k -= 3)
        columns << QString() << grouped({ { k, k - 1, k - 2 } });
    // Without leading groups the loop has put a spacer into column 0. Dropping it leaves 47
    // columns for 36 lamps: twelve groups and eleven spacers.
    if (leading.size() == 0)
        columns.removeFirst();
    return columns;
}

QString countedFromOne(int k)
{
    // Lamps count from bit 0 but captions from 1, so bit 35 is captioned 36.
    return QString::number(k + 1);
}

} // namespace

// Lets a Panel travel through QVariant, which addColumn and QFETCH need. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(Panel)

class TestLampPanels : public QObject
{
    Q_OBJECT

private:
    // Fills the table for five tests. Qt Test pairs a slot with the one of the same name plus
    // _data and runs it once per row, so a new panel needs only one new row here.
    static void panelTable();

private slots:
    void form_data() { panelTable(); }
    void form();
    void allBitsLightExactlyThePanelsLamps_data() { panelTable(); }
    void allBitsLightExactlyThePanelsLamps();
    void singleBitLightsItsLamp_data() { panelTable(); }
    void singleBitLightsItsLamp();
    void lampsStandUnderTheirCaptions_data() { panelTable(); }
    void lampsStandUnderTheirCaptions();
    void lampGroupsAndSpacers_data() { panelTable(); }
    void lampGroupsAndSpacers();
    void picturesAreLoadedOnce();
    void pictures_data();
    void pictures();
};

void TestLampPanels::panelTable()
{
    QTest::addColumn<Panel>("panel");

    QTest::newRow("control register") << Panel { maker<ControlRegisterPanel>(),
        "ControlRegisterPanel", QSize(976, 59), "ControlRegisterPanel",
        "К    О    Н    Т    Р    О    Л    Ь    Н    Ы    Й            Р    Е    Г    И    С    Т "
        "   Р",
        numbered(36, countedFromOne), inThrees({}, 35) };
    // Bit 36 carries the sign caption while bit 35 is still a numbered digit, captioned 36. The
    // two share the leftmost group.
    QTest::newRow("adder") << Panel { maker<AdderRegisterPanel>(), "AdderRegisterPanel",
        QSize(1001, 56), "AdderRegisterPanel",
        "С                У                М                М                А                Т    "
        "            О                Р",
        numbered(37, [](int k) { return k == 36 ? QString("знак") : countedFromOne(k); }),
        inThrees({ { 36, 35 }, { 34, 33 } }, 32) };
    // Here the sign is bit 35 and stands in a group of its own, followed by a pair and eleven
    // threes.
    QTest::newRow("arithmetic unit register") << Panel { maker<ArithmUnitRegisterPanel>(),
        "ArithmUnitRegisterPanel", QSize(976, 62), "ControlRegisterPanel",
        "Р   Е   Г   И   С  Т   Р      А   Р   И   Ф   М   Е   Т   И   Ч   Е   С   К   О   Г   О   "
        "   У   С   Т   Р   О   Й   С   Т   В   А",
        numbered(36, [](int k) { return k == 35 ? QString("знак") : countedFromOne(k); }),
        inThrees({ { 35 }, { 34, 33 } }, 32) };
    QTest::newRow("program counter") << Panel { maker<PCWidget>(), "PCWIdget", QSize(328, 58),
        "PCWIdget", "С  Ч   Ё  Т  Ч  И  К      К  О  М  А  Н  Д", numbered(11, countedFromOne),
        inThrees({ { 10, 9 } }, 8) };
    QTest::newRow("command register")
        << Panel { maker<CommandRegisterPanel>(), "CommandRegisterPanel", QSize(479, 58),
               "PCWIdget", "Р   Е  Г  И  С  Т  Р      К  О  М  А  Н  Д", numbered(18, [](int k) {
                   // The numbering starts again at bit 12: bits 0 to 11 read 1 to 12, bits 12 to
                   // 16 read 1 to 5. Bit 17 has no caption, so the caption loops skip it.
                   return k == 17 ? QString() : QString::number(k < 12 ? k + 1 : k - 11);
               }),
               inThrees({ { 17 }, { 16, 15 } }, 14) };
    QTest::newRow("operation number")
        << Panel { maker<CommandDecoderWidget>(), "CommandDecoderWidget", QSize(149, 58),
               "CommandDecoderWidget", "НОМЕР  ОПЕРАЦИИ", numbered(5, countedFromOne),
               grouped({ { 4, 3 }, { 2, 1, 0 } }) };
    // The lamps are listed from bit 0 but the columns run from the left, so omega comes first in
    // one list and last in the other. The empty title makes form() insist that label_38 is absent.
    QTest::newRow("status") << Panel { maker<StatusRegisterPanel>(), "StatusRegisterPanel",
        QSize(114, 39), "StatusRegisterPanel", QString(),
        { { "omegaLamp", { "label_40" }, "ω" }, { "phiLamp", { "label_39" }, "φ" } },
        { "phiLamp", "omegaLamp" } };
    // No spacers here: the eight columns are the lamp list reversed. A word hyphenated across two
    // labels keeps its hyphen and gains a space in the joined caption, as in "перфори- рование".
    QTest::newRow("modes") << Panel { maker<ModesPanel>(), "ModesPanel", QSize(587, 84), "Form",
        "Р  Е  Ж  И  М   Ы    Р  А  Б  О  Т  Ы",
        { { "lampStop", { "label_54" }, "остановка" },
            { "lampPeriodicSend", { "label_52", "label_53" }, "многократная выдача" },
            { "lampPrint2", { "label_50", "label_51" }, "II печать программы" },
            { "lampPrint1", { "label_39", "label_49" }, "I печать программы" },
            { "lampPerforating", { "label_40", "label_48" }, "перфори- рование" },
            { "lampPrintResults", { "label_41", "label_42" }, "печать результатов" },
            { "lampPerfolentRead", { "label_46", "label_47" }, "считывание с нпл" },
            { "lampReadMagnetLent", { "label_43", "label_44", "label_45" },
                "запись воспроизведе ние с нмл" } },
        { "lampReadMagnetLent", "lampPerfolentRead", "lampPrintResults", "lampPerforating",
            "lampPrint1", "lampPrint2", "lampPeriodicSend", "lampStop" } };
    QTest::newRow("stop reasons") << Panel { maker<StopReasonsPanel>(), "StopReasonsPanel",
        QSize(256, 90), "Form", "ПРИЧИНЫ ОСТАНОВКИ",
        { { "lampPerfRead", { "label_41", "label_42" }, "обращение к нпл" },
            { "lampMagnetRead", { "label_46", "label_47" }, "обращение к нмл" },
            { "lampPowerFail", { "label_43", "label_44" }, "неисправность питания" } },
        { "lampPowerFail", "lampMagnetRead", "lampPerfRead" } };
    QTest::newRow("debug") << Panel { maker<DebugPanel>(), "DebugPanel", QSize(253, 103), "Form",
        "Н Е    В Ы К Л Ю Ч Е Н О",
        { { "lampPhi", { "label_45", "label_49" }, "блокиров- ка φ" },
            { "lampDrum", { "label_41", "label_42" }, "блокировка записи НМБ" },
            { "lampCommandReg", { "label_46", "label_47", "label_48" },
                "блокировка сброса РГ команд" },
            { "lampMaintenance", { "label_43", "label_44" }, "проф- контроль" } },
        { "lampMaintenance", "lampCommandReg", "lampDrum", "lampPhi" } };
}

// What the form builds, before any value is shown.
void TestLampPanels::form()
{
    QFETCH(Panel, panel);
    std::unique_ptr<LampPanel> widget(panel.make());

    QCOMPARE(widget->objectName(), panel.formName);
    QCOMPARE(widget->size(), panel.formSize);
    QCOMPARE(widget->windowTitle(), panel.windowTitle);

    auto *title = widget->findChild<QLabel *>("label_38");
    // A panel without a title must lack the label altogether; an empty label would fail as well.
    if (panel.title.isEmpty()) {
        QVERIFY(!title);
    } else {
        QVERIFY(title);
        QCOMPARE(title->text(), panel.title);
        QCOMPARE(title->font().family(), QString("Sans Serif"));
        QCOMPARE(title->font().pointSize(), 10);
        QVERIFY(title->font().bold());
        QCOMPARE(title->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
    }

    const QVector<QLabel *> &lamps = widget->lampList();
    QCOMPARE(lamps.size(), panel.lamps.size());
    // The position in lampList() is the bit number, so names are compared index by index and not
    // looked up.
    for (int k = 0; k < lamps.size(); ++k) {
        const Lamp &expected = panel.lamps[k];
        QVERIFY2(lamps[k], qPrintable(expected.name));
        QCOMPARE(lamps[k]->objectName(), expected.name);
        // Equal minimum and maximum pin the lamp to the size of its picture, whatever room the
        // layout has.
        QCOMPARE(lamps[k]->minimumSize(), QSize(24, 24));
        QCOMPARE(lamps[k]->maximumSize(), QSize(24, 24));
        QVERIFY(lamps[k]->text().isEmpty());
        // Every lamp starts with the dark picture, never as a blank cell.
        QVERIFY2(!lamps[k]->pixmap().isNull(), qPrintable(expected.name));
        // Copies of a QPixmap share one cache key, so comparing keys tells which shared picture a
        // label shows without comparing pixels.
        QVERIFY2(lamps[k]->pixmap().cacheKey() != LampPanel::onPicture()->cacheKey(),
            qPrintable(expected.name));

        // Gathers the caption from top to bottom. For a lamp without caption labels the loop does
        // nothing and the join below gives an empty string, as the table expects.
        QStringList lines;
        for (const QString &name : expected.captionLabels) {
            auto *label = widget->findChild<QLabel *>(name);
            QVERIFY2(label, qPrintable(name));
            lines << label->text();
            QCOMPARE(label->alignment(), Qt::AlignCenter);
            QCOMPARE(
                label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
            QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::WindowText),
                QColor(0x6a, 0x68, 0x64));
            QCOMPARE(label->font().bold(), false);
            // The status form is the exception among the captions: 10 point Serif against 8 point
            // Sans Serif elsewhere.
            const bool status = panel.formName == "StatusRegisterPanel";
            QCOMPARE(label->font().family(), QString(status ? "Serif" : "Sans Serif"));
            QCOMPARE(label->font().pointSize(), status ? 10 : 8);
        }
        QCOMPARE(lines.join(' '), expected.caption);
    }
}

void TestLampPanels::allBitsLightExactlyThePanelsLamps()
{
    QFETCH(Panel, panel);
    std::unique_ptr<LampPanel> widget(panel.make());
    // One bit per lamp of this panel. The value set next has all 64 bits on, so it also has bits
    // without a lamp, and the reading must come back as this mask.
    const quint64 all = allLamps(widget.get());

    widget->setValue(~quint64(0));
    QCOMPARE(litLamps(widget.get()), all);
    // No other label of the form shows the lit picture.
    int litLabels = 0;
    // Goes over the title and captions too. The lamps were just found lit, so any further label
    // with the lit picture would push the count above the number of lamps.
    for (QLabel *label : widget->findChildren<QLabel *>())
        litLabels += label->pixmap().cacheKey() == LampPanel::onPicture()->cacheKey();
    QCOMPARE(litLabels, widget->lampList().size());

    // Done after lighting everything, so it checks that lamps go out again and not merely that
    // they start dark.
    widget->setValue(0);
    QCOMPARE(darkLamps(widget.get()), all);
    QCOMPARE(litLamps(widget.get()), quint64(0));

    // Bits above the highest lamp light nothing.
    widget->setValue(~quint64(0) << widget->lampList().size());
    // With five lamps the value was 0xFFFFFFFFFFFFFFE0, bits 5 to 63. Even the largest panel
    // shifts by only 37, below the 64 where the shift would be undefined.
    QCOMPARE(litLamps(widget.get()), quint64(0));
    QCOMPARE(darkLamps(widget.get()), all);
}

void TestLampPanels::singleBitLightsItsLamp()
{
    QFETCH(Panel, panel);
    std::unique_ptr<LampPanel> widget(panel.make());
    const quint64 all = allLamps(widget.get());
    for (int k = 0; k < widget->lampList().size(); ++k) {
        // The one is widened before the shift, because the adder goes up to bit 36 and an int
        // would be too narrow.
        const quint64 bit = quint64(1) << k;
        widget->setValue(bit);
        QCOMPARE(litLamps(widget.get()), bit);
        // The same widget serves all bits, so this also checks that the lamp lit in the previous
        // round has gone out.
        QCOMPARE(darkLamps(widget.get()), all & ~bit);
        // Ties the bit to a named lamp of the form, not just to a position in the list.
        QCOMPARE(widget->lampList()[k]->objectName(), panel.lamps[k].name);
    }
}

// The highest bit stands at the left, bit 0 at the right, and each lamp
// stands in the column of its caption.
void TestLampPanels::lampsStandUnderTheirCaptions()
{
    QFETCH(Panel, panel);
    std::unique_ptr<LampPanel> widget(panel.make());
    // A layout places its widgets when the window is shown; before that the geometries compared
    // below would mean nothing.
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));

    const QVector<QLabel *> &lamps = widget->lampList();
    for (int k = 0; k < lamps.size(); ++k) {
        const int x = lamps[k]->geometry().center().x();
        // Bit 0 has no right-hand neighbour. From bit 1 on, each lamp must lie strictly left of
        // the one before it.
        if (k > 0)
            QVERIFY2(x < lamps[k - 1]->geometry().center().x(), qPrintable(panel.lamps[k].name));
        for (const QString &name : panel.lamps[k].captionLabels) {
            auto *label = widget->findChild<QLabel *>(name);
            QVERIFY(label);
            // A cell wider than the lamp (under "знак") holds it at its left.
            QVERIFY2(label->geometry().left() <= x && x <= label->geometry().right(),
                qPrintable(QString("%1 at %2, %3 at %4")
                               .arg(panel.lamps[k].name)
                               .arg(x)
                               .arg(name)
                               .arg(label->geometry().center().x())));
            // QRect::bottom() is the last row inside the rectangle: a lamp with top 0 and height
            // 24 has bottom 23, and a caption directly below starts at 24.
            QVERIFY(label->geometry().top() >= lamps[k]->geometry().bottom());
        }
    }
}

// Row 0 of the grid: each lamp in its column, alone or in a box of its own,
// and an expanding spacer with an empty caption cell between two groups.
void TestLampPanels::lampGroupsAndSpacers()
{
    QFETCH(Panel, panel);
    std::unique_ptr<LampPanel> widget(panel.make());
    auto *grid = widget->findChild<QGridLayout *>("gridLayout");
    QVERIFY(grid);
    QCOMPARE(grid->spacing(), 0);
    // An exact count, so a surplus column at the right end fails although the loop below would not
    // visit it.
    QCOMPARE(grid->columnCount(), panel.columns.size());
    QCOMPARE(grid->rowCount(), 2);
    for (int c = 0; c < panel.columns.size(); ++c) {
        // Names the column in failure messages. For a spacer the name part is empty, which leaves
        // only the number.
        const QByteArray where = panel.columns[c].toUtf8() + " column " + QByteArray::number(c);
        QLayoutItem *item = grid->itemAtPosition(0, c);
        QVERIFY2(item, where);
        if (panel.columns[c].isEmpty()) {
            QSpacerItem *spacer = item->spacerItem();
            QVERIFY2(spacer, where);
            QCOMPARE(spacer->sizeHint(), QSize(40, 20));
            QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
            QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
            QVERIFY2(!grid->itemAtPosition(1, c), where);
            continue;
        }
        QWidget *lamp = item->widget();
        // A lamp may be wrapped in a layout that holds nothing else. With any other content the
        // pointer stays null and the next check fails.
        if (!lamp && item->layout() && item->layout()->count() == 1)
            lamp = item->layout()->itemAt(0)->widget();
        QVERIFY2(lamp, where);
        QCOMPARE(lamp->objectName(), panel.columns[c]);
    }
}

void TestLampPanels::picturesAreLoadedOnce()
{
    // A panel is built before the pictures are asked for; keep that order, as the other tests do.
    std::unique_ptr<LampPanel> first(new ControlRegisterPanel(nullptr));
    const QPixmap *on = LampPanel::onPicture();
    const QPixmap *off = LampPanel::offPicture();
    QVERIFY(on && off);
    // Pointer and key are both remembered: the pointer would show a new QPixmap object, the key a
    // picture loaded anew into the old one.
    const qint64 onKey = on->cacheKey();
    const qint64 offKey = off->cacheKey();

    QVector<LampPanel *> more;
    for (int i = 0; i < 3; ++i)
        more << new AdderRegisterPanel(nullptr) << new StatusRegisterPanel(nullptr)
             << new DebugPanel(nullptr);
    // Alternating bits, the even ones set, so each of these panels uses the lit and the dark
    // picture at once.
    for (LampPanel *panel : more)
        panel->setValue(0x5555555555555555ULL);
    QCOMPARE(LampPanel::onPicture(), on);
    QCOMPARE(LampPanel::offPicture(), off);
    QCOMPARE(on->cacheKey(), onKey);
    QCOMPARE(off->cacheKey(), offKey);
    qDeleteAll(more);

    // The pictures outlive every panel.
    first.reset();
    QCOMPARE(LampPanel::onPicture(), on);
    QVERIFY(!on->isNull());
}

void TestLampPanels::pictures_data()
{
    QTest::addColumn<bool>("lit");
    QTest::addColumn<QColor>("centre");
    // The flag chooses the picture and the colour is what its centre must be, fully opaque.
    QTest::newRow("lit") << true << QColor(0xff, 0xac, 0x54);
    QTest::newRow("dark") << false << QColor(0x78, 0x74, 0x5d);
}

// Round lamps filling the square, with transparent corners and soft edges.
void TestLampPanels::pictures()
{
    QFETCH(bool, lit);
    QFETCH(QColor, centre);
    StatusRegisterPanel panel(nullptr);
    const QPixmap *picture = lit ? LampPanel::onPicture() : LampPanel::offPicture();
    QVERIFY(picture && !picture->isNull());
    QCOMPARE(picture->size(), QSize(24, 24));
    QVERIFY(picture->hasAlphaChannel());

    // A fixed format with plain, not premultiplied, alpha, so that colours and alpha read the same
    // whatever format the pixmap uses.
    const QImage image = picture->toImage().convertToFormat(QImage::Format_ARGB32);
    // In a picture 24 pixels wide the middle falls between pixels 11 and 12, so both are checked.
    QCOMPARE(image.pixelColor(12, 12), centre);
    QCOMPARE(image.pixelColor(11, 11), centre);
    for (const QPoint corner : { QPoint(0, 0), QPoint(23, 0), QPoint(0, 23), QPoint(23, 23) })
        QCOMPARE(image.pixelColor(corner).alpha(), 0);
    // The circle reaches the middle of each side ...
    QVERIFY(image.pixelColor(12, 0).alpha() > 200);
    QVERIFY(image.pixelColor(0, 12).alpha() > 200);
    QVERIFY(image.pixelColor(23, 12).alpha() > 200);
    // ... and its rim is anti-aliased.
    int partial = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Counts pixels that are neither clear nor solid. A hard-edged circle would have none;
            // at least nine are required.
            const int alpha = image.pixelColor(x, y).alpha();
            partial += alpha > 0 && alpha < 255;
        }
    QVERIFY(partial > 8);
}

// Supplies main() with a QApplication, which widgets and pixmaps need. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLampPanels)
#include "test_lamp_panels.moc"
