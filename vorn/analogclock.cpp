#include "analogclock.h"

AnalogClock::AnalogClock(QWidget *parent) : QWidget(parent)
{

}
