// The right-hand panel as the operator uses it: switches clicked on a real
// window over a real CPU; then the form itself.
#include "auxcontrolswidget.h"
#include "blackpushbutton.h"
#include "console_support.h"
#include "switch.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <new>

using namespace ConsoleTest;

// Drives a shown AuxControlsWidget over a real CPU with mouse clicks and checks what arrives in
// the CPU fields, in the panel's signals and at the printer. QtTest runs init and cleanup around
// each test function, and again around each data row, so every case gets an empty print record, a
// new CPU and a new panel. The click tests come first; the later ones hold the form itself, its
// geometry, group ids, grid cells and focus order, against fixed tables. The tests read and write
// CPU fields under a CPUGuard.
class TestAuxControls : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds these two by name and uses them as the fixture. The other private slots run in
    // the order declared here, and a slot ending in _data supplies the rows for the function it is
    // named after.
    void init();
    void cleanup();

    void startsWithEverythingOff();
    void controlRegisterAddress_data();
    void controlRegisterAddress();
    void controlRegisterSignalFollowsTheCpu();
    void stopAddress();
    void stopAddressStopsTheRun();
    void controlSwitches_data();
    void controlSwitches();
    void phiSwitches();
    void printModeSequence();
    void printModeSwitch();
    void printAdderPrintsOneWordPerClick_data();
    void printAdderPrintsOneWordPerClick();
    void nonCheckboxMemberIsFatal();
    void signalAndSlotIndexes();

    void windowSettings();
    void groupsAndIds();
    void rowLayouts_data();
    void rowLayouts();
    void phiAndPrintBlocks_data();
    void phiAndPrintBlocks();
    void focusOrder();

private:
    // The lookup ends the program when no Switch has this object name, so a renamed switch cannot
    // go unnoticed.
    Switch *sw(const QString &name) const { return child<Switch>(aux.get(), name); }
    // A mouse click in the middle of the switch makes its group emit buttonClicked as well as
    // toggling it; setChecked would only do the latter, and slots bound to the group would not
    // run.
    void click(const QString &name) { QTest::mouseClick(sw(name), Qt::LeftButton); }

    // The order of these three members matters: the CPU is given the printer's address and the
    // panel is given the CPU's. Members are destroyed in reverse order, so a user goes before what
    // it uses.
    RecordingPrinter printer;
    std::unique_ptr<VORN::CPU> cpu;
    std::unique_ptr<AuxControlsWidget> aux;
};

// Builds from the bottom up: printer, CPU, panel. When a check fails in here, QtTest does not run
// the test function itself.
void TestAuxControls::init()
{
    // Assigning an empty printer clears both records but keeps the object at the same address,
    // which is the one handed to the new CPU.
    printer = RecordingPrinter();
    cpu = std::make_unique<VORN::CPU>(&printer);
    aux = std::make_unique<AuxControlsWidget>(cpu.get());
    aux->show();
    // Clicks need a window that is really on screen, so the test starts only after it has been
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(aux.get()));
}

// The panel was built on a raw CPU pointer, so it has to go first. Leaving this to the next init
// would replace the CPU while the old panel still pointed at it.
void TestAuxControls::cleanup()
{
    aux.reset();
    cpu.reset();
}

// A new panel and a new CPU must agree before the first click: no switch is on and the fields they
// drive are zero or false.
void TestAuxControls::startsWithEverythingOff()
{
    for (Switch *s : aux->findChildren<Switch *>())
        QVERIFY2(!s->isChecked(), qPrintable(s->objectName()));
    // The count is 12 cra switches, 11 numbered ab switches with abUse, 7 sw switches and 5 single
    // ones: blockPhiBtn, stopOnPhiBtn, printMode1, printMode2 and printModeSwitch.
    QCOMPARE(aux->findChildren<Switch *>().size(), 36);
    VORN::CPUGuard guard(cpu.get());
    QCOMPARE(unsigned(cpu->stopAddress), 0u);
    QCOMPARE(unsigned(cpu->controlSwitches), 0u);
    QVERIFY(!cpu->blockPhi && !cpu->stopOnPhi);
    QCOMPARE(cpu->printMode, 0);
    QCOMPARE(cpu->controlAddress, 0u);
}

