#pragma once

#include <QPushButton>

class QButtonGroup;

// A digit key that latches when pressed: checkable from construction. The
// key face is the palette's Button colour and the digit its ButtonText, so
// the forms colour the keys by column; a latched key is drawn pressed in,
// with an amber ring that shows on every face colour.
class DigitButton : public QPushButton
{
    Q_OBJECT

public:
    explicit DigitButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Releases the latched key of an exclusive group, if any. An exclusive group
// does not let its checked key be unchecked, so exclusivity is switched off
// around it; unchecking emits no buttonClicked, so no digit slot runs.
void releaseKeys(QButtonGroup *group);
