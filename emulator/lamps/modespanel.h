#pragma once

#include "lamppanel.h"
#include "ui_modespanel.h"

// The working modes; only bit 0, the stop flag, is ever set by the machine.
class ModesPanel : public LampPanel
{
    Q_OBJECT

public:
    explicit ModesPanel(QWidget *parent = nullptr);
    ~ModesPanel() override;

private:
    Ui_ModesPanel ui;
};
