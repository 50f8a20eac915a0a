// Whole runs, made as the operator makes them: the program typed into the
// drum window's cells, the stop address set on the right-hand panel's
// switches, reset and start on the console; then the drum window, the lamps
// and the printout read back.
#include "machine_support.h"

using namespace MachineTest;

namespace {

// After reset the command register holds a nop (000000) and the program
// counter 00, so the first tact only fetches 01: programs begin at 01.
// A command is six octal digits: sign and operation in the first two, then
// the whole-word flag and the half-word address in the last four.

// Counts 3/8 down by 1/8 and adds 1/8 to a sum each time round, until the
// count goes negative (3/8 - 1/8 - 1/8 - 1/8 gives -0 in the adder); then
// multiplies the sum by 1/2.
const Cell countingLoop[] = {
    { 001, "020020", "load C" },
    { 002, "030022", "subtract D" },
    { 003, "160020", "store C" },
    { 004, "210011", "C negative: jump to 011" },
    { 005, "020021", "load S" },
    { 006, "010023", "add A" },
    { 007, "160021", "store S" },
    { 010, "220001", "jump to 01" },
    { 011, "020021", "load S" },
    { 012, "060024", "multiply by M" },
    { 013, "160025", "store P" },
    { 014, "220014", "jump to itself: the stop address" },
    { 020, "140000", "C = 3/8" },
    { 021, "000000", "S = 0" },
    { 022, "040000", "D = 1/8" },
    { 023, "040000", "A = 1/8" },
    { 024, "200000", "M = 1/2" },
    { 025, "777777", "P, to be overwritten" },
};

// Adds 3/4 to itself: the adder overflows and sets φ at the fetch of 03.
const Cell overflowProgram[] = {
    { 001, "020030", "load X" },
    { 002, "010030", "add X: 3/2, overflow" },
    { 003, "020031", "load Y: the overflow ends" },
    { 004, "160032", "store Z (the half-word skipped on φ)" },
    { 005, "220005", "jump to itself: the stop address" },
    { 030, "300000", "X = 3/4" },
    { 031, "100000", "Y = 1/4" },
    { 032, "123456", "Z" },
};

const quint64 eighth = quint64(1) << 32; // 1/8 in the adder's value bits

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

    std::unique_ptr<EmulatorMachine> machine;
    std::unique_ptr<Operator> op;
    std::unique_ptr<StopCounter> counter;

    // Reset, start, and wait for the machine to stop by itself.
    void resetAndRun(int timeoutMs)
    {
        op->pressConsoleKey("resetButton");
        const int stopsBefore = counter->stops;
        op->pressConsoleKey("startButton");
        QTRY_VERIFY_WITH_TIMEOUT(counter->stops > stopsBefore, timeoutMs);
        QTest::qWait(50);
        QCOMPARE(counter->stops, stopsBefore + 1);
    }

    quint64 lamps(const char *panel) const { return litLamps(&machine->panel, panel); }

private slots:
    void init()
    {
        machine = std::make_unique<EmulatorMachine>();
        op = std::make_unique<Operator>(*machine);
        counter = std::make_unique<StopCounter>(*machine);
        machine->show();
        QVERIFY(QTest::qWaitForWindowExposed(&machine->drumWidget));
        QVERIFY(QTest::qWaitForWindowExposed(&machine->auxControls));
        QVERIFY(op->drumTable()->rowCount() >= 14);
    }
    void cleanup()
    {
        counter.reset();
        op.reset();
        withinTimeout(10000, "machine teardown", [this] { machine.reset(); });
    }

    void countingLoopStopsAtTheStopAddress()
    {
        op->enter(countingLoop);
        if (QTest::currentTestFailed())
            return;
        {
            VORN::CPUGuard guard(&machine->cpu);
            QCOMPARE(machine->cpu.drum[0].bits, quint64(0000000020020));
            QCOMPARE(machine->cpu.drum[010].bits, quint64(0140000000000));
        }
        op->setStopAddress(014);
        resetAndRun(10000);

        // 1 + 8 + 8 + 4 + 3 tacts: the nop, two rounds, the exit, the product.
        QCOMPARE(counter->tacts, 24);
        {
            VORN::CPUGuard guard(&machine->cpu);
            QCOMPARE(machine->cpu.drum[010].bits, quint64(0400000100000)); // C = -0, S = 1/4
            QCOMPARE(machine->cpu.drum[012].bits, quint64(0200000040000)); // M, P = 1/8
            QCOMPARE(machine->cpu.adder.bits, eighth);
            QCOMPARE(int(machine->cpu.programCounter), 014);
            QCOMPARE(machine->cpu.commandRegister, quint64(0220014));
            QVERIFY(machine->cpu.isStopped());
        }
        // A stop rebuilds the drum window: the stores show.
        QCOMPARE(op->shown(020), QString("400000"));
        QCOMPARE(op->shown(021), QString("100000"));
        QCOMPARE(op->shown(025), QString("040000"));

        QCOMPARE(lamps("adderRegisterPanel"), eighth);
        QCOMPARE(lamps("programCounterPanel"), quint64(014));
        QCOMPARE(lamps("commandRegisterPanel"), quint64(0220014));
        QCOMPARE(lamps("commandDecoderPanel"), quint64(016)); // the store ran last
        QCOMPARE(lamps("modesPanel") & 1, quint64(1)); // stopped
        QVERIFY(op->printedLines().isEmpty());
    }

