#pragma once

#include "lamppanel.h"
#include "ui_pcwidget.h"

// The program counter, a half-word address.
class PCWidget : public LampPanel
{
    Q_OBJECT

public:
    explicit PCWidget(QWidget *parent = nullptr);
    ~PCWidget() override;

private:
    Ui_PCWIdget ui;
};
