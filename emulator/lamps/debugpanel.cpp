#include "debugpanel.h"

#include "ui_debugpanel.h"

DebugPanel::DebugPanel(QWidget *parent)
    : LampPanel(parent)
    , ui(new Ui_DebugPanel)
{
    ui->setupUi(this);
    // Bit order: bit 0 is the right-most lamp.
    lamps = { ui->lampPhi, ui->lampDrum, ui->lampCommandReg, ui->lampMaintenance };
}

DebugPanel::~DebugPanel()
{
    delete ui;
}
