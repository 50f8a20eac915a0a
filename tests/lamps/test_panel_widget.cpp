// The lamp window over a real CPU: which rows show what, and when.
#include "lampreading.h"
#include "panelwidget.h"
#include "vorn_cpu.h"

#include <QtTest>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using Setup = std::function<void(VORN::CPU &)>;
// Makes the function type usable as a table column, so each row can carry its own change to the
// CPU.
Q_DECLARE_METATYPE(Setup)

namespace {

// Object names of the rows that CPU fields are expected to reach. The stop reason and debug rows
// are left out because their lamps are expected to stay dark.
const char *const fedRows[] = { "controlRegisterPanel", "adderRegisterPanel", "programCounterPanel",
    "arithmUnitRegisterPanel", "commandRegisterPanel", "commandDecoderPanel", "statusRegisterPanel",
    "modesPanel" };

} // namespace

// The tests share a pattern: change CPU fields inside a CPUGuard block, let the block end, refresh
// the window through one of its slots, then read the lamps back as a bit mask. Window calls stay
// outside the guarded blocks, because a refresh takes the CPU lock itself.
class TestPanelWidget : public QObject
{
    Q_OBJECT

private:
    // The windows are given this pointer, so the CPU has to outlive them. They are locals of the
    // test functions and are gone before cleanup() runs.
    std::unique_ptr<VORN::CPU> cpu;

    // The panels are children of mainFrame, not of the window; findChild searches the whole tree
    // and so reaches them by object name.
    LampPanel *row(PanelWidget &window, const char *name)
    {
        auto *panel = window.findChild<LampPanel *>(name);
        Q_ASSERT(panel);
        return panel;
    }

    // The lit lamps of a row; fails unless every lamp shows one of the two
    // shared pictures.
    quint64 shown(PanelWidget &window, const char *name)
    {
        LampPanel *panel = row(window, name);
        // Lit and dark together must cover all lamps. A blank lamp, or one with some other
        // picture, would be in neither mask and would otherwise pass for a lamp that is out.
        if ((litLamps(panel) | darkLamps(panel)) != allLamps(panel)) {
            // QVERIFY ends with a bare return and cannot stand in a function that returns a value,
            // so the failure is recorded by hand.
            QTest::qFail(qPrintable(QString("%1 has a lamp with neither picture").arg(name)),
                __FILE__, __LINE__);
            // No row has 64 lamps, so this result cannot equal an expected value and the caller's
            // comparison fails too.
            return ~quint64(0);
        }
        return litLamps(panel);
    }

    QMap<QString, quint64> allRows(PanelWidget &window)
    {
        // A snapshot keyed by row name, so that two moments can be compared row by row.
        QMap<QString, quint64> rows;
        for (const char *name : fedRows)
            rows[name] = shown(window, name);
        return rows;
    }

private slots:
    // Qt Test calls this before every test function and every table row, so no CPU state carries
    // over from one to the next.
    void init() { cpu.reset(new VORN::CPU(nullptr)); }
    void cleanup() { cpu.reset(); }

    void window();
    void geometry_data();
    void geometry();
    void slotsInOrder();
    void showsThePowerOnStateAtOnce();
    void rowShowsItsField_data();
    void rowShowsItsField();
    void resetDarkensTheRowsAndLightsStop();
    void newControlAddressRelightsOnlyTheControlRow();
    void stopReasonAndDebugLampsNeverLight();
    void refreshesWhileTheRunThreadTacts();
};

