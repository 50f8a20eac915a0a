#include "analogclock.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTime>
#include <QTimer>

namespace {

// The dial is drawn on a 200 x 200 square centred on the origin and scaled
// to the widget, so every size gets the same proportions.
constexpr qreal dialRadius = 96;

void drawHand(
    QPainter &painter, qreal angle, qreal length, qreal tail, qreal width, const QColor &colour)
{
    painter.save();
    painter.rotate(angle);
    QPainterPath hand;
    hand.moveTo(-width / 2, tail);
    hand.lineTo(-width / 4, -length);
    hand.lineTo(width / 4, -length);
    hand.lineTo(width / 2, tail);
    hand.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(hand);
    painter.restore();
}

} // namespace

AnalogClock::AnalogClock(QWidget *parent)
    : QWidget(parent)
    , timer(new QTimer(this))
{
    connect(timer, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
    timer->start(1000);
}

QSize AnalogClock::sizeHint() const
{
    return QSize(121, 121);
}

void AnalogClock::paintEvent(QPaintEvent *)
{
    const QTime now = QTime::currentTime();
    const int side = qMin(width(), height());

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(side / 200.0, side / 200.0);

    // Bezel: a dark ring with a little light from the top, then the face.
    QLinearGradient bezel(0, -dialRadius, 0, dialRadius);
    bezel.setColorAt(0, QColor(0x5a, 0x5a, 0x5a));
    bezel.setColorAt(1, QColor(0x1e, 0x1e, 0x1e));
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    painter.setBrush(bezel);
    painter.drawEllipse(QPointF(0, 0), dialRadius, dialRadius);

    QRadialGradient face(QPointF(-20, -25), dialRadius);
    face.setColorAt(0, QColor(0xf4, 0xf1, 0xe6));
    face.setColorAt(1, QColor(0xcf, 0xca, 0xb8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(face);
    painter.drawEllipse(QPointF(0, 0), dialRadius - 8, dialRadius - 8);

    // Marks: thick for the hours, thin for the minutes.
    const QColor ink(0x2a, 0x2a, 0x2a);
    for (int i = 0; i < 60; ++i) {
        const bool hour = i % 5 == 0;
        painter.setPen(QPen(ink, hour ? 4.0 : 1.2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(
            QPointF(0, -(dialRadius - 12)), QPointF(0, -(dialRadius - (hour ? 26 : 18))));
        painter.rotate(6.0);
    }

    const qreal seconds = now.second();
    const qreal minutes = now.minute() + seconds / 60.0;
    const qreal hours = (now.hour() % 12) + minutes / 60.0;
    drawHand(painter, hours * 30.0, 46, 12, 8, ink);
    drawHand(painter, minutes * 6.0, 70, 14, 6, ink);

    // The second hand in the amber of the lit lamps.
    const QColor amber(0xe0, 0x80, 0x20);
    painter.save();
    painter.rotate(seconds * 6.0);
    painter.setPen(QPen(amber, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, 18), QPointF(0, -(dialRadius - 14)));
    painter.restore();

    painter.setPen(Qt::NoPen);
    painter.setBrush(amber);
    painter.drawEllipse(QPointF(0, 0), 5, 5);
    painter.setBrush(ink);
    painter.drawEllipse(QPointF(0, 0), 2, 2);
}
