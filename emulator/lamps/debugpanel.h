#pragma once

#include "lamppanel.h"

class Ui_DebugPanel;

// Locks and checks of the real console; the lamp window never feeds it, so
// its lamps stay dark.
class DebugPanel : public LampPanel
{
    Q_OBJECT

public:
    explicit DebugPanel(QWidget *parent = nullptr);
    ~DebugPanel() override;

private:
    Ui_DebugPanel *ui;
};
