#pragma once

#include <QWidget>

namespace VORN {
class CPU;
}
class Ui_PanelWidget;

// The lamp window: the registers of the CPU as rows of lamps. It only reads
// the CPU and follows it only when one of its slots runs.
//
// GUI thread only. Each refresh copies the fields under the CPU lock and
// lights the lamps after releasing it.
class PanelWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PanelWidget(VORN::CPU *cpu);
    ~PanelWidget() override;

public slots:
    // Relights the eight rows that show CPU fields.
    void updateRegisters();
    // Relights the control register row only; the new address is already in
    // the CPU.
    void controlRegisterUpdated();

private:
    Ui_PanelWidget *ui;
    VORN::CPU *cpu; // not owned; outlives the window
};
