#include "stopreasonspanel.h"

#include "ui_stopreasonspanel.h"

StopReasonsPanel::StopReasonsPanel(QWidget *parent)
    : LampPanel(parent)
    , ui(new Ui_StopReasonsPanel)
{
    ui->setupUi(this);
    // Bit order: bit 0 is the right-most lamp.
    lamps = { ui->lampPerfRead, ui->lampMagnetRead, ui->lampPowerFail };
}

StopReasonsPanel::~StopReasonsPanel()
{
    delete ui;
}