// Switch craN stands for bit N-1 of the signalled value. The word number is that value without its
// lowest bit and without bit 11, that is (bits >> 1) & 1023, so cra12 alone gives 2048 and still
// word 0.
void TestAuxControls::controlRegisterAddress_data()
{
    QTest::addColumn<QList<int>>("switches");
    QTest::addColumn<quint64>("bits");
    QTest::addColumn<unsigned>("word");
    QTest::newRow("cra1: half bit only") << QList<int> { 1 } << quint64(1) << 0u;
    QTest::newRow("cra12: ignored bit") << QList<int> { 12 } << quint64(2048) << 0u;
    QTest::newRow("cra2: word 1") << QList<int> { 2 } << quint64(2) << 1u;
    QTest::newRow("cra1 to cra11: word 1023")
        << QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } << quint64(2047) << 1023u;
    // Clicked from the highest switch down, to show that the result does not depend on the order
    // of the clicks.
    QTest::newRow("all twelve") << QList<int> { 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 }
                                << quint64(4095) << 1023u;
    // Bits 6 and 2 give 64 + 4 = 68, octal 0104. Halved, this is 34, octal 042.
    QTest::newRow("cra7 and cra3") << QList<int> { 7, 3 } << quint64(0104) << 042u;
}

// Checks both outputs of the same clicks: the signal carries the raw switch bits, while the CPU
// receives the word number derived from them.
void TestAuxControls::controlRegisterAddress()
{
    QFETCH(QList<int>, switches);
    QFETCH(quint64, bits);
    QFETCH(unsigned, word);
    QSignalSpy changed(aux.get(), &AuxControlsWidget::controlRegisterAddressChanged);
    for (int k : switches)
        click(QString("cra%1").arg(k));
    // One signal for each click, also for clicks that leave the word number as it was. A row needs
    // at least one switch, because the last signal is read next.
    QCOMPARE(changed.count(), switches.size());
    QCOMPARE(changed.last().at(0).value<size_t>(), size_t(bits));
    VORN::CPUGuard guard(cpu.get());
    QCOMPARE(cpu->controlAddress, word);
    // Compares addresses, not contents: the control word must be the drum cell itself, so that
    // later changes to the drum show through it.
    QCOMPARE(cpu->controlWord(), &cpu->drum[word]);
}

// The lamp window re-reads the control word when told: the CPU must have
// the address by then. Switching off emits too.
void TestAuxControls::controlRegisterSignalFollowsTheCpu()
{
    QList<QPair<size_t, unsigned>> seen;
    // The lambda runs inside the emission, on the same thread, and so records what the CPU holds
    // at that very moment. It refers to a local list, which is fine because the clicks all happen
    // before this function returns.
    connect(aux.get(), &AuxControlsWidget::controlRegisterAddressChanged, this, [&](size_t v) {
        VORN::CPUGuard guard(cpu.get());
        seen.append({ v, cpu->controlAddress });
    });
    click("cra3");
    click("cra3");
    click("cra5");
    // cra3 is bit 2, so the signal says 4 and the CPU word is 2; the second click takes both back
    // to 0. cra5 is bit 4, giving 16 and 8.
    QCOMPARE(seen, (QList<QPair<size_t, unsigned>> { { 4, 2 }, { 0, 0 }, { 16, 8 } }));
}

// Switch abN is bit N-1 of the stop address and abUse is bit 11 of the same field. The field is
// checked in three steps, so that turning a switch off is covered as well as turning it on.
void TestAuxControls::stopAddress()
{
    // 01235: ab1, ab3, ab4, ab5, ab8, ab10 on.
    for (int k : { 1, 3, 4, 5, 8, 10 })
        click(QString("ab%1").arg(k));
    {
        // The inner block releases the guard before the next click, so the guard is not held by
        // the test while the panel's slots run.
        VORN::CPUGuard guard(cpu.get());
        QCOMPARE(unsigned(cpu->stopAddress), 01235u);
    }
    click("abUse");
    {
        VORN::CPUGuard guard(cpu.get());
        // abUse adds 04000 and leaves the digits set before it alone: 01235 becomes 05235.
        QCOMPARE(unsigned(cpu->stopAddress), 05235u);
    }
    click("ab4");
    click("abUse");
    VORN::CPUGuard guard(cpu.get());
    // ab4 is bit 3, octal 010, so 01235 drops to 01225, and without abUse the 04000 is gone too.
    QCOMPARE(unsigned(cpu->stopAddress), 01225u);
}

