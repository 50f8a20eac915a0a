#pragma once

#include "lamppanel.h"
#include "ui_arithmunitregisterpanel.h"

// The arithmetic unit register; lamp 35 is its sign.
class ArithmUnitRegisterPanel : public LampPanel
{
    Q_OBJECT

public:
    explicit ArithmUnitRegisterPanel(QWidget *parent = nullptr);
    ~ArithmUnitRegisterPanel() override;

private:
    Ui_ArithmUnitRegisterPanel ui;
};
