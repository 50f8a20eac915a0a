#include "vornwrapper.h"

#include "vorn_cpu.h"

#include <QDebug>
#include <QThread>
#include <QTimer>

#include <exception>

VORNWrapper::VORNWrapper(VORN::CPU *cpu)
    : QObject(nullptr)
    , cpu(cpu)
    , timer(new QTimer)
{
    // A coarse timer may stretch a 10 ms period by up to 5 %; the machine's
    // pace is one tact per 10 ms.
    timer->setTimerType(Qt::PreciseTimer);
    timer->start(10);
}

VORNWrapper::~VORNWrapper()
{
    timer->stop();
    delete timer;
}

// Automatic connection: the timer lives on the GUI thread, the wrapper on the
// run thread, so every tick arrives queued. Any old connection goes first, so
// that start() during a run still gives one tact per tick. By signature, not
// by member pointer: the connection is then made and freed wholly inside Qt
// (the run thread makes it, the GUI thread may free it), under Qt's own lock.
void VORNWrapper::connectTick()
{
    disconnectTick();
    tick = connect(timer, SIGNAL(timeout()), this, SLOT(timerSignaled()));
}

void VORNWrapper::disconnectTick()
{
    disconnect(timer, SIGNAL(timeout()), this, SLOT(timerSignaled()));
    tick = QMetaObject::Connection();
}

void VORNWrapper::start()
{
    {
        VORN::CPUGuard guard(cpu);
        cpu->clearStop();
    }
    connectTick();
}

void VORNWrapper::stop()
{
    disconnectTick();
    {
        VORN::CPUGuard guard(cpu);
        cpu->setStop();
    }
    emit stopped();
}

void VORNWrapper::timerSignaled()
{
    // A tick posted just before the run ended (stop key, or while a single
    // step held the run thread) may still be delivered after the disconnect;
    // it belongs to no run and must not execute a command.
    if (!tick)
        return;
    disconnectTick();
    bool running;
    try {
        running = cpu->tact();
    } catch (const std::exception &error) {
        tactFailed(error.what());
        return;
    }
    emit tactFinished();
    if (running)
        connectTick();
    else
        emit stopped();
}

void VORNWrapper::singleStep()
{
    qDebug() << "Single step" << QThread::currentThreadId();
    try {
        cpu->step();
    } catch (const std::exception &error) {
        tactFailed(error.what());
        return;
    }
    qDebug() << "end";
    emit tactFinished();
    emit stopped();
}

// A tact that throws leaves the machine stopped, not the program ended.
void VORNWrapper::tactFailed(const char *what)
{
    {
        VORN::CPUGuard guard(cpu);
        cpu->setStop();
    }
    qWarning().noquote() << "Такт прерван, машина остановлена:" << QString::fromUtf8(what);
    emit stopped();
}
