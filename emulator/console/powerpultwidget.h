#pragma once

#include "ui_powerpultwidget.h"

#include <QWidget>

// The power panel "КОНТРОЛЬ НАПРЯЖЕНИЙ": a form of on and off keys for the
// mains, filament-and-bias and anode supplies. Its keys drive nothing.
class PowerPultWidget : public QWidget
{
    Q_OBJECT

public:
    PowerPultWidget();

private:
    Ui::PowerPultWidget ui;
};