// The stop address set on the panel stops a run on a program of no-ops
// only while abUse is on.
void TestAuxControls::stopAddressStopsTheRun()
{
    {
        VORN::CPUGuard guard(cpu.get());
        // Clears the whole drum, so that every command the run meets is a no-op and the set
        // address is what ends it.
        for (VORN::Word &w : cpu->drum)
            w.bits = 0;
        cpu->commandRegister = 0;
        cpu->programCounter = 0;
        cpu->clearStop();
    }
    click("ab3"); // half address 4
    // The address is already set but abUse is off, so each of these tacts has to report that the
    // run goes on.
    for (int i = 0; i < 8; ++i)
        QVERIFY(cpu->tact());
    click("abUse");
    {
        VORN::CPUGuard guard(cpu.get());
        // The first run has moved the counter. It goes back to 0 so that the second run starts
        // ahead of half address 4.
        cpu->programCounter = 0;
    }
    int tacts = 0;
    // The bound keeps a stop that never comes from hanging the test: the tenth successful tact
    // makes 10 < 10 false and fails the check.
    while (cpu->tact())
        QVERIFY(++tacts < 10);
    VORN::CPUGuard guard(cpu.get());
    // The counter is left at the stop address itself, the 4 set by ab3, when the run ends.
    QCOMPARE(unsigned(cpu->programCounter), 4u);
}

// The ids of this group start at 1, so swN is bit N and bit 0 stays clear: sw3 gives 8, and all
// seven give 2 + 4 + ... + 128 = 254.
void TestAuxControls::controlSwitches_data()
{
    QTest::addColumn<QList<int>>("switches");
    QTest::addColumn<unsigned>("bits");
    QTest::newRow("sw3") << QList<int> { 3 } << 8u;
    QTest::newRow("sw1 to sw7") << QList<int> { 1, 2, 3, 4, 5, 6, 7 } << 254u;
    // The second click on sw1 takes its 2 away again, which leaves 128 from sw7.
    QTest::newRow("sw7 on, sw1 on and off") << QList<int> { 7, 1, 1 } << 128u;
    QTest::newRow("sw1") << QList<int> { 1 } << 2u;
}

void TestAuxControls::controlSwitches()
{
    QFETCH(QList<int>, switches);
    QFETCH(unsigned, bits);
    for (int k : switches)
        click(QString("sw%1").arg(k));
    VORN::CPUGuard guard(cpu.get());
    QCOMPARE(unsigned(cpu->controlSwitches), bits);
}

// The two switches drive separate flags: turning one on or off must leave the other as it was.
void TestAuxControls::phiSwitches()
{
    click("blockPhiBtn");
    {
        VORN::CPUGuard guard(cpu.get());
        QVERIFY(cpu->blockPhi);
        QVERIFY(!cpu->stopOnPhi);
    }
    click("stopOnPhiBtn");
    click("blockPhiBtn");
    {
        VORN::CPUGuard guard(cpu.get());
        QVERIFY(!cpu->blockPhi);
        QVERIFY(cpu->stopOnPhi);
    }
    // The key under "сброс φ" has no effect.
    QTest::mouseClick(child<BlackPushButton>(aux.get(), "pushButton_4"), Qt::LeftButton);
    VORN::CPUGuard guard(cpu.get());
    QVERIFY(!cpu->blockPhi);
    QVERIFY(cpu->stopOnPhi);
    // The status is compared as well, so a side effect of the key outside the two flags would be
    // seen.
    QCOMPARE(unsigned(cpu->status), 0u);
}

// Both switches write one field, and the last toggle decides: turning one on writes its number,
// turning either off writes 0. The switches do not release each other.
void TestAuxControls::printModeSequence()
{
    // Takes the guard only for the length of one read, so it is free again before the next click.
    const auto mode = [this] {
        VORN::CPUGuard guard(cpu.get());
        return cpu->printMode;
    };
    click("printMode1");
    QCOMPARE(mode(), 1);
    click("printMode2");
    QCOMPARE(mode(), 2);
    click("printMode1");
    // Turning printMode1 off writes 0 although printMode2 is still on; the field is not worked out
    // again from both switches.
    QCOMPARE(mode(), 0);
    QVERIFY(sw("printMode2")->isChecked());
    click("printMode2");
    QCOMPARE(mode(), 0);
    click("printMode2");
    QCOMPARE(mode(), 2);
}