void TestPanelWidget::window()
{
    PanelWidget window(cpu.get());
    QVERIFY(window.isWindow());
    QVERIFY(!window.parent());
    // Building the window must not show it; that is left to the caller.
    QVERIFY(!window.isVisible());
    QCOMPARE(window.objectName(), QString("PanelWidget"));
    QCOMPARE(window.windowTitle(), QString("PanelWidget"));
    QCOMPARE(window.size(), QSize(1102, 409));
    // No layout manages the window, so the children stay where the form puts them and geometry()
    // can compare exact rectangles without showing it.
    QVERIFY(!window.layout());
    QCOMPARE(window.palette().color(QPalette::Active, QPalette::Window), QColor(0xc7, 0xc4, 0xbd));
    QCOMPARE(window.palette().color(QPalette::Disabled, QPalette::Text), QColor(0x70, 0x6e, 0x6a));
    QVERIFY(window.styleSheet().contains("border-radius: 20px;"));
    QVERIFY(window.styleSheet().startsWith("QFrame#mainFrame {\n\tborder: 1px solid #303030;"));

    auto *frame = window.findChild<QFrame *>("mainFrame");
    QVERIFY(frame);
    QCOMPARE(frame->parent(), &window);
    QCOMPARE(frame->geometry(), QRect(10, 10, 1081, 391));
    QCOMPARE(
        frame->palette().color(QPalette::Inactive, QPalette::Window), QColor(0x70, 0x70, 0x70));
    QCOMPARE(frame->font().styleStrategy(), QFont::PreferAntialias);
    QCOMPARE(frame->frameShape(), QFrame::StyledPanel);
    QCOMPARE(frame->frameShadow(), QFrame::Sunken);
}

// One row per child of the frame. The rectangles are relative to mainFrame, which itself starts at
// (10, 10) in the window.
void TestPanelWidget::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("control") << "controlRegisterPanel"
                             << "ControlRegisterPanel" << QRect(40, 150, 1021, 51);
    QTest::newRow("adder") << "adderRegisterPanel"
                           << "AdderRegisterPanel" << QRect(30, 10, 1031, 51);
    QTest::newRow("pc") << "programCounterPanel"
                        << "PCWidget" << QRect(170, 220, 311, 61);
    QTest::newRow("au") << "arithmUnitRegisterPanel"
                        << "ArithmUnitRegisterPanel" << QRect(50, 80, 1011, 51);
    QTest::newRow("command") << "commandRegisterPanel"
                             << "CommandRegisterPanel" << QRect(590, 220, 471, 61);
    QTest::newRow("decoder") << "commandDecoderPanel"
                             << "CommandDecoderWidget" << QRect(20, 220, 141, 61);
    QTest::newRow("status") << "statusRegisterPanel"
                            << "StatusRegisterPanel" << QRect(500, 210, 71, 51);
    QTest::newRow("clock") << "clock"
                           << "AnalogClock" << QRect(480, 260, 121, 121);
    QTest::newRow("modes") << "modesPanel"
                           << "ModesPanel" << QRect(0, 300, 481, 81);
    QTest::newRow("stop reasons") << "stopReasonsPanel"
                                  << "StopReasonsPanel" << QRect(600, 300, 211, 71);
    QTest::newRow("debug") << "debugPanel"
                           << "DebugPanel" << QRect(810, 300, 251, 81);
}

void TestPanelWidget::geometry()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, rect);
    PanelWidget window(cpu.get());
    // Looked up as a plain QWidget so that the same test serves the clock and the lamp rows.
    auto *child = window.findChild<QWidget *>(name);
    QVERIFY(child);
    // The lookup above accepts any widget of that name; the meta-object tells which class was
    // really created.
    QCOMPARE(QString(child->metaObject()->className()), className);
    QCOMPARE(child->parent()->objectName(), QString("mainFrame"));
    QCOMPARE(child->geometry(), rect);
    // The clock has limits of its own, and its 121 by 121 rectangle lies between them. The lamp
    // rows share a minimum height of 40 instead.
    if (className == "AnalogClock") {
        QCOMPARE(child->minimumSize(), QSize(64, 64));
        QCOMPARE(child->maximumSize(), QSize(130, 130));
    } else {
        QCOMPARE(child->minimumSize(), QSize(0, 40));
    }
}

void TestPanelWidget::slotsInOrder()
{
    // methodOffset() is the index of the first method PanelWidget adds to those it inherits. moc
    // lists signals ahead of slots, so a new signal would move both slots and fail this test, as
    // would swapping their declarations.
    const QMetaObject &meta = PanelWidget::staticMetaObject;
    QCOMPARE(meta.method(meta.methodOffset()).methodSignature(), QByteArray("updateRegisters()"));
    QCOMPARE(meta.method(meta.methodOffset() + 1).methodSignature(),
        QByteArray("controlRegisterUpdated()"));
}

