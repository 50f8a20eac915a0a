// Run control on a real run thread with the real 10 ms timer: the states of a
// run, single steps, repeated starts and a tact that throws.
#include "runcontrol_support.h"
#include "vornwrapper.h"

#include <QThread>

#include <memory>
#include <stdexcept>

using namespace RunTest;

namespace {

// A CPU whose operation 030 raises the adder's overflow error.
struct FailingCPU : VORN::CPU
{
    using VORN::CPU::CPU;
    void opFail() { throw std::overflow_error("Недопустимый знак"); }
};

constexpr unsigned failingOperation = 030;

// The console's side of the wiring, made the way the entry point makes it.
class Console : public QObject
{
    Q_OBJECT
signals:
    void start();
    void stop();
    void singleStep();
};

// What the run thread did, in order: T a tact (its print), F tactFinished(),
// S stopped(). Recorded on the run thread under a std::mutex (a QSignalSpy
// there would be filled without a lock the sanitizer can see).
class EventLog
{
public:
    void add(char event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        text += event;
        thread = QThread::currentThreadId();
    }
    Qt::HANDLE lastThread() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return thread;
    }
    QString events() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return QString::fromLatin1(text.c_str());
    }
    int count(char event) const { return int(events().count(QLatin1Char(event))); }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        text.clear();
    }

private:
    mutable std::mutex mutex;
    std::string text;
    Qt::HANDLE thread = nullptr;
};

} // namespace

class TestRunControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startRunsUntilStopKey();
    void stopWhileIdleStillReports();
    void stopAddressAtFirstTickGivesOneTact();
    void singleStepWhileRunningEndsTheRun();
    void startTwiceKeepsOneTactPerTick();
    void singleStepWritesTwoDebugLines();
    void throwingTactStopsTheRun_data();
    void throwingTactStopsTheRun();

private:
    bool isStopped()
    {
        VORN::CPUGuard guard(cpu.get());
        return cpu->isStopped();
    }

    std::unique_ptr<RecordingPrinter> printer;
    EventLog log;
    std::unique_ptr<FailingCPU> cpu;
    std::unique_ptr<VORNWrapper> wrapper;
    std::unique_ptr<QThread> runThread;
    std::unique_ptr<Console> console;
    std::unique_ptr<MessageLog> messages;
};

void TestRunControl::init()
{
    messages = std::make_unique<MessageLog>();
    printer = std::make_unique<RecordingPrinter>();
    printer->onCall = [this] { log.add('T'); };
    cpu = std::make_unique<FailingCPU>(printer.get());
    cpu->operations[failingOperation] = static_cast<VORN::CPU::Operation>(&FailingCPU::opFail);
    loadLoop(*cpu);
    {
        VORN::CPUGuard guard(cpu.get());
        cpu->printMode = 1; // every tact prints its fetched command: one T per tact
    }
    wrapper = std::make_unique<VORNWrapper>(cpu.get());
    runThread = std::make_unique<QThread>();
    wrapper->moveToThread(runThread.get());
    console = std::make_unique<Console>();
    connect(
        wrapper.get(), &VORNWrapper::tactFinished, wrapper.get(), [this] { log.add('F'); },
        Qt::DirectConnection);
    connect(
        wrapper.get(), &VORNWrapper::stopped, wrapper.get(), [this] { log.add('S'); },
        Qt::DirectConnection);
    connect(console.get(), &Console::singleStep, wrapper.get(), &VORNWrapper::singleStep,
        Qt::QueuedConnection);
    connect(console.get(), &Console::start, wrapper.get(), &VORNWrapper::start);
    connect(console.get(), &Console::stop, wrapper.get(), &VORNWrapper::stop);
    runThread->start(QThread::InheritPriority);
}

void TestRunControl::cleanup()
{
    printer->release();
    runThread->quit();
    QVERIFY(runThread->wait(QDeadlineTimer(10000)));
    wrapper.reset();
    runThread.reset();
    console.reset();
    cpu.reset();
    messages.reset();
    printer.reset();
    log.clear();
}

void TestRunControl::startRunsUntilStopKey()
{
    emit console->start();
    QTRY_VERIFY_WITH_TIMEOUT(log.count('F') >= 5, 10000);
    QCOMPARE(log.count('S'), 0);
    QVERIFY(!isStopped());

    emit console->stop();
    QTRY_COMPARE_WITH_TIMEOUT(log.count('S'), 1, 10000);
    const QString atStop = log.events();
    QTest::qWait(100); // ticks go on; none may reach the stopped machine
    QCOMPARE(log.events(), atStop);
    QVERIFY(isStopped());
    // Every tact was followed by its tactFinished(), then one stopped().
    QString expected;
    for (int i = 0; i < log.count('T'); ++i)
        expected += QLatin1String("TF");
    QCOMPARE(atStop, expected + QLatin1Char('S'));
}

