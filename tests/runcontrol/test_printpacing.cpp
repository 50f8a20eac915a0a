// The printer's pacing with its real worker thread: the 640 ms hold, the
// order of lines, two printing threads, the orderly end of the worker and
// the exit sequence with the run thread blocked in a print.
#include "qtprintdevice.h"
#include "runcontrol_support.h"
#include "vornwrapper.h"

#include <QTextEdit>
#include <QThread>

#include <atomic>
#include <memory>

using namespace RunTest;

namespace {

// The debug lines show the raw buffer text, so expected lines must contain the entities rather
// than blanks.
const QString nbsp4 = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");

// Leaves the line with its quotes on, ready to compare with quoted().
QString received(const MessageLog::Entry &entry)
{
    return entry.text.mid(int(qstrlen("Received ")));
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Reads a widget, so it belongs on the GUI thread. Empty parts are skipped because an empty
// printout would otherwise split into one part and count as a line.
int printedLines(QtPrintDevice &printer)
{
    const QString text = printer.findChild<QTextEdit *>(QStringLiteral("textArea"))->toPlainText();
    return int(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

} // namespace

// A print call returns once its line is in the buffer, and the next call waits until the worker
// has held that line and freed the buffer. The log is declared before the printer in each test, so
// it outlives the worker and catches its last messages.
class TestPrintPacing : public QObject
{
    Q_OBJECT

private slots:
    void secondLineWaitsForTheHold();
    void eachLineReceivedAndShownOnceInOrder();
    void twoPrintingThreadsTakeTurns();
    void destroyWhileWaitingForALine();
    void destroyWhileHoldingALine();
    void destroyWhileACallerWaits_data();
    void destroyWhileACallerWaits();
    void stopWorkerTwiceThenPrintsReturn();
    void exitWithRunThreadBlockedInPrint_data();
    void exitWithRunThreadBlockedInPrint();
};

void TestPrintPacing::secondLineWaitsForTheHold()
{
    MessageLog log;
    QtPrintDevice printer;
    printer.startWorker();
    printer.printWord(0);
    // The first call finds the buffer free; this one can return only when the hold of the first
    // line is over.
    printer.printWord(1);
    const auto returned = Clock::now();
    // The worker may already have taken the second line too, so the first entry is the one to
    // measure from.
    const auto taken = log.matching(QtDebugMsg, QStringLiteral("Received"));
    QVERIFY(!taken.empty());
    // The worker writes "Received" just before it starts timing the line.
    const double held = msBetween(taken.front().time, returned);
    // The limit leaves one millisecond of tolerance below the 640 ms hold.
    QVERIFY2(held >= 639.0, qPrintable(QString::number(held)));
}

void TestPrintPacing::eachLineReceivedAndShownOnceInOrder()
{
    MessageLog log;
    QtPrintDevice printer;
    printer.startWorker();
    printer.printCommand(1, 0);
    printer.printCommand(2, 0);
    printer.printCommand(3, 0);
    // The waiting macro runs the event loop, which the window needs in order to receive the
    // worker's lines.
    QTRY_COMPARE_WITH_TIMEOUT(printedLines(printer), 3, 10000);

    QStringList expected;
    // The fixed three zeros give four digits only for one-digit addresses.
    for (int address = 1; address <= 3; ++address)
        expected << QStringLiteral("000%1").arg(address) + nbsp4 + QStringLiteral(" 00 0000");
    QStringList taken, shown, sent;
    for (const auto &entry : log.matching(QtDebugMsg, QStringLiteral("Received")))
        taken << received(entry);
    for (const auto &entry : log.matching(QtDebugMsg, QStringLiteral("\"<p><strong>")))
        shown << entry.text;
    for (const auto &entry : log.matching(QtDebugMsg, QStringLiteral("printCommand Sent ")))
        sent << entry.text.mid(int(qstrlen("printCommand Sent ")));
    QStringList quotedLines, paragraphs;
    for (const QString &line : expected) {
        quotedLines << quoted(line);
        paragraphs << quoted(
            QStringLiteral("<p><strong>") + line + QStringLiteral("</strong></p>"));
    }
    // The same three lines are compared at three stages: buffered by the caller, taken by the
    // worker, shown in the window. Equal lists rule out a lost, repeated or reordered line at each
    // stage.
    QCOMPARE(sent, quotedLines);
    QCOMPARE(taken, quotedLines);
    QCOMPARE(shown, paragraphs);
    // Each cycle shows the buffer as it finds it: free, or already holding
    // the next line when a caller came first.
    const auto waits = log.matching(QtDebugMsg, QStringLiteral("Wait "));
    // One wait per line is certain; a fourth, for a line that never comes, may or may not be
    // logged yet.
    QVERIFY(waits.size() >= 3);
    for (const auto &entry : waits) {
        const QString shownBuffer = entry.text.mid(int(qstrlen("Wait ")));
        QVERIFY2(shownBuffer == quoted(QString()) || quotedLines.contains(shownBuffer),
            qPrintable(entry.text));
    }
}

void TestPrintPacing::twoPrintingThreadsTakeTurns()
{
    MessageLog log;
    QtPrintDevice printer;
    printer.setMode(true);
    printer.startWorker();
    auto printTwo = [&printer](std::uint64_t first) {
        printer.printWord(first);
        printer.printWord(first + 1);
    };
    // The last of the four calls returns after three holds, about 1.9 s, so the limit is reached
    // only if a caller hangs.
    withinTimeout(20000, "two printing threads", [&] {
        std::thread a(printTwo, 010);
        std::thread b(printTwo, 020);
        a.join();
        b.join();
    });
    QTRY_COMPARE_WITH_TIMEOUT(printedLines(printer), 4, 10000);

    const auto taken = log.matching(QtDebugMsg, QStringLiteral("Received"));
    QCOMPARE(int(taken.size()), 4);
    QStringList lines;
    for (const auto &entry : taken)
        lines << received(entry);
    // Formats the value in base 8 with two digits: 010 becomes "000000 000010" behind the blanks.
    auto line = [](int value) {
        return quoted(nbsp4 + QStringLiteral("000000 0000%1").arg(value, 2, 8, QLatin1Char('0')));
    };
    for (int value : { 010, 011, 020, 021 })
        QCOMPARE(lines.count(line(value)), 1);
    // Order is fixed only within one thread; the two threads may interleave freely. indexOf() is
    // unambiguous because each line was just found exactly once.
    QVERIFY(lines.indexOf(line(010)) < lines.indexOf(line(011)));
    QVERIFY(lines.indexOf(line(020)) < lines.indexOf(line(021)));
    // The hold applies between neighbouring lines whichever thread sent them.
    for (std::size_t i = 1; i < taken.size(); ++i) {
        const double gap = msBetween(taken[i - 1].time, taken[i].time);
        QVERIFY2(gap >= 639.0, qPrintable(QString::number(gap)));
    }
}

void TestPrintPacing::destroyWhileWaitingForALine()
{
    MessageLog log;
    auto printer = std::make_unique<QtPrintDevice>();
    printer->startWorker();
    // The message shows that the worker has reached its wait, so destruction has to wake a thread
    // that no line will ever wake.
    QTRY_COMPARE_WITH_TIMEOUT(log.count(QtDebugMsg, QStringLiteral("Wait")), 1, 10000);
    QCOMPARE(log.matching(QtDebugMsg, QStringLiteral("Wait")).front().text,
        QStringLiteral("Wait \"\"")); // the free buffer, quoted
    withinTimeout(5000, "printer destruction", [&] { printer.reset(); });
}

void TestPrintPacing::destroyWhileHoldingALine()
{
    MessageLog log;
    auto printer = std::make_unique<QtPrintDevice>();
    printer->startWorker();
    printer->printWord(0);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(QtDebugMsg, QStringLiteral("Received")), 1, 10000);
    // The limit is much longer than the hold, so this detects a hang, not whether the hold is cut
    // short.
    withinTimeout(5000, "printer destruction", [&] { printer.reset(); });
}

void TestPrintPacing::destroyWhileACallerWaits_data()
{
    QTest::addColumn<bool>("workerRuns");
    QTest::newRow("worker holds the line") << true;
    // Here nobody will ever free the buffer, so only the destruction can let the caller go.
    QTest::newRow("worker never started") << false;
}

// The caller returns without printing its line, and the printer is gone
// only after it has left.
void TestPrintPacing::destroyWhileACallerWaits()
{
    QFETCH(bool, workerRuns);
    MessageLog log;
    auto printer = std::make_unique<QtPrintDevice>();
    if (workerRuns)
        printer->startWorker();
    // Occupies the buffer so that the caller's print has to wait.
    printer->printWord(0);
    std::atomic<bool> entered { false }, returned { false };
    // The caller gets a plain pointer because reset() changes the unique_ptr while the caller is
    // still running.
    QtPrintDevice *const shared = printer.get();
    std::thread caller([&entered, &returned, shared] {
        entered = true;
        shared->printWord(1);
        returned = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(entered, 5000);
    // The flag is set just before the call and does not prove that the caller is waiting yet. 100
    // ms gives it time and stays well inside the 640 ms hold.
    QTest::qWait(100); // into the wait for the buffer
    withinTimeout(5000, "printer destruction", [&] { printer.reset(); });
    withinTimeout(5000, "the waiting caller", [&] { caller.join(); });
    QVERIFY(returned);
    // Only the first line was buffered; the abandoned one must leave no message.
    QCOMPARE(log.count(QtDebugMsg, QStringLiteral("printWord Sent")), 1);
}

void TestPrintPacing::stopWorkerTwiceThenPrintsReturn()
{
    MessageLog log;
    QtPrintDevice printer;
    printer.startWorker();
    printer.printWord(0);
    withinTimeout(5000, "stopWorker", [&] {
        printer.stopWorker();
        // A second stop must do no harm, and prints after it must return at once, since no worker
        // is left to free the buffer.
        printer.stopWorker();
        printer.printWord(1);
        printer.printCommand(1, 0);
    });
    QCOMPARE(log.count(QtDebugMsg, QStringLiteral("printWord Sent")), 1);
    QCOMPARE(log.count(QtDebugMsg, QStringLiteral("printCommand Sent")), 0);
}

void TestPrintPacing::exitWithRunThreadBlockedInPrint_data()
{
    QTest::addColumn<bool>("workerRuns");
    QTest::newRow("worker holds the line") << true;
    QTest::newRow("worker never started") << false;
}

// The machine runs with command printing on; the run thread soon waits in a
// print. Meanwhile the GUI thread can still take the CPU lock, and the exit
// sequence of the entry point ends everything at once.
void TestPrintPacing::exitWithRunThreadBlockedInPrint()
{
    QFETCH(bool, workerRuns);
    MessageLog log;
    QtPrintDevice printer;
    // The CPU prints through this printer, so the printer is declared first and destroyed after
    // it.
    VORN::CPU cpu(&printer);
    loadLoop(cpu);
    {
        VORN::CPUGuard guard(&cpu);
        cpu.printMode = 1;
    }
    if (workerRuns)
        printer.startWorker();
    VORNWrapper wrapper(&cpu);
    QThread runThread;
    // Moving the wrapper first makes its queued start run on the run thread's event loop.
    wrapper.moveToThread(&runThread);
    runThread.start(QThread::InheritPriority);
    QMetaObject::invokeMethod(&wrapper, "start", Qt::QueuedConnection);
    // Without a worker the first line is never taken and the second tact
    // waits for good.
    const int handedOver = workerRuns ? 2 : 1;
    QTRY_VERIFY_WITH_TIMEOUT(
        log.count(QtDebugMsg, QStringLiteral("printCommand Sent")) >= handedOver, 10000);
    QTest::qWait(50); // the next tact is waiting for the buffer now

    // Succeeds only if the run thread does not keep the CPU lock while it waits in the print.
    withinTimeout(5000, "CPU lock during a print", [&] {
        VORN::CPUGuard guard(&cpu);
        QVERIFY(!cpu.isStopped());
    });
    withinTimeout(5000, "exit sequence", [&] {
        // Must come before quit(): the run thread is stuck inside a tact and cannot return to its
        // event loop until the print is released, so wait() would otherwise never end.
        printer.stopWorker();
        runThread.quit();
        runThread.wait();
    });
    QVERIFY(runThread.isFinished());
}

QTEST_MAIN(TestPrintPacing)
#include "test_printpacing.moc"