// This switch only reports its state through the signal printMode(bool). The CPU field of the same
// name belongs to printMode1 and printMode2 and must stay 0.
void TestAuxControls::printModeSwitch()
{
    QSignalSpy mode(aux.get(), &AuxControlsWidget::printMode);
    click("printModeSwitch");
    click("printModeSwitch");
    QCOMPARE(mode.count(), 2);
    QCOMPARE(mode.at(0).at(0).toBool(), true);
    QCOMPARE(mode.at(1).at(0).toBool(), false);
    VORN::CPUGuard guard(cpu.get());
    QCOMPARE(cpu->printMode, 0);
}

// The adder holds ones' complement with its own sign bits, while a printed word is a sign bit and
// a magnitude, so negative values have to be converted on the way.
void TestAuxControls::printAdderPrintsOneWordPerClick_data()
{
    QTest::addColumn<quint64>("adder");
    QTest::addColumn<quint64>("word");
    const quint64 value = VORN::ModOnesComplement::valueMask;
    const quint64 signs = VORN::ModOnesComplement::signBits;
    QTest::newRow("+5") << quint64(5) << quint64(5);
    // Inverting a magnitude of 1 leaves every value bit set except the lowest, and the sign bits
    // are added. The printed word is the sign bit with magnitude 1.
    QTest::newRow("-1") << ((value & ~1ULL) | signs) << (VORN::Fraction::signBit | 1);
    // With all bits set the magnitude is 0, and the printed word keeps the sign: minus zero does
    // not turn into plus zero.
    QTest::newRow("-0") << (value | signs) << quint64(VORN::Fraction::signBit);
}

void TestAuxControls::printAdderPrintsOneWordPerClick()
{
    QFETCH(quint64, adder);
    QFETCH(quint64, word);
    {
        VORN::CPUGuard guard(cpu.get());
        cpu->adder.bits = adder;
    }
    auto *key = child<BlackPushButton>(aux.get(), "prinAdderBtn");
    QTest::mouseClick(key, Qt::LeftButton);
    // Checked before the second click, so that two words from one click and none from the other
    // cannot pass.
    QCOMPARE(printer.words.size(), size_t(1));
    QTest::mouseClick(key, Qt::LeftButton);
    QCOMPARE(printer.words, (std::vector<std::uint64_t> { word, word }));
    QVERIFY(printer.commands.empty());
    // The adder itself is only read.
    VORN::CPUGuard guard(cpu.get());
    QCOMPARE(quint64(cpu->adder.bits), adder);
}

// A member that is not a checkbox cannot be read: the panel refuses it
// instead of guessing (qBadAlloc throws; uncaught it ends the program).
void TestAuxControls::nonCheckboxMemberIsFatal()
{
    auto *group = child<QButtonGroup>(aux.get(), "controlSwitchGroup");
    QPushButton stranger;
    stranger.setCheckable(true);
    // The id 4 is also that of sw4. A button group maps buttons to ids, so a second button with
    // the same id is accepted.
    group->addButton(&stranger, 4);
    // Checking the button from code does not make the group emit buttonClicked, which is why the
    // slot is called by name below.
    stranger.setChecked(true);
    bool thrown = false;
    try {
        // A direct call runs the slot on this stack, so its exception can reach the catch below.
        QMetaObject::invokeMethod(aux.get(), "on_controlSwitchGroup_buttonClicked",
            Qt::DirectConnection, Q_ARG(QAbstractButton *, &stranger));
    } catch (const std::bad_alloc &) {
        thrown = true;
    }
    // The button is taken out before the checks, because a failing QVERIFY returns from the
    // function at once.
    group->removeButton(&stranger);
    QVERIFY(thrown);
    VORN::CPUGuard guard(cpu.get());
    // The throw has to come before anything is written to the CPU.
    QCOMPARE(unsigned(cpu->controlSwitches), 0u);
}

