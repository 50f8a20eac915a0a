#pragma once

#include "ui_auxcontrolswidget.h"

#include <QWidget>

#include <cstddef>
#include <cstdint>

class QAbstractButton;
class QButtonGroup;

namespace VORN {
class CPU;
}

// The right-hand panel "Правая панель": stop address, control switches,
// the φ switches, the print modes, the print-adder key and the
// control-register address. Every control writes the CPU at once, under the
// CPU lock; the panel reads nothing back.
class AuxControlsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AuxControlsWidget(VORN::CPU *cpu);

signals:
    // After the CPU has taken the new address; the value is the 12-bit set.
    void controlRegisterAddressChanged(size_t address);
    // On: octal printing, off: decimal.
    void printMode(bool octal);

private slots:
    void on_controlRegisterGroup_buttonClicked(QAbstractButton *button);
    void on_addressBlockGroup_buttonClicked(QAbstractButton *button);
    void on_controlSwitchGroup_buttonClicked(QAbstractButton *button);
    void on_blockPhiBtn_toggled(bool checked);
    void on_stopOnPhiBtn_toggled(bool checked);
    void on_prinAdderBtn_clicked();
    void on_printModeSwitch_toggled(bool checked);
    void on_printMode1_toggled(bool checked);
    void on_printMode2_toggled(bool checked);

private:
    Ui::AuxControlsWidget ui;
    // Bit K-1 is switch craK.
    std::uint16_t controlRegisterAddressBits;
    // Bit K-1 is switch abK, bit 11 abUse.
    std::uint16_t stopAddressBits;
    // Bit K is switch swK; bit 0 has no switch.
    std::uint8_t controlSwitchBits;
    VORN::CPU *cpu;
};
