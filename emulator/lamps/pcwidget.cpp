/*
 * Shows an 11-bit address, 0 to 2047, on lamp0 to lamp10.
 */
#include "pcwidget.h"

PCWidget::PCWidget(QWidget *parent)
    : LampPanel(parent)
{
    ui.setupUi(this);
    appendNumberedLamps(11);
}

PCWidget::~PCWidget() = default;
