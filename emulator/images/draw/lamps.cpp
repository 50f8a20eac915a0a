// The two lamp pictures: a round lamp filling a 24 x 24 square, transparent
// outside the circle.
#include "drawing.h"

#include <QPainter>
#include <QRadialGradient>

namespace {

constexpr int lampSide = 24;

QImage drawLamp(const QColor &centre, const QColor &edge, const QColor &rim, int glow)
{
    QImage image(lampSide, lampSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QPointF middle(lampSide / 2.0, lampSide / 2.0);
    const qreal radius = lampSide / 2.0 - 0.5;

    // The glass: the centre colour over the middle, darkening to the edge.
    QRadialGradient glass(middle, radius);
    glass.setColorAt(0.0, centre);
    glass.setColorAt(0.35, centre);
    glass.setColorAt(1.0, edge);
    painter.setPen(QPen(rim, 1.0));
    painter.setBrush(glass);
    painter.drawEllipse(middle, radius, radius);

    // A small reflection above and left of the middle, clear of the centre.
    QRadialGradient reflection(QPointF(8, 7.5), 3.5);
    reflection.setColorAt(0.0, QColor(255, 255, 255, glow));
    reflection.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(reflection);
    painter.drawEllipse(QPointF(8, 7.5), 3.5, 3.5);
    return image;
}

QImage lampOn()
{
    return drawLamp(
        QColor(0xff, 0xac, 0x54), QColor(0xc8, 0x62, 0x14), QColor(0x5a, 0x32, 0x0e), 170);
}

QImage lampOff()
{
    return drawLamp(
        QColor(0x78, 0x74, 0x5d), QColor(0x46, 0x44, 0x36), QColor(0x26, 0x25, 0x1e), 60);
}

const bool registered
    = registerPicture("lamp_on.png", lampOn) && registerPicture("lamp_off.png", lampOff);

} // namespace
