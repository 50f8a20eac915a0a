#pragma once

#include "lamppanel.h"
#include "ui_controlregisterpanel.h"

// The control register: the drum word at the control-register address.
class ControlRegisterPanel : public LampPanel
{
    Q_OBJECT

public:
    explicit ControlRegisterPanel(QWidget *parent = nullptr);
    ~ControlRegisterPanel() override;

private:
    Ui_ControlRegisterPanel ui;
};
