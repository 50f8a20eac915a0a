/*
 * Copies CPU fields into local variables and passes each to its row of lamps. A full refresh
 * serves construction and the general slot, while a change of control register address relights
 * one row. Both paths read the control word through the same helper.
 */
#include "panelwidget.h"

#include "ui_panelwidget.h"
#include "vorn_cpu.h"

namespace {

// The control register row shows the 36 bits of a drum word; anything above
// them is no part of the word.
quint64 controlRegisterValue(VORN::CPU *cpu)
{
    // Call with the CPU lock held, as both callers do: the word is read through a pointer.
    return cpu->controlWord()->bits & VORN::wordMask;
}

} // namespace

PanelWidget::PanelWidget(VORN::CPU *cpu)
    : QWidget(nullptr)
    , ui(new Ui_PanelWidget)
    , cpu(cpu)
{
    ui->setupUi(this);
    // Lights the rows at once, so the window shows the machine's state before any signal arrives.
    updateRegisters();
}

PanelWidget::~PanelWidget()
{
    delete ui;
}

void PanelWidget::updateRegisters()
{
    quint64 control, adder, programCounter, arithmUnit, command, operation, status, modes;
    {
        // One guard spans all the reads, so the rows show the same moment; setting pixmaps outside
        // it keeps the lock short.
        VORN::CPUGuard guard(cpu);
        control = controlRegisterValue(cpu);
        adder = cpu->adder.bits;
        programCounter = cpu->programCounter;
        arithmUnit = cpu->arithmUnitRegister.bits & VORN::wordMask;
        command = cpu->commandRegister & VORN::halfWordMask;
        operation = cpu->operationCode;
        // The modes go in from bit 8 up: status 2 with modes 1 gives 258, of which the two lamps
        // of StatusRegisterPanel show only the 2.
        status = cpu->status | (quint64(cpu->modes) << 8);
        modes = cpu->modes;
    }
    ui->controlRegisterPanel->setValue(control);
    ui->adderRegisterPanel->setValue(adder);
    ui->programCounterPanel->setValue(programCounter);
    ui->arithmUnitRegisterPanel->setValue(arithmUnit);
    ui->commandRegisterPanel->setValue(command);
    ui->commandDecoderPanel->setValue(operation);
    ui->statusRegisterPanel->setValue(status);
    ui->modesPanel->setValue(modes);
}

void PanelWidget::controlRegisterUpdated()
{
    quint64 control;
    {
        VORN::CPUGuard guard(cpu);
        control = controlRegisterValue(cpu);
    }
    ui->controlRegisterPanel->setValue(control);
}
