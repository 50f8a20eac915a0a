/*
 * Supplies sizes, a whole-rectangle hit area and the pressed state; paintBlackKey draws the key,
 * so a change there also alters BlackPushButton.
 */
#include "blackbutton.h"

#include "blackpushbutton.h"

#include <QPainter>

BlackButton::BlackButton(QWidget *parent)
    : QPushButton(parent)
{
}

QSize BlackButton::sizeHint() const
{
    return QSize(22, 22);
}

QSize BlackButton::minimumSizeHint() const
{
    return QSize(10, 10);
}

bool BlackButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void BlackButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintBlackKey(&p, this, isDown());
}
