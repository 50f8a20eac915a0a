/*
 * Builds the form, then collects lamp0 to lamp36 for bits 0 to 36.
 */
#include "adderregisterpanel.h"

AdderRegisterPanel::AdderRegisterPanel(QWidget *parent)
    : LampPanel(parent)
{
    ui.setupUi(this);
    appendNumberedLamps(37);
}

AdderRegisterPanel::~AdderRegisterPanel() = default;
