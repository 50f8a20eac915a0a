#include "blackbutton.h"

BlackButton::BlackButton(QWidget *parent) : QPushButton(parent)
{

}
