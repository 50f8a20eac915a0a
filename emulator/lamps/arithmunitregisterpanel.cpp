/*
 * Shows bits 0 to 35 on labels the form must create first.
 */
#include "arithmunitregisterpanel.h"

ArithmUnitRegisterPanel::ArithmUnitRegisterPanel(QWidget *parent)
    : LampPanel(parent)
{
    ui.setupUi(this);
    appendNumberedLamps(36);
}

ArithmUnitRegisterPanel::~ArithmUnitRegisterPanel() = default;
