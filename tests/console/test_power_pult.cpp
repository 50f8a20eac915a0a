// The power panel: a form of six keys that drive nothing.
#include "blackbutton.h"
#include "console_support.h"
#include "powerpultwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace ConsoleTest;

// Builds the power panel without any CPU and compares its window, nested layouts, labels and keys
// with fixed values, then clicks its keys beside an unconnected CPU to show that nothing happens.
// No fixture is shared: each test function, and each data row, makes its own panel. Widgets are
// looked up by object name and type, and a missing one ends the program instead of failing a
// single check.
class TestPowerPult : public QObject
{
    Q_OBJECT

private slots:
    void buildsOnItsOwn();
    void columns_data();
    void columns();
    void keysChangeNothing();
};

// Walks the layout tree from the top down by position, so a widget that exists but hangs in the
// wrong place is caught too.
void TestPowerPult::buildsOnItsOwn()
{
    PowerPultWidget panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(panel.isWindow());
    QCOMPARE(panel.objectName(), QString("PowerPultWidget"));
    QCOMPARE(panel.windowTitle(), QString("PowerPultWidget"));
    QCOMPARE(panel.size(), QSize(337, 281));
    QCOMPARE(panel.layout(), child<QVBoxLayout>(&panel, "verticalLayout_4"));
    auto *title = child<QLabel>(&panel, "label_13");
    // verticalLayout_4 > verticalLayout_7 > title, empty row, the three columns.
    QCOMPARE(panel.layout()->count(), 1);
    auto *body = child<QVBoxLayout>(&panel, "verticalLayout_7");
    QCOMPARE(panel.layout()->itemAt(0)->layout(), body);
    QCOMPARE(body->count(), 3);
    QCOMPARE(body->itemAt(0)->widget(), title);
    QCOMPARE(body->itemAt(1)->layout(), child<QHBoxLayout>(&panel, "horizontalLayout_8"));
    // The row under the title holds no items, but it counts as one of the three parts of the body.
    QCOMPARE(body->itemAt(1)->layout()->count(), 0);
    auto *columns = child<QHBoxLayout>(&panel, "horizontalLayout_7");
    QCOMPARE(body->itemAt(2)->layout(), columns);
    QCOMPARE(columns->count(), 3);
    // The first column has no number in its name and the others start at 2: verticalLayout,
    // verticalLayout_2, verticalLayout_3.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(columns->itemAt(i)->layout()->objectName(),
            i == 0 ? QString("verticalLayout") : QString("verticalLayout_%1").arg(i + 1));
    QCOMPARE(title->text(), QString("КОНТРОЛЬ НАПРЯЖЕНИЙ"));
    QVERIFY(title->font().bold());
    QCOMPARE(title->alignment(), Qt::AlignCenter);
    // Compared with a label made on the spot, so the title must have kept the default policy,
    // whatever it is.
    QCOMPARE(title->sizePolicy(), QLabel().sizePolicy());
    QCOMPARE(panel.findChildren<BlackButton *>().size(), 6);
    // Tab moves down each column, from the on key to the off key, before it goes to the next
    // column.
    QCOMPARE(focusChain<BlackButton>(&panel),
        QStringList({ "masterOn", "masterOff", "shiftOn", "shiftOff", "anodeOn", "anodeOff" }));
    // No signals or slots of its own: nothing can be connected to it.
    QCOMPARE(panel.metaObject()->methodCount(), panel.metaObject()->methodOffset());
}

// The labels are listed from top to bottom: the caption for on, the name of the supply and the
// caption for off. The keys stand between them and are named separately.
void TestPowerPult::columns_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");
    QTest::newRow("mains") << "verticalLayout" << QStringList { "label_2", "label", "label_3" }
                           << "СЕТЬ"
                           << "masterOn"
                           << "masterOff";
    QTest::newRow("filament") << "verticalLayout_2"
                              << QStringList { "label_4", "label_5", "label_6" } << "НАКАЛ-СМЕЩЕНИЕ"
                              << "shiftOn"
                              << "shiftOff";
    QTest::newRow("anode") << "verticalLayout_3" << QStringList { "label_7", "label_8", "label_9" }
                           << "АНОД"
                           << "anodeOn"
                           << "anodeOff";
}

