#include "modespanel.h"

ModesPanel::ModesPanel(QWidget *parent)
    : LampPanel(parent)
{
    ui.setupUi(this);
    // Bit order: bit 0 is the right-most lamp.
    lamps = { ui.lampStop, ui.lampPeriodicSend, ui.lampPrint2, ui.lampPrint1, ui.lampPerforating,
        ui.lampPrintResults, ui.lampPerfolentRead, ui.lampReadMagnetLent };
}

ModesPanel::~ModesPanel() = default;
