/*
 * Turns clicks on the panel's switches into CPU settings. The three switch groups each keep a bit
 * set in the widget: takeSwitch() updates it by the clicked key's id, and the slot then copies the
 * whole set to the CPU under its lock. The ids given in the constructor therefore fix the bit
 * layout. The toggles keep no copy here and pass their new state straight on.
 */
#include "auxcontrolswidget.h"

#include "vorn_cpu.h"

#include <QButtonGroup>
#include <QCheckBox>

namespace {

// Sets or clears the clicked switch's bit (its id in the group) in `bits`.
template <typename Bits> void takeSwitch(QButtonGroup *group, QAbstractButton *button, Bits &bits)
{
    auto *box = qobject_cast<QCheckBox *>(button);
    if (!box)
        qBadAlloc();
    // The id is the bit number: cra3 has id 2, so its mask is 4. Ids must be set explicitly, since
    // QButtonGroup's automatic ones are negative and cannot be shift counts.
    const Bits bit = Bits(1u << group->id(button));
    bits = box->isChecked() ? Bits(bits | bit) : Bits(bits & ~bit);
}

} // namespace

AuxControlsWidget::AuxControlsWidget(VORN::CPU *cpu)
    : QWidget(nullptr)
    , controlRegisterAddressBits(0)
    , stopAddressBits(0)
    , controlSwitchBits(0)
    , cpu(cpu)
{
    ui.setupUi(this);

    QCheckBox *const controlRegister[] = { ui.cra1, ui.cra2, ui.cra3, ui.cra4, ui.cra5, ui.cra6,
        ui.cra7, ui.cra8, ui.cra9, ui.cra10, ui.cra11, ui.cra12 };
    for (int k = 0; k < 12; ++k)
        ui.controlRegisterGroup->setId(controlRegister[k], k);

    QCheckBox *const addressBlock[] = { ui.ab1, ui.ab2, ui.ab3, ui.ab4, ui.ab5, ui.ab6, ui.ab7,
        ui.ab8, ui.ab9, ui.ab10, ui.ab11, ui.abUse };
    for (int k = 0; k < 12; ++k)
        ui.addressBlockGroup->setId(addressBlock[k], k);

    QCheckBox *const controlSwitch[] = { ui.sw1, ui.sw2, ui.sw3, ui.sw4, ui.sw5, ui.sw6, ui.sw7 };
    // Ids start at 1, so sw1 is bit 1 (value 2) and sw7 is bit 7 (128), the top bit of the 8-bit
    // field.
    for (int k = 0; k < 7; ++k)
        ui.controlSwitchGroup->setId(controlSwitch[k], k + 1);
}

void AuxControlsWidget::on_controlRegisterGroup_buttonClicked(QAbstractButton *button)
{
    takeSwitch(ui.controlRegisterGroup, button, controlRegisterAddressBits);
    {
        // The inner scope frees the lock before the signal, so a directly connected slot does not
        // run while it is held.
        VORN::CPUGuard guard(cpu);
        cpu->setControlAddress(controlRegisterAddressBits);
    }
    emit controlRegisterAddressChanged(controlRegisterAddressBits);
}

void AuxControlsWidget::on_addressBlockGroup_buttonClicked(QAbstractButton *button)
{
    takeSwitch(ui.addressBlockGroup, button, stopAddressBits);
    VORN::CPUGuard guard(cpu);
    // abUse travels as bit 11 of the address: ab1 with abUse gives 1 + 2048 = 2049.
    cpu->stopAddress = stopAddressBits;
}

void AuxControlsWidget::on_controlSwitchGroup_buttonClicked(QAbstractButton *button)
{
    takeSwitch(ui.controlSwitchGroup, button, controlSwitchBits);
    VORN::CPUGuard guard(cpu);
    cpu->controlSwitches = controlSwitchBits;
}

void AuxControlsWidget::on_blockPhiBtn_toggled(bool checked)
{
    VORN::CPUGuard guard(cpu);
    cpu->blockPhi = checked;
}

void AuxControlsWidget::on_stopOnPhiBtn_toggled(bool checked)
{
    VORN::CPUGuard guard(cpu);
    cpu->stopOnPhi = checked;
}

// printAdder() takes the CPU lock itself and may wait for the printer, so no
// guard here.
void AuxControlsWidget::on_prinAdderBtn_clicked()
{
    cpu->printAdder();
}

void AuxControlsWidget::on_printModeSwitch_toggled(bool checked)
{
    emit printMode(checked);
}

// Both switches drive the one field: the last one flipped wins, and
// switching either off stops printing whatever the other shows.
void AuxControlsWidget::on_printMode1_toggled(bool checked)
{
    VORN::CPUGuard guard(cpu);
    cpu->printMode = checked ? 1 : 0;
}

void AuxControlsWidget::on_printMode2_toggled(bool checked)
{
    VORN::CPUGuard guard(cpu);
    cpu->printMode = checked ? 2 : 0;
}
