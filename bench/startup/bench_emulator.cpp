// Runs the whole emulator, built as the program builds it (offscreen), on a
// looping program: first without printing, then with print mode I, each for
// half of the given time (seconds, default 20). For each half it prints the
// tacts per second (at most 100: one per 10 ms tick), the printed lines per
// second (at most 1/0.64 s = 1.5625), the largest gap between two ticks of a
// 10 ms probe timer on the GUI thread, and the process's CPU time per second.
//
//     bench_emulator [seconds]
#include "emulatormachine.h"
#include "formfont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextEdit>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Phase
{
    const char *name;
    int printMode;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: %s [seconds]\n", argv[0]);
        return 2;
    }
    // The printer's and the run control's debug lines would measure the
    // terminal, not the emulator.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });

    QApplication app(argc, argv);
    installFormFont();
    EmulatorMachine machine;
    machine.show();

    // A counting loop that never ends:
    //   01  02 0010  load 010        02  01 0011  add 011
    //   03  16 0010  store 010       04  22 0001  jump to 01
    {
        VORN::CPUGuard guard(&machine.cpu);
        machine.cpu.drum[0].bits = 0020010;
        machine.cpu.drum[1].bits = (quint64(0010011) << 18) | 0160010;
        machine.cpu.drum[2].bits = quint64(0220001) << 18;
        machine.cpu.drum[5].bits = quint64(01) << 18;
    }
    auto *reset = machine.pult.findChild<QAbstractButton *>("resetButton");
    auto *start = machine.pult.findChild<QAbstractButton *>("startButton");
    auto *printMode1 = machine.auxControls.findChild<QAbstractButton *>("printMode1");
    auto *textArea = machine.printer.findChild<QTextEdit *>("textArea");
    if (!reset || !start || !printMode1 || !textArea) {
        std::fprintf(stderr, "the windows lack their keys\n");
        return 1;
    }

    long tacts = 0;
    QObject::connect(&machine.wrapper, &VORNWrapper::tactFinished, &app, [&] { ++tacts; });
    long lines = 0;
    QObject::connect(textArea, &QTextEdit::textChanged, &app, [&] { ++lines; });

    QElapsedTimer sinceProbe;
    qint64 largestGap = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(
        &probe, &QTimer::timeout, [&] { largestGap = qMax(largestGap, sinceProbe.restart()); });

    const Phase phases[] = { { "print mode 0", 0 }, { "print mode I", 1 } };
    const int phaseMs = int(seconds * 500);
    std::printf("%-14s %12s %12s %14s %14s\n", "", "tacts/s", "lines/s", "largest gap", "CPU s/s");
    std::printf("%-14s %12s %12s %14s %14s\n", "target", "100", "1.5625", "< 30 ms", "");
    for (const Phase &phase : phases) {
        printMode1->setChecked(phase.printMode == 1);
        reset->click();
        QApplication::processEvents();
        const long tactsBefore = tacts;
        const long linesBefore = lines;
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        start->click();
        largestGap = 0;
        sinceProbe.start();
        probe.start(10);
        QTimer::singleShot(phaseMs, &app, [&] { app.exit(0); });
        app.exec();
        probe.stop();
        const double elapsed = double(wall.elapsed()) / 1000.0;
        std::printf("%-14s %12.2f %12.4f %11lld ms %14.3f\n", phase.name,
            double(tacts - tactsBefore) / elapsed, double(lines - linesBefore) / elapsed,
            static_cast<long long>(largestGap), (cpuSeconds() - cpuBefore) / elapsed);
        std::fflush(stdout);
        machine.pult.findChild<QAbstractButton *>("stopButton")->click();
    }
    return 0;
}
