/*
 * Gives a push button the look of a round key and takes clicks over its whole rectangle, corners
 * included. Each repaint hands a new painter and isDown to paintBlackKey, which reads size and
 * enabled state from the widget and layers the parts from back to front. It leaves the painter's
 * transform, pen and brush changed, so anything drawn afterwards would inherit them.
 */
#include "blackpushbutton.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

BlackPushButton::BlackPushButton(QWidget *parent)
    : QPushButton(parent)
{
}

QSize BlackPushButton::sizeHint() const
{
    return QSize(18, 18);
}

QSize BlackPushButton::minimumSizeHint() const
{
    return QSize(10, 10);
}

bool BlackPushButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void BlackPushButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintBlackKey(&p, this, isDown());
}

// Drawn in a 20x20 box and scaled to the widget's square.
void paintBlackKey(QPainter *p, const QWidget *widget, bool down)
{
    p->setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(widget->width(), widget->height());
    // Centres the square before scaling, so the offset stays in widget pixels: a 30x18 widget
    // gives side 18, offset (6, 0) and scale 0.9, and the centre lands on (15, 9).
    p->translate((widget->width() - side) / 2.0, (widget->height() - side) / 2.0);
    p->scale(side / 20.0, side / 20.0);
    const QPointF centre(10, 10);

    // Chrome bezel, lit from the top left.
    QLinearGradient bezel(QPointF(2, 2), QPointF(18, 18));
    bezel.setColorAt(0, QColor(0xf4, 0xf4, 0xf4));
    bezel.setColorAt(0.5, QColor(0x9c, 0x9c, 0x9c));
    bezel.setColorAt(1, QColor(0x4a, 0x4a, 0x4a));
    p->setPen(QPen(QColor(0x20, 0x20, 0x20), 0.7));
    p->setBrush(bezel);
    p->drawEllipse(centre, 9.4, 9.4);

    // The well the cap sits in.
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0x08, 0x08, 0x08));
    p->drawEllipse(centre, 7.4, 7.4);

    // The black cap: a dome, sunk and dimmer while pressed.
    const qreal radius = down ? 6.2 : 6.8;
    // The pressed cap reaches 6.2 + 0.5 = 6.7 below the centre, still inside the well's 7.4.
    const QPointF capCentre = centre + QPointF(0, down ? 0.5 : 0);
    QRadialGradient dome(capCentre + QPointF(-2.2, -2.4), radius * 1.4);
    dome.setColorAt(0, down ? QColor(0x3a, 0x3a, 0x3a) : QColor(0x6a, 0x6a, 0x6a));
    dome.setColorAt(0.45, QColor(0x1e, 0x1e, 0x1e));
    dome.setColorAt(1, QColor(0x02, 0x02, 0x02));
    p->setBrush(dome);
    p->drawEllipse(capCentre, radius, radius);

    if (!down) {
        // Specular highlight.
        QRadialGradient glint(capCentre + QPointF(-2.4, -2.8), 2.4);
        glint.setColorAt(0, QColor(255, 255, 255, 170));
        glint.setColorAt(1, QColor(255, 255, 255, 0));
        p->setBrush(glint);
        p->drawEllipse(capCentre + QPointF(-2.4, -2.8), 2.4, 2.0);
    }

    if (!widget->isEnabled()) {
        // Drawn last, so the translucent grey dims the bezel and cap together.
        p->setBrush(QColor(0xa0, 0xa0, 0xa0, 0x90));
        p->drawEllipse(centre, 9.4, 9.4);
    }
}
