/*
 * Turns a checkbox into a square picture scaled to the widget, passing its checked, down and
 * enabled states to paintSwitch.
 */
#include "switch.h"

#include "switchpainting.h"

#include <QPainter>

Switch::Switch(QWidget *parent)
    : QCheckBox(parent)
{
}

QSize Switch::sizeHint() const
{
    return QSize(24, 24);
}

QSize Switch::minimumSizeHint() const
{
    return QSize(12, 12);
}

bool Switch::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

// Drawn in a 24x24 box and scaled.
void Switch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    // Centres the square in widget pixels before scaling: a 48x24 widget shifts by (12, 0) at
    // scale 1.
    p.translate((width() - side) / 2.0, (height() - side) / 2.0);
    p.scale(side / 24.0, side / 24.0);

    paintSwitch(p, isChecked(), isDown(), isEnabled());
}
