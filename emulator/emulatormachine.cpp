#include "emulatormachine.h"

EmulatorMachine::EmulatorMachine()
    : printer(nullptr)
    , cpu(&printer)
    , drumWidget(cpu.drum)
    , pult(&cpu)
    , panel(&cpu)
    , auxControls(&cpu)
    , wrapper(&cpu)
{
    drumWidget.setLock(&cpu.mutex);

    // The wrapper's timer has no parent and stays on this thread.
    wrapper.moveToThread(&runThread);

    QObject::connect(&auxControls, &AuxControlsWidget::controlRegisterAddressChanged, &panel,
        &PanelWidget::controlRegisterUpdated, Qt::AutoConnection);
    QObject::connect(
        &pult, &PultWIdget::regsUpdated, &panel, &PanelWidget::updateRegisters, Qt::AutoConnection);
    QObject::connect(
        &wrapper, &VORNWrapper::stopped, &drumWidget, &DrumWidget::updateView, Qt::AutoConnection);
    QObject::connect(
        &pult, &PultWIdget::singleStep, &wrapper, &VORNWrapper::singleStep, Qt::QueuedConnection);
    QObject::connect(&pult, &PultWIdget::start, &wrapper, &VORNWrapper::start, Qt::AutoConnection);
    QObject::connect(&pult, &PultWIdget::stop, &wrapper, &VORNWrapper::stop, Qt::AutoConnection);
    QObject::connect(&wrapper, &VORNWrapper::tactFinished, &panel, &PanelWidget::updateRegisters,
        Qt::QueuedConnection);
    QObject::connect(&wrapper, &VORNWrapper::stopped, &panel, &PanelWidget::updateRegisters,
        Qt::QueuedConnection);
    QObject::connect(&auxControls, &AuxControlsWidget::printMode, &printer, &QtPrintDevice::setMode,
        Qt::AutoConnection);

    printer.startWorker();
    runThread.start(QThread::InheritPriority);
}

EmulatorMachine::~EmulatorMachine()
{
    // No new tick reaches the run thread once the event loop has returned.
    // Releasing the printer first frees a tact blocked in a print, and any
    // tact still queued then prints nothing; the run thread can then finish
    // whatever it holds and leave its loop.
    {
        VORN::CPUGuard guard(&cpu);
        cpu.setStop();
    }
    printer.stopWorker();
    runThread.quit();
    runThread.wait();
}

void EmulatorMachine::show()
{
    drumWidget.show();
    pult.show();
    panel.show();
    auxControls.show();
    printer.show();
}
