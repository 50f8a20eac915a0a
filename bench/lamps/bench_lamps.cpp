// Times PanelWidget::updateRegisters(), which runs after every tact (up to
// 100 times a second), with and without the repaint that follows it.
#include "panelwidget.h"
#include "vorn_cpu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace {

// Two machine states that differ in every fed lamp, so each refresh changes
// all 153 pictures.
void setState(VORN::CPU &cpu, bool odd)
{
    VORN::CPUGuard guard(&cpu);
    const unsigned long long pattern = odd ? 0x5555555555555555ULL : 0xAAAAAAAAAAAAAAAAULL;
    cpu.drum[cpu.controlAddress].bits = pattern & VORN::wordMask;
    cpu.adder.bits = pattern & 0x1FFFFFFFFFULL;
    cpu.arithmUnitRegister.bits = pattern & VORN::wordMask;
    cpu.commandRegister = pattern & VORN::halfWordMask;
    cpu.programCounter = pattern & VORN::halfAddressMask;
    cpu.operationCode = pattern & 037;
    cpu.status = pattern & 3;
    cpu.modes = pattern & 0xFF;
}

void measure(const char *what, int rounds, const std::function<void(int)> &body)
{
    for (int i = 0; i < rounds / 10; ++i) // warm-up
        body(i);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        body(i);
    const double micro = timer.nsecsElapsed() / 1000.0 / rounds;
    std::printf("%-44s %9.2f us  (%.3f%% of a 10 ms tick)\n", what, micro, micro / 100.0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    VORN::CPU cpu(nullptr);
    PanelWidget window(&cpu);
    window.show();
    app.processEvents();

    measure("updateRegisters, all lamps change", 20000, [&](int i) {
        setState(cpu, i & 1);
        window.updateRegisters();
    });
    measure("updateRegisters, nothing changes", 20000, [&](int) { window.updateRegisters(); });
    measure("controlRegisterUpdated", 20000, [&](int i) {
        setState(cpu, i & 1);
        window.controlRegisterUpdated();
    });
    // What the GUI thread really pays: the refresh and the paint of the
    // lamps it changed, as the event loop does it.
    measure("updateRegisters + paint, all lamps change", 1000, [&](int i) {
        setState(cpu, i & 1);
        window.updateRegisters();
        app.processEvents();
    });
    measure("updateRegisters + paint, nothing changes", 1000, [&](int) {
        window.updateRegisters();
        app.processEvents();
    });
    {
        VORN::CPUGuard guard(&cpu);
        cpu.clearDrum();
        cpu.commandRegister = 0;
        cpu.clearStop();
    }
    measure("tact + updateRegisters + paint, nop loop", 1000, [&](int) {
        cpu.tact();
        window.updateRegisters();
        app.processEvents();
    });
    measure("event loop pass alone", 1000, [&](int) { app.processEvents(); });
    measure("whole window repaint (for comparison)", 200, [&](int) { window.repaint(); });
    return 0;
}