// A column has five items: label, on key, label, off key, label. The keys at positions 1 and 3 sit
// in layouts of their own, so they are reached one level deeper than the labels.
void TestPowerPult::columns()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, labels);
    QFETCH(QString, name);
    QFETCH(QString, on);
    QFETCH(QString, off);
    PowerPultWidget panel;
    auto *column = child<QVBoxLayout>(&panel, layout);
    QCOMPARE(column->count(), 5);
    QCOMPARE(column->itemAt(0)->widget(), child<QLabel>(&panel, labels[0]));
    QCOMPARE(column->itemAt(1)->layout()->itemAt(0)->widget(), child<BlackButton>(&panel, on));
    QCOMPARE(column->itemAt(2)->widget(), child<QLabel>(&panel, labels[1]));
    QCOMPARE(column->itemAt(3)->layout()->itemAt(0)->widget(), child<BlackButton>(&panel, off));
    QCOMPARE(column->itemAt(4)->widget(), child<QLabel>(&panel, labels[2]));
    QCOMPARE(child<QLabel>(&panel, labels[0])->text(), QString("включено"));
    QCOMPARE(child<QLabel>(&panel, labels[1])->text(), name);
    QVERIFY(child<QLabel>(&panel, labels[1])->font().bold());
    QCOMPARE(child<QLabel>(&panel, labels[2])->text(), QString("выключено"));
    for (const QString &label : labels) {
        QCOMPARE(child<QLabel>(&panel, label)->alignment(), Qt::AlignCenter);
        // Label policies differ from that of the title: the height is a minimum that may grow,
        // while the width is merely preferred.
        QCOMPARE(
            child<QLabel>(&panel, label)->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(child<QLabel>(&panel, label)->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    }
    for (const QString &key : { on, off }) {
        auto *button = child<BlackButton>(&panel, key);
        // Equal minimum and maximum sizes pin the key at 22 by 22, whatever space the column gives
        // it.
        QCOMPARE(button->minimumSize(), QSize(22, 22));
        QCOMPARE(button->maximumSize(), QSize(22, 22));
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(button->text().isEmpty());
    }
}

// The panel is never given this CPU, so a change in it could only come through state shared behind
// the scenes. The values are taken before the panel exists, which covers its construction as well
// as the clicks.
void TestPowerPult::keysChangeNothing()
{
    RecordingPrinter printer;
    auto cpu = std::make_unique<VORN::CPU>(&printer);
    const int voltageState = cpu->voltageState;
    // make_tuple copies the values. A tuple of references would follow the CPU and compare it with
    // itself at the end.
    const auto registers = std::make_tuple(cpu->adder.bits, cpu->commandRegister,
        cpu->arithmUnitRegister.bits, cpu->status, cpu->modes);
    PowerPultWidget panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    for (BlackButton *key : panel.findChildren<BlackButton *>()) {
        QTest::mouseClick(key, Qt::LeftButton);
        // The keys must not latch either: after its click each one is up again.
        QVERIFY(!key->isChecked());
    }
    // A key named for switching power off must not close or hide the panel.
    QVERIFY(panel.isVisible());
    QCOMPARE(cpu->voltageState, voltageState);
    QVERIFY(registers
        == std::make_tuple(cpu->adder.bits, cpu->commandRegister, cpu->arithmUnitRegister.bits,
            cpu->status, cpu->modes));
    QVERIFY(printer.words.empty() && printer.commands.empty());
}

QTEST_MAIN(TestPowerPult)
#include "test_power_pult.moc"
