/*
 * Only builds the form; no slot here reacts to its keys.
 */
#include "powerpultwidget.h"

PowerPultWidget::PowerPultWidget()
    : QWidget(nullptr)
{
    ui.setupUi(this);
}
