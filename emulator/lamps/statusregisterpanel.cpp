#include "statusregisterpanel.h"

StatusRegisterPanel::StatusRegisterPanel(QWidget *parent)
    : LampPanel(parent)
{
    ui.setupUi(this);
    // Bit order: bit 0 is the right-most lamp.
    lamps = { ui.omegaLamp, ui.phiLamp };
}

StatusRegisterPanel::~StatusRegisterPanel() = default;
