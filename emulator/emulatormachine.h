#pragma once

#include "auxcontrolswidget.h"
#include "drumwidget.h"
#include "panelwidget.h"
#include "pultwidget.h"
#include "qtprintdevice.h"
#include "vorn_cpu.h"
#include "vornwrapper.h"

#include <QThread>

// The whole emulator as the program runs it: the machine, its five windows,
// run control and the run thread, created in this order and destroyed in
// the reverse one. Construction wires everything and starts both threads;
// destruction ends any run, releases a print the run thread may be blocked
// in, and ends both threads before anything they use goes.
//
// GUI thread only. `main` holds one for the whole run; tests build their own.
class EmulatorMachine
{
public:
    EmulatorMachine();
    ~EmulatorMachine();
    EmulatorMachine(const EmulatorMachine &) = delete;
    EmulatorMachine &operator=(const EmulatorMachine &) = delete;

    // The drum, console, lamp, right-hand panel and printer windows, in that order.
    void show();

    QtPrintDevice printer;
    VORN::CPU cpu;
    DrumWidget drumWidget;
    PultWIdget pult;
    PanelWidget panel;
    AuxControlsWidget auxControls;
    VORNWrapper wrapper;
    QThread runThread;
};