void TestPanelWidget::showsThePowerOnStateAtOnce()
{
    // The fields are copied before the window exists, and no refresh is called afterwards, so the
    // constructor alone has to bring the values to the lamps.
    quint64 adder, au, pc, command;
    {
        VORN::CPUGuard guard(cpu.get());
        adder = cpu->adder.bits;
        au = cpu->arithmUnitRegister.bits;
        pc = cpu->programCounter;
        command = cpu->commandRegister;
    }
    PanelWidget window(cpu.get());
    // The mask is 37 ones, one for each adder lamp; higher bits of the field have no lamp to show
    // them.
    QCOMPARE(shown(window, "adderRegisterPanel"), adder & 0x1FFFFFFFFFULL);
    QCOMPARE(shown(window, "arithmUnitRegisterPanel"), au & VORN::wordMask);
    QCOMPARE(shown(window, "programCounterPanel"), pc);
    QCOMPARE(shown(window, "commandRegisterPanel"), command & VORN::halfWordMask);
    QCOMPARE(shown(window, "commandDecoderPanel"), quint64(0));
    QCOMPARE(shown(window, "controlRegisterPanel"), quint64(0));
    QCOMPARE(shown(window, "statusRegisterPanel"), quint64(0));
    // A fresh CPU lights no mode at all, unlike one that has been reset, where the stop lamp is
    // on.
    QCOMPARE(shown(window, "modesPanel"), quint64(0));
}

void TestPanelWidget::rowShowsItsField_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("row");
    QTest::addColumn<quint64>("expected");

    // Captured by value below, because the lambdas run in rowShowsItsField() after this function
    // has returned.
    const quint64 ones = ~quint64(0);
    QTest::newRow("control word, stray bits 36-63")
        << Setup([=](VORN::CPU &c) { c.drum[c.controlAddress].bits = ones; })
        << "controlRegisterPanel" << quint64(VORN::wordMask);
    // setControlAddress() takes the word number shifted up by one bit: 1400 selects drum word 700.
    // Bits 60 to 63 of the stored word lie above the 36 lamps and must not appear, which leaves
    // bits 0 to 3 and 35.
    QTest::newRow("control word at address 700") << Setup([](VORN::CPU &c) {
        c.setControlAddress(700 << 1);
        c.drum[700].bits = 0xF00000000000000FULL | (1ULL << 35);
    }) << "controlRegisterPanel" << quint64(0xFULL | (1ULL << 35));
    // The digits name bits 36 and 35 in that order: here 35 is set and 36 is clear.
    QTest::newRow("adder overflow 01")
        << Setup([](VORN::CPU &c) { c.adder.bits = (1ULL << 35) | 0x12345; })
        << "adderRegisterPanel" << quint64((1ULL << 35) | 0x12345);
    // Bit 37 is set as well, but the row ends at bit 36, so it is missing from the expected value.
    QTest::newRow("adder overflow 10, carry bit")
        << Setup([](VORN::CPU &c) { c.adder.bits = (1ULL << 37) | (1ULL << 36) | 0x7; })
        << "adderRegisterPanel" << quint64((1ULL << 36) | 0x7);
    QTest::newRow("adder negative, stray bits") << Setup([=](VORN::CPU &c) { c.adder.bits = ones; })
                                                << "adderRegisterPanel" << quint64(0x1FFFFFFFFFULL);
    QTest::newRow("arithmetic unit register, stray bits 36-63")
        << Setup([=](VORN::CPU &c) { c.arithmUnitRegister.bits = ones; })
        << "arithmUnitRegisterPanel" << quint64(VORN::wordMask);
    // 2047 is eleven ones, so the whole row lights.
    QTest::newRow("program counter") << Setup([](VORN::CPU &c) { c.programCounter = 2047; })
                                     << "programCounterPanel" << quint64(2047);
    QTest::newRow("command register, stray bits")
        << Setup([=](VORN::CPU &c) { c.commandRegister = ones; }) << "commandRegisterPanel"
        << quint64(VORN::halfWordMask);
    QTest::newRow("command register sign")
        << Setup([](VORN::CPU &c) { c.commandRegister = VORN::commandSignBit; })
        << "commandRegisterPanel" << quint64(VORN::commandSignBit);
    // Octal 21 is 17, binary 10001: only the two outer lamps light.
    QTest::newRow("operation code") << Setup([](VORN::CPU &c) { c.operationCode = 021; })
                                    << "commandDecoderPanel" << quint64(021);
    QTest::newRow("omega") << Setup([](VORN::CPU &c) {
        c.status = 1;
        c.modes = 1;
    }) << "statusRegisterPanel"
                           << quint64(1);
    // The row has two lamps, so of the eight status bits only the lowest two may show.
    QTest::newRow("phi and omega, other status bits") << Setup([](VORN::CPU &c) {
        c.status = 0xFF;
        c.modes = 0xFF;
    }) << "statusRegisterPanel" << quint64(3);
    QTest::newRow("all modes") << Setup([](VORN::CPU &c) { c.modes = 0xFF; }) << "modesPanel"
                               << quint64(0xFF);
}

