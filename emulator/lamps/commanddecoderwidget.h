#pragma once

#include "lamppanel.h"
#include "ui_commanddecoderwidget.h"

// The code of the operation being executed.
class CommandDecoderWidget : public LampPanel
{
    Q_OBJECT

public:
    explicit CommandDecoderWidget(QWidget *parent = nullptr);
    ~CommandDecoderWidget() override;

private:
    Ui_CommandDecoderWidget ui;
};
