#include "switch.h"

Switch::Switch(QWidget *parent) : QCheckBox(parent)
{

}