    void printedRun_data()
    {
        QTest::addColumn<QString>("modeSwitch");
        QTest::addColumn<bool>("octal");
        QTest::addColumn<QStringList>("lines");
        // The first three commands of the loop; stop address 04. A command
        // line is the address fetched, then the command; a word line in mode
        // II is the adder after the command before it.
        QTest::newRow("I") << "printMode1" << false
                           << QStringList({ "0001     02 0020", "0002     03 0022",
                                  "0003     16 0020", "0004     21 0011" });
        QTest::newRow("II, octal")
            << "printMode2" << true
            << QStringList({ "    000000 000000", "0001     02 0020", "    140000 000000",
                   "0002     03 0022", "    100000 000000", "0003     16 0020", "    100000 000000",
                   "0004     21 0011" });
        QTest::newRow("II, decimal")
            << "printMode2" << false
            << QStringList({ "     000000000", "0001     02 0020", "     600000000",
                   "0002     03 0022", "     400000000", "0003     16 0020", "     400000000",
                   "0004     21 0011" });
    }

    // Printing paces the run at a line per 640 ms; the run is kept to four
    // tacts.
    void printedRun()
    {
        QFETCH(QString, modeSwitch);
        QFETCH(bool, octal);
        QFETCH(QStringList, lines);
        op->enter(countingLoop);
        if (QTest::currentTestFailed())
            return;
        op->setStopAddress(004);
        op->setSwitch(qPrintable(modeSwitch), true);
        op->setSwitch("printModeSwitch", octal);
        resetAndRun(15000);
        QCOMPARE(counter->tacts, 4);
        QTRY_COMPARE_WITH_TIMEOUT(op->printedLines().size(), lines.size(), 5000);
        QCOMPARE(op->printedLines(), lines);
        QCOMPARE(lamps("programCounterPanel"), quint64(004));
    }

    void overflow_data()
    {
        QTest::addColumn<bool>("stopOnPhi");
        QTest::addColumn<bool>("blockPhi");
        QTest::addColumn<unsigned>("programCounter");
        QTest::addColumn<quint64>("command");
        QTest::addColumn<bool>("phi");
        QTest::addColumn<QString>("z");
        QTest::addColumn<int>("tacts");
        // Stop on φ: at the fetch of 03, before load Y runs; φ still lit.
        QTest::newRow("stop on φ")
            << true << false << 003u << quint64(0020031) << true << "123456" << 3;
        // Skip on φ: load Y runs from 03 with the counter already at 04, so
        // the store at 04 is passed over and the run ends at 05.
        QTest::newRow("skip on φ")
            << false << false << 005u << quint64(0220005) << false << "123456" << 4;
        // φ blocked: the store runs.
        QTest::newRow("φ blocked")
            << false << true << 005u << quint64(0220005) << false << "100000" << 5;
        // φ blocked wins over stop on φ.
        QTest::newRow("blocked, stop on φ set")
            << true << true << 005u << quint64(0220005) << false << "100000" << 5;
    }

    void overflow()
    {
        QFETCH(bool, stopOnPhi);
        QFETCH(bool, blockPhi);
        QFETCH(unsigned, programCounter);
        QFETCH(quint64, command);
        QFETCH(bool, phi);
        QFETCH(QString, z);
        QFETCH(int, tacts);
        op->enter(overflowProgram);
        if (QTest::currentTestFailed())
            return;
        op->setStopAddress(005);
        op->setSwitch("stopOnPhiBtn", stopOnPhi);
        op->setSwitch("blockPhiBtn", blockPhi);
        resetAndRun(10000);

        QCOMPARE(counter->tacts, tacts);
        QCOMPARE(op->shown(032), z);
        QCOMPARE(lamps("programCounterPanel"), quint64(programCounter));
        QCOMPARE(lamps("commandRegisterPanel"), command);
        QCOMPARE(bool(lamps("statusRegisterPanel") & 2), phi);
        VORN::CPUGuard guard(&machine->cpu);
        QCOMPARE(int(machine->cpu.programCounter), int(programCounter));
        QCOMPARE(bool(machine->cpu.status & 2), phi);
    }

    // Started again after the stop on φ, the machine executes load Y, which
    // ends the overflow, and runs on to the stop address.
    void startAgainAfterStopOnPhi()
    {
        op->enter(overflowProgram);
        if (QTest::currentTestFailed())
            return;
        op->setStopAddress(005);
        op->setSwitch("stopOnPhiBtn", true);
        resetAndRun(10000);
        QCOMPARE(lamps("programCounterPanel"), quint64(003));

        const int stopsBefore = counter->stops;
        op->pressConsoleKey("startButton");
        QTRY_VERIFY_WITH_TIMEOUT(counter->stops > stopsBefore, 10000);
        QCOMPARE(lamps("programCounterPanel"), quint64(005));
        QCOMPARE(op->shown(032), QString("100000"));
        QCOMPARE(lamps("adderRegisterPanel"), quint64(1) << 33);
    }
};

QTEST_MAIN(TestEndToEnd)
#include "test_endtoend.moc"
