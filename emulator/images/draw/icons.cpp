// The printer window's key icons, 16 x 16: a green plus (add a comment) and
// a broom sweeping (clear the printout).
#include "drawing.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage blankIcon()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QImage drawListAdd()
{
    QImage image = blankIcon();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plus;
    plus.setFillRule(Qt::WindingFill);
    plus.addRoundedRect(QRectF(1.5, 6, 13, 4), 1, 1);
    plus.addRoundedRect(QRectF(6, 1.5, 4, 13), 1, 1);
    QLinearGradient fill(0, 1, 0, 15);
    fill.setColorAt(0, QColor(138, 226, 52));
    fill.setColorAt(1, QColor(78, 154, 6));
    painter.setPen(QPen(QColor(45, 100, 8), 1));
    painter.setBrush(fill);
    painter.drawPath(plus.simplified());
    return image;
}

QImage drawEditClear()
{
    QImage image = blankIcon();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Handle, from the top right down to the head.
    painter.setPen(QPen(QColor(143, 89, 2), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(14, 1.5), QPointF(8, 8));
    // Binding of the bristles.
    painter.setPen(QPen(QColor(85, 87, 83), 1));
    painter.setBrush(QColor(186, 189, 182));
    QPolygonF binding;
    binding << QPointF(6.5, 6.5) << QPointF(9.5, 9.5) << QPointF(8, 11) << QPointF(5, 8);
    painter.drawPolygon(binding);
    // Bristles fanning out to the bottom left.
    QPolygonF bristles;
    bristles << QPointF(5, 8) << QPointF(8, 11) << QPointF(4.5, 15) << QPointF(0.5, 14)
             << QPointF(1, 11);
    painter.setBrush(QColor(252, 233, 79));
    painter.setPen(QPen(QColor(196, 160, 0), 1));
    painter.drawPolygon(bristles);
    painter.setPen(QPen(QColor(196, 160, 0), 0.8));
    painter.drawLine(QPointF(6, 9.5), QPointF(2.5, 14.2));
    painter.drawLine(QPointF(5, 8.6), QPointF(1, 12.5));
    // A little dust swept aside.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(136, 138, 133));
    painter.drawEllipse(QPointF(11.5, 13.5), 1, 1);
    painter.drawEllipse(QPointF(14, 11.5), 0.8, 0.8);
    return image;
}

const bool listAddRegistered = registerPicture("list-add.png", drawListAdd);
const bool editClearRegistered = registerPicture("edit-clear.png", drawEditClear);

} // namespace