// Method indexes follow the order of declaration, signals ahead of slots. Moving, adding or
// removing one in the panel class shifts them and fails here.
void TestAuxControls::signalAndSlotIndexes()
{
    const QMetaObject *meta = aux->metaObject();
    // Inherited methods lie below this offset, so only the panel's own are counted and compared.
    const int offset = meta->methodOffset();
    const QList<QByteArray> expected = { "controlRegisterAddressChanged(size_t)", "printMode(bool)",
        "on_controlRegisterGroup_buttonClicked(QAbstractButton*)",
        "on_addressBlockGroup_buttonClicked(QAbstractButton*)",
        "on_controlSwitchGroup_buttonClicked(QAbstractButton*)", "on_blockPhiBtn_toggled(bool)",
        "on_stopOnPhiBtn_toggled(bool)", "on_prinAdderBtn_clicked()",
        "on_printModeSwitch_toggled(bool)", "on_printMode1_toggled(bool)",
        "on_printMode2_toggled(bool)" };
    QCOMPARE(meta->methodCount() - offset, expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(meta->method(offset + i).methodSignature(), expected[i]);
}

// Compares the window and its five containers with fixed values. The two grids without a title
// have null pointers in the table and skip the title checks.
void TestAuxControls::windowSettings()
{
    QVERIFY(aux->isWindow());
    QCOMPARE(aux->objectName(), QString("AuxControlsWidget"));
    QCOMPARE(aux->windowTitle(), QString("Правая панель"));
    QCOMPARE(aux->size(), QSize(341, 344));
    QCOMPARE(aux->font().pointSize(), 8);
    QCOMPARE(aux->palette().color(QPalette::Active, QPalette::Window), QColor("#a0a0a0"));
    QCOMPARE(aux->palette().color(QPalette::Disabled, QPalette::WindowText), QColor("#6a6864"));
    const struct
    {
        const char *name;
        QRect geometry;
        const char *title, *titleText;
    } containers[]
        = { { "verticalLayoutWidget_4", { 10, 10, 321, 62 }, "label_41", "ОСТАНОВКА ПО АДРЕСУ" },
              { "gridLayoutWidget", { 50, 80, 251, 48 }, nullptr, nullptr },
              { "gridLayoutWidget_2", { 40, 130, 271, 76 }, nullptr, nullptr },
              { "verticalLayoutWidget_5", { 10, 210, 321, 62 }, "label_42", "ПЕРЕДАЧА УПРАВЛЕНИЯ" },
              { "verticalLayoutWidget_3", { 10, 280, 321, 62 }, "label_40",
                  "АДРЕС КОНТРОЛЬНОГО РЕГИСТРА" } };
    // The containers have absolute positions, so a larger window must not move or stretch them.
    // Pending events are handled first, to let a layout that would do so take effect.
    aux->resize(800, 700);
    QCoreApplication::processEvents();
    for (const auto &c : containers) {
        auto *container = child<QWidget>(aux.get(), c.name);
        QCOMPARE(container->geometry(), c.geometry);
        QCOMPARE(container->layout()->spacing(), 0);
        QCOMPARE(container->layout()->contentsMargins(), QMargins());
        if (c.title) {
            auto *title = child<QLabel>(aux.get(), c.title);
            QCOMPARE(title->text(), QString(c.titleText));
            QVERIFY(title->font().bold());
            QCOMPARE(container->layout()->itemAt(0)->widget(), title);
        }
    }
}

// The ids are what turns a switch into a bit, so they are checked one by one: cra1 and ab1 have id
// 0, but sw1 has id 1.
void TestAuxControls::groupsAndIds()
{
    const struct
    {
        const char *group;
        const char *prefix;
        int count, firstId;
    } rows[] = { { "controlRegisterGroup", "cra", 12, 0 }, { "addressBlockGroup", "ab", 11, 0 },
        { "controlSwitchGroup", "sw", 7, 1 } };
    for (const auto &row : rows) {
        auto *group = child<QButtonGroup>(aux.get(), row.group);
        QVERIFY(!group->exclusive());
        QCOMPARE(group->parent(), aux.get());
        for (int k = 1; k <= row.count; ++k) {
            Switch *s = sw(QString("%1%2").arg(row.prefix).arg(k));
            QCOMPARE(s->group(), group);
            QCOMPARE(group->id(s), row.firstId + k - 1);
        }
        // The address group has one button more than its numbered switches, abUse, whose id 11
        // follows the 10 of ab11.
        QCOMPARE(group->buttons().size(), row.count + (row.prefix == QString("ab") ? 1 : 0));
    }
    QCOMPARE(child<QButtonGroup>(aux.get(), "addressBlockGroup")->id(sw("abUse")), 11);
    for (Switch *s : aux->findChildren<Switch *>()) {
        QCOMPARE(s->minimumSize(), QSize(24, 24));
        QCOMPARE(s->maximumSize(), QSize(24, 24));
        QVERIFY(s->text().isEmpty());
    }
    for (BlackPushButton *b : aux->findChildren<BlackPushButton *>()) {
        QCOMPARE(b->size(), QSize(18, 18));
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(b->text(), QString("PushButton"));
    }
}

// Each list has one entry for every grid column, so the position in the list is the column number.
// Captions stay empty under spacers, under unused columns and under abUse.
void TestAuxControls::rowLayouts_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("columns"); // "-" a spacer, "" nothing
    QTest::addColumn<QStringList>("captions"); // label under the switch of the same column
    QTest::newRow("stop address") << "gridLayout_2"
                                  << QStringList { "abUse", "-", "ab11", "ab10", "-", "ab9", "ab8",
                                         "ab7", "-", "ab6", "ab5", "ab4", "-", "ab3", "ab2", "ab1" }
                                  << QStringList { "", "", "label_23", "label_22", "", "label_21",
                                         "label_20", "label_19", "", "label_18", "label_17",
                                         "label_16", "", "label_15", "label_14", "label_13" };
    QTest::newRow("control switches")
        << "gridLayout_3" << QStringList { "sw1", "sw2", "sw3", "sw4", "sw5", "sw6", "sw7" }
        << QStringList { "label_36", "label_35", "label_34", "label_33", "label_32", "label_31",
               "label_30" };
    QTest::newRow("control-register address")
        << "gridLayout"
        << QStringList { "cra12", "cra11", "cra10", "-", "cra9", "", "cra8", "cra7", "-", "cra6",
               "", "cra5", "cra4", "-", "cra3", "", "cra2", "cra1" }
        << QStringList { "label_12", "label_11", "label_10", "", "label_9", "", "label_8",
               "label_7", "", "label_6", "", "label_5", "label_4", "", "label_3", "", "label_2",
               "label" };
}

