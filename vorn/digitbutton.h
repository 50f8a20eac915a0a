#pragma once

#include <QPushButton>

class QButtonGroup;

// A digit key that latches when pressed: checkable from construction.
class DigitButton : public QPushButton
{
    Q_OBJECT

public:
    explicit DigitButton(QWidget *parent = nullptr);
};

// Releases the latched key of an exclusive group, if any. An exclusive group
// does not let its checked key be unchecked, so exclusivity is switched off
// around it; unchecking emits no buttonClicked, so no digit slot runs.
void releaseKeys(QButtonGroup *group);
