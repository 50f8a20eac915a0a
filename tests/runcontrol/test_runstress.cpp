// Tacts on the run thread while another thread does what the windows do,
// all through the CPU lock. Built with -fsanitize=thread in CI: any race on
// the machine state is reported. The printer only counts, so no Qt lock is
// involved that the sanitizer could not see.
#include "runcontrol_support.h"
#include "vornwrapper.h"

#include <QThread>

#include <atomic>
#include <memory>

using namespace RunTest;

namespace {

class CountingPrinter : public VORN::IPrintDevice
{
public:
    void printWord(std::uint64_t) override { ++words; }
    void printCommand(std::uint16_t, std::uint64_t) override { ++commands; }
    std::atomic<long> words { 0 }, commands { 0 };
};

// One round of what the console, the right-hand panel, the lamp window and
// the drum window do; `round` varies the values. Keeps the loop program in
// half-words 0 and 1 intact and writes only its own commands.
unsigned long long guiRound(VORN::CPU &cpu, unsigned round)
{
    unsigned long long seen = 0;
    {
        VORN::CPUGuard guard(&cpu); // console: set command, set adder
        cpu.commandRegister = round % 2 ? command(000, 0) : command(022, 0);
        cpu.adder.bits = (round * 0x9e3779b9ULL) & VORN::ModOnesComplement::adderMask;
    }
    {
        VORN::CPUGuard guard(&cpu); // right-hand panel
        cpu.controlSwitches = std::uint8_t(round & 0376);
        cpu.blockPhi = round & 4;
        cpu.stopOnPhi = false;
        cpu.printMode = int(round % 3);
        cpu.setControlAddress((round * 2) & 03776);
    }
    {
        VORN::CPUGuard guard(&cpu); // lamp window: copy out, then draw
        seen ^= cpu.adder.bits ^ cpu.commandRegister ^ cpu.programCounter ^ cpu.status ^ cpu.modes
            ^ cpu.arithmUnitRegister.bits ^ cpu.operationCode ^ cpu.controlWord()->bits;
    }
    {
        VORN::CPUGuard guard(&cpu); // drum window: edit a cell, read a row
        cpu.drum[2 + round % 1000].setHalf(1 + round % 2, round & VORN::halfWordMask);
        seen ^= cpu.drum[2 + (round * 7) % 1000].bits;
    }
    if (round % 97 == 0) {
        VORN::CPUGuard guard(&cpu); // console reset key
        cpu.reset();
    }
    if (round % 31 == 0)
        cpu.printAdder(); // print-adder key: locks by itself
    return seen;
}

} // namespace

class TestRunStress : public QObject
{
    Q_OBJECT

private slots:
    void runThreadUnderTimer();
    void tightTactLoop();
};

// The real run control: run thread, timer, start and stop, while the GUI
// thread works the machine between its events.
void TestRunStress::runThreadUnderTimer()
{
    CountingPrinter printer;
    VORN::CPU cpu(&printer);
    loadLoop(cpu);
    VORNWrapper wrapper(&cpu);
    QThread runThread;
    wrapper.moveToThread(&runThread);
    std::atomic<int> tacts { 0 }, stops { 0 };
    connect(
        &wrapper, &VORNWrapper::tactFinished, &wrapper, [&] { ++tacts; }, Qt::DirectConnection);
    connect(
        &wrapper, &VORNWrapper::stopped, &wrapper, [&] { ++stops; }, Qt::DirectConnection);
    runThread.start(QThread::InheritPriority);

    QElapsedTimer elapsed;
    elapsed.start();
    unsigned round = 0;
    int stopsSeen = 0;
    unsigned long long sink = 0;
    QMetaObject::invokeMethod(&wrapper, "start", Qt::QueuedConnection);
    while (elapsed.elapsed() < 3000) {
        sink ^= guiRound(cpu, round++);
        if (stops != stopsSeen) { // a reset ended the run: start again
            stopsSeen = stops;
            QMetaObject::invokeMethod(&wrapper, "start", Qt::QueuedConnection);
        }
        if (round % 500 == 0)
            QMetaObject::invokeMethod(&wrapper, "singleStep", Qt::QueuedConnection);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    QMetaObject::invokeMethod(&wrapper, "stop", Qt::QueuedConnection);
    runThread.quit();
    QVERIFY(runThread.wait(QDeadlineTimer(10000)));
    QVERIFY2(tacts > 50, qPrintable(QString::number(tacts)));
    QVERIFY(round > 100);
    QVERIFY(sink != 1); // keep the reads
}

// The same against tacts as fast as the run thread can make them.
void TestRunStress::tightTactLoop()
{
    CountingPrinter printer;
    VORN::CPU cpu(&printer);
    loadLoop(cpu);
    std::atomic<bool> done { false };
    long tacts = 0;
    std::thread runThread([&] {
        while (!done) {
            if (!cpu.tact()) {
                VORN::CPUGuard guard(&cpu);
                cpu.clearStop();
            }
            ++tacts;
            if (tacts % 1000 == 0)
                cpu.printCurrentCommand();
        }
    });
    QElapsedTimer elapsed;
    elapsed.start();
    unsigned round = 0;
    unsigned long long sink = 0;
    while (elapsed.elapsed() < 3000)
        sink ^= guiRound(cpu, round++);
    done = true;
    runThread.join();
    QVERIFY(tacts > 1000);
    QVERIFY(printer.commands > 0);
    QVERIFY(sink != 1);
}

QTEST_GUILESS_MAIN(TestRunStress)
#include "test_runstress.moc"
