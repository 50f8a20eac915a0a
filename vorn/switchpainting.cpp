/*
 * Draws the switch from plain state flags, with no widget involved, in whatever coordinates the
 * caller has set up. The lever's tip is worked out once from the on and pressed flags, and the
 * shadow, lever and ball all follow it. Pen and brush are left changed on return.
 */
#include "switchpainting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

void paintSwitch(QPainter &p, bool on, bool pressed, bool enabled)
{
    p.setRenderHint(QPainter::Antialiasing);

    // Mounting plate.
    QRadialGradient plate(QPointF(10, 9), 13);
    plate.setColorAt(0, QColor(0x5a, 0x5a, 0x5a));
    plate.setColorAt(1, QColor(0x1c, 0x1c, 0x1c));
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 0.8));
    p.setBrush(plate);
    p.drawEllipse(QPointF(12, 12), 11.2, 11.2);

    // Nut.
    QRadialGradient nut(QPointF(10, 10), 7);
    nut.setColorAt(0, QColor(0x8a, 0x8a, 0x8a));
    nut.setColorAt(0.7, QColor(0x4a, 0x4a, 0x4a));
    nut.setColorAt(1, QColor(0x2a, 0x2a, 0x2a));
    p.setPen(QPen(QColor(0x0c, 0x0c, 0x0c), 0.6));
    p.setBrush(nut);
    p.drawEllipse(QPointF(12, 12), 5.0, 5.0);

    // Lever: a tapered bat from the nut's centre to a ball tip.
    const qreal dir = on ? -1.0 : 1.0;
    const qreal reach = pressed ? 7.0 : 9.0;
    const QPointF base(12, 12);
    // y grows downwards, so on puts the tip at y = 3 and off at y = 21; a press shortens the reach
    // and gives 5 or 19. At full reach the ball's 2.8 radius still fits the 24-unit box.
    const QPointF tip(12, 12 + dir * reach);
    QPainterPath lever;
    lever.moveTo(base.x() - 1.8, base.y());
    lever.lineTo(tip.x() - 1.5, tip.y());
    lever.lineTo(tip.x() + 1.5, tip.y());
    lever.lineTo(base.x() + 1.8, base.y());
    lever.closeSubpath();
    // Shadow on the plate, so the lever reads in both positions.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(lever.translated(1.2, 1.2));
    p.drawEllipse(tip + QPointF(1.2, 1.2), 2.8, 2.8);
    // Both stops share one y, so the shading runs across the lever and is the same whether it
    // points up or down.
    QLinearGradient chrome(QPointF(9.5, 0), QPointF(14.5, 0));
    chrome.setColorAt(0, QColor(0x70, 0x70, 0x70));
    chrome.setColorAt(0.35, QColor(0xff, 0xff, 0xff));
    chrome.setColorAt(1, QColor(0x55, 0x55, 0x55));
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 0.6));
    p.setBrush(chrome);
    p.drawPath(lever);

    QRadialGradient ball(tip + QPointF(-0.9, -0.9), 3.2);
    ball.setColorAt(0, Qt::white);
    ball.setColorAt(1, QColor(0x70, 0x70, 0x70));
    // Only the brush changes here; the ball keeps the lever's thin dark outline.
    p.setBrush(ball);
    p.drawEllipse(tip, 2.8, 2.8);

    if (!enabled) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xa0, 0xa0, 0xa0, 0x90));
        // Covers exactly the plate's ellipse, after everything else, so the lever is greyed too.
        p.drawEllipse(QPointF(12, 12), 11.2, 11.2);
    }
}
