#include "digitbutton.h"

#include <QAbstractButton>
#include <QButtonGroup>

DigitButton::DigitButton(QWidget *parent) : QPushButton(parent)
{
    setCheckable(true);
}

void releaseKeys(QButtonGroup *group)
{
    QAbstractButton *checked = group->checkedButton();
    if (!checked)
        return;
    group->setExclusive(false);
    checked->setChecked(false);
    group->setExclusive(true);
}
