#pragma once

#include "lamppanel.h"
#include "ui_statusregisterpanel.h"

// The condition flag ω (bit 0) and the overflow flag φ (bit 1).
class StatusRegisterPanel : public LampPanel
{
    Q_OBJECT

public:
    explicit StatusRegisterPanel(QWidget *parent = nullptr);
    ~StatusRegisterPanel() override;

private:
    Ui_StatusRegisterPanel ui;
};
