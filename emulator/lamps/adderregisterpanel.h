#pragma once

#include "lamppanel.h"
#include "ui_adderregisterpanel.h"

// The adder with both sign bits (lamps 35 and 36); the end-around carry
// has no lamp.
class AdderRegisterPanel : public LampPanel
{
    Q_OBJECT

public:
    explicit AdderRegisterPanel(QWidget *parent = nullptr);
    ~AdderRegisterPanel() override;

private:
    Ui_AdderRegisterPanel ui;
};