void TestAuxControls::rowLayouts()
{
    QFETCH(QString, grid);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, captions);
    auto *layout = child<QGridLayout>(aux.get(), grid);
    QCOMPARE(layout->spacing(), 0);
    QCOMPARE(layout->columnCount(), columns.size());
    QCOMPARE(layout->rowCount(), 2);
    // Every switch, spacer and caption of the row is there, and nothing else.
    QCOMPARE(layout->count(),
        int(columns.size() - columns.count(QString()) + captions.size()
            - captions.count(QString())));
    for (int i = 0; i < layout->count(); ++i) {
        int row, column, rs, cs;
        layout->getItemPosition(i, &row, &column, &rs, &cs);
        QLayoutItem *item = layout->itemAt(i);
        if (row == 0) {
            const QString expected = columns.at(column);
            if (expected == "-") {
                QSpacerItem *spacer = item->spacerItem();
                QVERIFY(spacer);
                QCOMPARE(spacer->sizeHint(), QSize(40, 20));
                QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
                QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
            } else {
                // An empty entry means that nothing may stand in this column, so an item found
                // there is a failure.
                QVERIFY2(!expected.isEmpty(), qPrintable(QString("column %1").arg(column)));
                QCOMPARE(item->widget()->objectName(), expected);
            }
        } else {
            QCOMPARE(row, 1);
            auto *label = qobject_cast<QLabel *>(item->widget());
            QVERIFY(label);
            QCOMPARE(label->objectName(), captions.at(column));
            // The caption is the number of the switch above it.
            const QString switchName = columns.at(column);
            // Cuts the name at its first digit: "cra12" gives "12".
            QCOMPARE(label->text(), switchName.mid(switchName.indexOf(QRegularExpression("\\d"))));
            QCOMPARE(label->alignment(), Qt::AlignCenter);
        }
    }
}

