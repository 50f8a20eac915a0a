#include "blackpushbutton.h"

BlackPushButton::BlackPushButton(QWidget *parent) : QPushButton(parent)
{

}
