// Run control: runs the CPU on the run thread, one tact per timer tick.
#pragma once

#include <QMetaObject>
#include <QObject>

class QTimer;

namespace VORN {
class CPU;
}

// Created on the GUI thread and then moved to the run thread, where all its
// slots run; its signals reach the windows queued.
//
// Threads:
//   cpu    set once by the constructor. The wrapper changes the CPU only from
//          the run thread: clearStop()/setStop() under VORN::CPUGuard, tact()
//          and step() without it (they lock the CPU themselves and let the
//          lock go around each print, so a tact waiting 640 ms for the printer
//          never blocks the lamps or the drum window).
//   timer  created without a parent before the move, so it stays on the GUI
//          thread and ticks from the GUI event loop for the wrapper's whole
//          life; started and deleted on the GUI thread only. The run thread
//          only connects and disconnects its timeout() (thread-safe in Qt).
//   tick   the timeout() -> timerSignaled() connection; run thread only.
//          A run is in progress exactly while it is connected.
//
// Ending at exit (the run thread may be blocked in a print at that moment):
//
//     printer.stopWorker();   // releases the print the run thread waits in;
//                             // later prints return at once
//     runThread.quit();       // the tact in progress finishes, then the loop ends
//     runThread.wait();
//
// and only then destroy the run thread, the wrapper, the windows, the CPU and
// the printer, in that order. The GUI event loop has returned, so no more
// ticks are produced meanwhile.
class VORNWrapper : public QObject
{
    Q_OBJECT

public:
    explicit VORNWrapper(VORN::CPU *cpu);
    ~VORNWrapper() override;

signals:
    void stopped();
    void tactFinished();

public slots:
    void singleStep();
    void start();
    void stop();

private slots:
    void timerSignaled();

private:
    void connectTick();
    void disconnectTick();
    void tactFailed(const char *what);

    VORN::CPU *cpu;
    QTimer *timer;
    QMetaObject::Connection tick;
};