void TestPanelWidget::rowShowsItsField()
{
    QFETCH(Setup, setup);
    QFETCH(QString, row);
    QFETCH(quint64, expected);
    // Built before the setup runs, so the new value can reach the lamps only through
    // updateRegisters().
    PanelWidget window(cpu.get());
    {
        VORN::CPUGuard guard(cpu.get());
        setup(*cpu);
    }
    window.updateRegisters();
    // The fetched string hides the member function row() in this scope; shown() still uses the
    // member.
    QCOMPARE(shown(window, qPrintable(row)), expected);
}

void TestPanelWidget::resetDarkensTheRowsAndLightsStop()
{
    {
        VORN::CPUGuard guard(cpu.get());
        cpu->operationCode = 5;
        cpu->status = 3;
        // Octal, and placed in word 0, where the control row is expected to look after the reset
        // as no test step moves the control address.
        cpu->drum[0].bits = 0123;
    }
    PanelWidget window(cpu.get());
    // Shows that the lamps were lit beforehand; otherwise finding them dark after the reset would
    // prove little.
    QCOMPARE(shown(window, "statusRegisterPanel"), quint64(3));
    {
        VORN::CPUGuard guard(cpu.get());
        cpu->reset();
    }
    window.updateRegisters();
    for (const char *name :
        { "adderRegisterPanel", "arithmUnitRegisterPanel", "programCounterPanel",
            "commandDecoderPanel", "commandRegisterPanel", "statusRegisterPanel" })
        QVERIFY2(shown(window, name) == 0, name);
    // After a reset the modes row is not dark: bit 0 stays on, and the next check confirms that
    // this is the stop lamp.
    QCOMPARE(shown(window, "modesPanel"), quint64(1));
    QCOMPARE(row(window, "modesPanel")->lampList()[0]->objectName(), QString("lampStop"));
    // Reset leaves the drum alone.
    QCOMPARE(shown(window, "controlRegisterPanel"), quint64(0123));
}

