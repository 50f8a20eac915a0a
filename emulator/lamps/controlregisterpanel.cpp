/*
 * Shows a 36-bit word on the form's labels lamp0 to lamp35.
 */
#include "controlregisterpanel.h"

ControlRegisterPanel::ControlRegisterPanel(QWidget *parent)
    : LampPanel(parent)
{
    ui.setupUi(this);
    appendNumberedLamps(36);
}

ControlRegisterPanel::~ControlRegisterPanel() = default;
