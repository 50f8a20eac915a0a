#pragma once

#include "lamppanel.h"
#include "ui_commandregisterpanel.h"

// The command register: the address, the whole-word flag, the operation
// code and the sign.
class CommandRegisterPanel : public LampPanel
{
    Q_OBJECT

public:
    explicit CommandRegisterPanel(QWidget *parent = nullptr);
    ~CommandRegisterPanel() override;

private:
    Ui_CommandRegisterPanel ui;
};
