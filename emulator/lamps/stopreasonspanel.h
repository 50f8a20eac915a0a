#pragma once

#include "lamppanel.h"

class Ui_StopReasonsPanel;

// Stop reasons of devices the emulator does not have; the lamp window never
// feeds it, so its lamps stay dark.
class StopReasonsPanel : public LampPanel
{
    Q_OBJECT

public:
    explicit StopReasonsPanel(QWidget *parent = nullptr);
    ~StopReasonsPanel() override;

private:
    Ui_StopReasonsPanel *ui;
};
