// The printer window: formats printed words and commands, paces them at one
// line per 640 ms through a one-line buffer and its worker thread, and shows
// them.
#pragma once

#include "vorn_cpu.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <QWidget>

#include <atomic>
#include <cstdint>

class Ui_PrintDevice;

// Threads:
//   GUI thread        the window, its form, setMode(), printBuffer(), the
//                     comment key, startWorker(), stopWorker(), the destructor;
//                     printWord() for the print-adder key.
//   run thread        printWord() and printCommand() during a tact.
//   worker thread     Worker::run(): takes each line, emits print(QString)
//                     (queued to printBuffer()), holds the line >= 640 ms.
//
//   mutex             guards buffer, printTimer, stopping and callers.
//   bufferEmpty       callers wait on it while the buffer is taken; woken by
//                     the worker after freeing the buffer, and by stopWorker().
//   bufferFilled      the worker waits on it while the buffer is empty, and
//                     during the hold, so that stopWorker() can wake it; woken
//                     by a caller after filling the buffer, and by stopWorker().
//   radix             written on the GUI thread, read by the printing thread;
//                     atomic, not under the mutex: a change applies to the
//                     words formatted after it.
//   ui                GUI thread only.
//
// Ending: stopWorker() makes the worker leave its loop, whether it waits for a
// line or holds one, releases every caller waiting for the buffer (that call
// returns without printing; later calls return at once), waits until those
// callers have left and the worker thread has finished. It may be called more
// than once; the destructor calls it. At exit `main` does
//
//     printer.stopWorker();
//     runThread.quit();
//     runThread.wait();
//
// before destroying anything, so a run thread blocked in a print ends at once.
class QtPrintDevice : public QWidget, public VORN::IPrintDevice
{
    Q_OBJECT

public:
    class Worker;

    explicit QtPrintDevice(QWidget *parent = nullptr);
    ~QtPrintDevice() override;

    void startWorker();
    void stopWorker();

    // Both block while the buffer holds the previous line.
    void printWord(std::uint64_t word) override;
    void printCommand(std::uint16_t address, std::uint64_t command) override;

    // Radix 8: twelve octal digits, a space after the sixth. Otherwise a sign
    // and nine digits, each a four-bit group modulo 10.
    QString formatWord(std::uint64_t word) const;
    // Sign, two digits of operation, a space, four octal digits of address.
    static QString formatCommand(std::uint64_t command);

public slots:
    void setMode(bool octal);

private slots:
    void printBuffer(QString line);
    void on_addCommentButton_clicked();

private:
    // Hand-over steps 1-2 with `mutex` held: false once the printer is
    // stopping, and the line must not be printed.
    bool waitForFreeBuffer();
    // Hand-over steps 4-5.
    void sendBuffer(const char *debugText);

    QMutex mutex;
    QWaitCondition bufferEmpty;
    QWaitCondition bufferFilled;
    Ui_PrintDevice *ui;
    std::atomic<int> radix;
    Worker *worker;
    QElapsedTimer printTimer;
    QString buffer;
    bool stopping = false;
    int callers = 0; // threads inside a hand-over
};

// The pacing thread. Its QThread object lives on the GUI thread; only run()
// executes on the worker thread, and it touches the owner only under the
// owner's mutex.
class QtPrintDevice::Worker : public QThread
{
    Q_OBJECT

public:
    explicit Worker(QtPrintDevice *owner);

signals:
    void print(QString line);

protected:
    void run() override;

private:
    QtPrintDevice *owner;
};
