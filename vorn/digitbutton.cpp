#include "digitbutton.h"

DigitButton::DigitButton(QWidget *parent) : QPushButton(parent)
{
    setCheckable(true);
}