void TestPanelWidget::newControlAddressRelightsOnlyTheControlRow()
{
    PanelWidget window(cpu.get());
    // Taken before the CPU changes, as the state the other seven rows must keep.
    const QMap<QString, quint64> before = allRows(window);
    {
        VORN::CPUGuard guard(cpu.get());
        cpu->drum[5].bits = 0777000777000ULL;
        // Flipping the bits, here and in the next lines, makes the field differ from what is shown
        // whatever its power-on value, so an unwanted refresh of the row is noticed.
        cpu->adder.bits ^= 0x1FFFFFFFFFULL;
        cpu->arithmUnitRegister.bits ^= VORN::wordMask;
        cpu->programCounter = ~cpu->programCounter;
        cpu->commandRegister ^= VORN::halfWordMask;
        cpu->operationCode = 31;
        cpu->status = 3;
        cpu->modes = 1;
        cpu->setControlAddress(5 << 1);
    }
    window.controlRegisterUpdated();
    const QMap<QString, quint64> after = allRows(window);
    // Twelve octal digits are 36 bits: bits 9 to 17 and 27 to 35 are lit, the rest dark.
    QCOMPARE(after["controlRegisterPanel"], quint64(0777000777000ULL));
    for (const char *name : fedRows)
        if (QString(name) != "controlRegisterPanel")
            QVERIFY2(after[name] == before[name], name);

    // The next full refresh catches up with the rest.
    window.updateRegisters();
    QCOMPARE(shown(window, "commandDecoderPanel"), quint64(31));
    QCOMPARE(shown(window, "modesPanel"), quint64(1));
}

void TestPanelWidget::stopReasonAndDebugLampsNeverLight()
{
    PanelWidget window(cpu.get());
    {
        VORN::CPUGuard guard(cpu.get());
        cpu->adder.bits = ~0ULL;
        cpu->arithmUnitRegister.bits = ~0ULL;
        cpu->commandRegister = ~0ULL;
        cpu->status = 0xFF;
        cpu->modes = 0xFF;
        cpu->blockPhi = true;
        cpu->stopOnPhi = true;
        // Fills the whole drum, so the control row reads ones whatever the control address is.
        for (VORN::Word &word : cpu->drum)
            word.bits = ~0ULL;
    }
    window.updateRegisters();
    window.controlRegisterUpdated();
    {
        VORN::CPUGuard guard(cpu.get());
        // The lamps are read after a reset that followed the all-ones state, and a reset does
        // light a lamp in the modes row.
        cpu->reset();
    }
    window.updateRegisters();
    for (const char *name : { "stopReasonsPanel", "debugPanel" }) {
        LampPanel *panel = row(window, name);
        for (QLabel *lamp : panel->lampList()) {
            QVERIFY2(!lamp->pixmap().isNull(), qPrintable(lamp->objectName()));
            // Checks only that the picture is not the lit one; the line above has already ruled
            // out an empty lamp.
            QVERIFY2(lamp->pixmap().cacheKey() != LampPanel::onPicture()->cacheKey(),
                qPrintable(lamp->objectName()));
        }
    }
}

// Refreshes on the GUI thread while another thread runs tacts: every read
// goes under the CPU lock, so neither side waits for ever and the sanitizer
// builds see no race.
void TestPanelWidget::refreshesWhileTheRunThreadTacts()
{
    {
        // Gives the run thread a known start: an empty drum, zeroed registers and no pending stop.
        VORN::CPUGuard guard(cpu.get());
        cpu->clearDrum();
        cpu->commandRegister = 0;
        cpu->programCounter = 0;
        cpu->clearStop();
    }
    PanelWidget window(cpu.get());
    // Written by this thread and read by the other, so it has to be atomic.
    std::atomic<bool> done { false };
    std::thread run([&] {
        // Two ways out: the flag normally ends the run early, and the limit of 3000 tacts ends it
        // even if the flag is never seen.
        for (int i = 0; i < 3000 && !done; ++i)
            cpu->tact();
    });
    // No checks inside this loop: a failing one would return at once and destroy a thread that is
    // still joinable, which terminates the program.
    for (int i = 0; i < 300; ++i) {
        window.updateRegisters();
        window.controlRegisterUpdated();
    }
    done = true;
    // From here on nothing else changes the CPU, so the last refresh and the read of the program
    // counter see the same state. Before the join, a tact could fall between them.
    run.join();
    window.updateRegisters();
    quint64 pc;
    {
        VORN::CPUGuard guard(cpu.get());
        pc = cpu->programCounter;
    }
    QCOMPARE(shown(window, "programCounterPanel"), pc);
}

// Provides main() and the QApplication the window needs; the moc include below belongs to the
// class defined here.
QTEST_MAIN(TestPanelWidget)
#include "test_panel_widget.moc"
