/*
 * Shows a five-bit code, 0 to 31, on lamp0 to lamp4.
 */
#include "commanddecoderwidget.h"

CommandDecoderWidget::CommandDecoderWidget(QWidget *parent)
    : LampPanel(parent)
{
    ui.setupUi(this);
    appendNumberedLamps(5);
}

CommandDecoderWidget::~CommandDecoderWidget() = default;