// The text column counts for labels only; the rows for keys and switches leave it empty.
void TestAuxControls::phiAndPrintBlocks_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("columnSpan");
    QTest::addColumn<QString>("text"); // labels only
    const char *phi = "gridLayout_4", *print = "gridLayout_5";
    QTest::newRow("label_25") << phi << "label_25" << 0 << 0 << 1 << "блоблокировка";
    QTest::newRow("label_37") << phi << "label_37" << 0 << 1 << 1 << "φ";
    QTest::newRow("label_27") << phi << "label_27" << 0 << 2 << 1 << "сброс";
    QTest::newRow("label_39") << phi << "label_39" << 0 << 3 << 1 << "φ";
    QTest::newRow("label_26") << phi << "label_26" << 0 << 4 << 1 << "остановка по";
    QTest::newRow("label_38") << phi << "label_38" << 0 << 5 << 1 << "φ";
    QTest::newRow("blockPhiBtn") << phi << "blockPhiBtn" << 1 << 0 << 2 << "";
    QTest::newRow("pushButton_4") << phi << "pushButton_4" << 1 << 2 << 2 << "";
    QTest::newRow("stopOnPhiBtn") << phi << "stopOnPhiBtn" << 1 << 4 << 2 << "";
    QTest::newRow("label_48") << print << "label_48" << 0 << 4 << 1 << "печать";
    QTest::newRow("label_29") << print << "label_29" << 1 << 0 << 2 << "печать  программы";
    QTest::newRow("label_44") << print << "label_44" << 1 << 3 << 1 << "печать";
    QTest::newRow("label_50") << print << "label_50" << 1 << 4 << 1 << "содержимого";
    QTest::newRow("label_45") << print << "label_45" << 2 << 3 << 1 << "восьмеричная";
    QTest::newRow("label_49") << print << "label_49" << 2 << 4 << 1 << "сумматора";
    QTest::newRow("printMode1") << print << "printMode1" << 3 << 0 << 1 << "";
    QTest::newRow("printMode2") << print << "printMode2" << 3 << 1 << 1 << "";
    QTest::newRow("printModeSwitch") << print << "printModeSwitch" << 3 << 3 << 1 << "";
    QTest::newRow("prinAdderBtn") << print << "prinAdderBtn" << 3 << 4 << 1 << "";
    QTest::newRow("label_43") << print << "label_43" << 4 << 0 << 1 << "I режим";
    QTest::newRow("label_47") << print << "label_47" << 4 << 1 << 1 << "II режим";
    QTest::newRow("label_46") << print << "label_46" << 4 << 3 << 1 << "десятичная";
}

// A label is a grid item itself, while a key or switch is wrapped in a layout, so the position is
// taken from whichever grid item holds the widget.
void TestAuxControls::phiAndPrintBlocks()
{
    QFETCH(QString, grid);
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, columnSpan);
    QFETCH(QString, text);
    auto *layout = child<QGridLayout>(aux.get(), grid);
    auto *widget = child<QWidget>(aux.get(), name);
    QLayoutItem *item = gridItemHolding(layout, widget);
    QVERIFY(item);
    const Cell cell = cellOf(layout, item);
    QCOMPARE(cell.row, row);
    QCOMPARE(cell.column, column);
    QCOMPARE(cell.columnSpan, columnSpan);
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        if (text == "φ") {
            QCOMPARE(label->font().family(), QString("Serif"));
            QCOMPARE(label->font().pointSize(), 10);
        } else {
            QCOMPARE(label->font().pointSize(), 8);
        }
    } else {
        // Alone in a horizontal layout of its own.
        QVERIFY(qobject_cast<QHBoxLayout *>(item->layout()));
        QCOMPARE(item->layout()->count(), 1);
        QCOMPARE(item->layout()->spacing(), 0);
    }
}

// The chain holds 38 names: the 36 switches and the two black keys. It does not follow the visual
// order, so it is compared as a fixed list.
void TestAuxControls::focusOrder()
{
    QStringList expected = { "cra10", "cra12", "cra2", "cra11", "cra7", "cra4", "cra8", "cra5",
        "cra9", "cra6", "cra1", "cra3", "ab10", "ab6", "abUse", "ab4", "ab9", "ab7", "ab2", "ab1",
        "ab11", "ab8", "ab5", "ab3", "sw1", "sw5", "sw2", "sw6", "sw4", "sw3", "sw7", "blockPhiBtn",
        "stopOnPhiBtn", "pushButton_4", "printModeSwitch", "printMode1", "printMode2",
        "prinAdderBtn" };
    QCOMPARE(focusChain<QAbstractButton>(aux.get()), expected);
}

// Supplies main with an application object. The .moc file is included after the class because a
// Q_OBJECT class defined in a source file needs its generated code there.
QTEST_MAIN(TestAuxControls)
#include "test_aux_controls.moc"