void TestRunControl::stopWhileIdleStillReports()
{
    {
        VORN::CPUGuard guard(cpu.get());
        cpu->clearStop();
    }
    emit console->stop();
    QTRY_COMPARE_WITH_TIMEOUT(log.count('S'), 1, 5000);
    QVERIFY(isStopped());
    QTest::qWait(50);
    QCOMPARE(log.events(), QStringLiteral("S"));
}

void TestRunControl::stopAddressAtFirstTickGivesOneTact()
{
    {
        VORN::CPUGuard guard(cpu.get());
        cpu->stopAddress = (1U << 11) | 1; // the first tact fetches half-word 1
    }
    emit console->start();
    QTRY_COMPARE_WITH_TIMEOUT(log.count('S'), 1, 10000);
    QTest::qWait(100);
    QCOMPARE(log.events(), QStringLiteral("TFS"));
    QVERIFY(isStopped());
}

void TestRunControl::singleStepWhileRunningEndsTheRun()
{
    emit console->start();
    QTRY_VERIFY_WITH_TIMEOUT(log.count('F') >= 3, 10000);
    emit console->singleStep();
    QTRY_COMPARE_WITH_TIMEOUT(log.count('S'), 2, 10000);
    QTest::qWait(100);
    const QString events = log.events();
    QCOMPARE(log.count('S'), 2);
    // The step (T F S), then the next tick's tact, which finds the stop flag
    // set and ends the run (T F S); nothing after.
    QVERIFY2(events.endsWith(QLatin1String("TFSTFS")), qPrintable(events));
    QCOMPARE(events.left(events.size() - 6),
        QString(QLatin1String("TF")).repeated((events.size() - 6) / 2));
    QVERIFY(isStopped());
}

// Ticks are produced only while the GUI thread runs its event loop. The first
// tact is held in its print; while held, any tick already queued for a second
// connection sits in the run thread's queue. Released with the GUI thread
// asleep, only such duplicates could run further tacts.
void TestRunControl::startTwiceKeepsOneTactPerTick()
{
    printer->hold();
    for (int i = 0; i < 5; ++i)
        emit console->start();
    QTRY_COMPARE_WITH_TIMEOUT(printer->blockedCount(), 1, 10000);
    printer->release();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // One tick, one tact; a second tick may have been posted before the first
    // was taken on a busy machine, never five.
    QVERIFY2(printer->count() <= 2, qPrintable(log.events()));

    // Still running, one tact per tick.
    QTRY_VERIFY_WITH_TIMEOUT(printer->count() >= 5, 10000);
    emit console->stop();
    QTRY_COMPARE_WITH_TIMEOUT(log.count('S'), 1, 10000);
}

void TestRunControl::singleStepWritesTwoDebugLines()
{
    {
        VORN::CPUGuard guard(cpu.get());
        cpu->printMode = 0;
    }
    messages->clear();
    emit console->singleStep();
    QTRY_COMPARE_WITH_TIMEOUT(log.count('S'), 1, 5000);
    QCOMPARE(log.events(), QStringLiteral("FS"));
    QVERIFY(log.lastThread() != QThread::currentThreadId());
    QString expectedFirst;
    QDebug(&expectedFirst) << "Single step" << log.lastThread(); // the run thread's id

    QStringList debugLines;
    for (const MessageLog::Entry &entry : messages->entries())
        if (entry.type == QtDebugMsg)
            debugLines << entry.text;
    QCOMPARE(debugLines, (QStringList { expectedFirst.trimmed(), QStringLiteral("end") }));
    QVERIFY(isStopped());
}

void TestRunControl::throwingTactStopsTheRun_data()
{
    QTest::addColumn<bool>("byRun");
    QTest::newRow("run") << true;
    QTest::newRow("single step") << false;
}

void TestRunControl::throwingTactStopsTheRun()
{
    QFETCH(bool, byRun);
    {
        VORN::CPUGuard guard(cpu.get());
        cpu->printMode = 0;
        cpu->commandRegister = command(failingOperation, 0);
    }
    if (byRun)
        emit console->start();
    else
        emit console->singleStep();
    QTRY_COMPARE_WITH_TIMEOUT(log.count('S'), 1, 10000);
    QTest::qWait(100); // ticks go on; the run must be over
    QCOMPARE(log.events(), QStringLiteral("S"));
    QVERIFY(isStopped());
    const auto warnings = messages->matching(QtWarningMsg, QString());
    QCOMPARE(int(warnings.size()), 1);
    QVERIFY2(warnings.front().text.contains(QStringLiteral("Недопустимый знак")),
        qPrintable(warnings.front().text));

    // The machine is still usable: a harmless command runs again.
    {
        VORN::CPUGuard guard(cpu.get());
        cpu->commandRegister = command(000, 0);
        cpu->printMode = 1;
    }
    emit console->start();
    QTRY_VERIFY_WITH_TIMEOUT(log.count('F') >= 3, 10000);
    emit console->stop();
    QTRY_COMPARE_WITH_TIMEOUT(log.count('S'), 2, 10000);
}

QTEST_GUILESS_MAIN(TestRunControl)
#include "test_runcontrol.moc"
