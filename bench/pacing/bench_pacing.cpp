// Pacing of a run: a looping drum program under the real run control, run
// thread and timer. Prints the tacts per second (target 100), the largest gap
// between two tacts, and, with command printing through the real printer
// window, the lines per second (target 1 / 0.64 s = 1.5625). Rates are taken
// from the first to the last event, so the wait for the first tick and the
// first line, which takes the free buffer at once, do not count.
//   bench_pacing [seconds per phase, default 5]
#include "qtprintdevice.h"
#include "vornwrapper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace {

// When the printer showed each line; written and read on the GUI thread only
// (printBuffer's debug line).
QElapsedTimer lineClock;
std::vector<qint64> shownLines;

void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (text.startsWith(QLatin1String("\"<p><strong>")))
        shownLines.push_back(lineClock.nsecsElapsed());
    if (type >= QtWarningMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

void loadLoop(VORN::CPU &cpu, int printMode)
{
    VORN::CPUGuard guard(&cpu);
    cpu.reset();
    cpu.stopAddress = 0;
    cpu.printMode = printMode;
    cpu.drum[0].setHalf(1, 000u << 12); // no operation
    cpu.drum[0].setHalf(2, (022u << 12) | 0); // jump to 0
}

struct Result
{
    double tactsPerSecond, largestGapMs, linesPerSecond;
};

Result runPhase(QApplication &app, int printMode, int seconds)
{
    QtPrintDevice printer;
    VORN::CPU cpu(&printer);
    loadLoop(cpu, printMode);
    printer.startWorker();
    VORNWrapper wrapper(&cpu);
    QThread runThread;
    wrapper.moveToThread(&runThread);

    QElapsedTimer clock;
    std::vector<qint64> tactTimes; // run thread only until it has ended
    tactTimes.reserve(size_t(seconds) * 200);
    std::atomic<bool> ending { false }; // the tact released at the end is no run tact
    QObject::connect(
        &wrapper, &VORNWrapper::tactFinished, &wrapper,
        [&] {
            if (!ending)
                tactTimes.push_back(clock.nsecsElapsed());
        },
        Qt::DirectConnection);
    runThread.start(QThread::InheritPriority);
    shownLines.clear();
    clock.start();
    QMetaObject::invokeMethod(&wrapper, "start", Qt::QueuedConnection);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    ending = true;
    const std::vector<qint64> lines = shownLines;
    printer.stopWorker();
    runThread.quit();
    runThread.wait();

    qint64 gap = 0;
    for (size_t i = 1; i < tactTimes.size(); ++i)
        gap = std::max(gap, tactTimes[i] - tactTimes[i - 1]);
    // Tacts counted from the first to the last, so that the wait for the
    // first tick does not count.
    const double span = tactTimes.size() > 1 ? (tactTimes.back() - tactTimes.front()) / 1e9 : 1;
    if (getenv("BENCH_GAPS"))
        for (size_t i = 1; i < tactTimes.size(); ++i)
            std::printf("%.2f\n", (tactTimes[i] - tactTimes[i - 1]) / 1e6);
    const double lineSpan = lines.size() > 1 ? (lines.back() - lines.front()) / 1e9 : 0;
    return { (tactTimes.size() - 1) / span, gap / 1e6,
        lineSpan > 0 ? (lines.size() - 1) / lineSpan : 0 };
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lineClock.start();
    qInstallMessageHandler(quietHandler);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const Result plain = runPhase(app, 0, seconds);
    std::printf("print mode 0: %.2f tacts/s (target 100), largest gap %.2f ms\n",
        plain.tactsPerSecond, plain.largestGapMs);
    const Result printing = runPhase(app, 1, seconds * 2);
    std::printf("print mode 1: %.4f lines/s (target 1.5625), %.3f tacts/s, largest gap %.1f ms\n",
        printing.linesPerSecond, printing.tactsPerSecond, printing.largestGapMs);
    return 0;
}
