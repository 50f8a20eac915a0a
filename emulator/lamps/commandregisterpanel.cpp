/*
 * Shows an 18-bit value on the form's labels lamp0 to lamp17.
 */
#include "commandregisterpanel.h"

CommandRegisterPanel::CommandRegisterPanel(QWidget *parent)
    : LampPanel(parent)
{
    ui.setupUi(this);
    appendNumberedLamps(18);
}

CommandRegisterPanel::~CommandRegisterPanel() = default;
