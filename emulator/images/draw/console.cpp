// The console's pictures: the nameplate and the two switch states.
#include "drawing.h"
#include "switchpainting.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

namespace {

// Text cut into metal: a light lip below-right, the dark cut itself on top.
void engrave(QPainter &p, const QRectF &box, const QString &text, const QFont &font, qreal depth)
{
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 200));
    // The shifted light copy goes first so that the dark one covers the overlap and leaves just a
    // thin light edge showing.
    p.drawText(box.translated(depth, depth), Qt::AlignCenter, text);
    p.setPen(QColor(0x2a, 0x2c, 0x30));
    p.drawText(box, Qt::AlignCenter, text);
}

// The light stroke lies one full width below the dark one, so they touch without overlapping: at
// width 4 their centres are 4 apart. The shift is vertical only, which suits level lines.
void engraveLine(QPainter &p, QPointF from, QPointF to, qreal width)
{
    p.setPen(QPen(QColor(255, 255, 255, 190), width));
    p.drawLine(from + QPointF(0, width), to + QPointF(0, width));
    p.setPen(QPen(QColor(0x3a, 0x3c, 0x40), width));
    p.drawLine(from, to);
}

void screw(QPainter &p, QPointF c, qreal r, qreal slotAngle)
{
    // The highlight sits up and left of the centre. For r = 18 the gradient reaches 23.4 from
    // there, while the far rim is about 26.9 away, so the lower right keeps the darkest colour.
    QRadialGradient head(c + QPointF(-r * 0.35, -r * 0.35), r * 1.3);
    head.setColorAt(0, QColor(0xf6, 0xf6, 0xf6));
    head.setColorAt(0.6, QColor(0x9e, 0xa0, 0xa4));
    head.setColorAt(1, QColor(0x5a, 0x5c, 0x60));
    p.setPen(QPen(QColor(0x40, 0x40, 0x44), 3));
    p.setBrush(head);
    p.drawEllipse(c, r, r);
    p.save();
    // Moving the origin to the centre before rotating turns the slot about the screw itself; in
    // the other order it would swing around the picture's corner. The restore below undoes both
    // for the next caller.
    p.translate(c);
    p.rotate(slotAngle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x34));
    p.drawRoundedRect(QRectF(-r * 0.8, -r * 0.13, r * 1.6, r * 0.26), 3, 3);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawRect(QRectF(-r * 0.8, r * 0.13, r * 1.6, 2.5));
    p.restore();
}

// A brushed aluminium nameplate with the machine's name engraved.
QImage drawLogo()
{
    const int w = 1226, h = 510;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the corners outside the rounded plate are never
    // painted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The inset of 4 leaves room for the outer half of the 6 wide edge pen, which reaches 3 beyond
    // the outline.
    const QRectF plate(4, 4, w - 8, h - 8);
    QPainterPath outline;
    outline.addRoundedRect(plate, 28, 28);

    // The axis slants from the top left corner to (367.8, 510), so the bands of shade run
    // obliquely; points past its end keep the last colour.
    QLinearGradient metal(0, 0, w * 0.3, h);
    metal.setColorAt(0, QColor(0xe4, 0xe5, 0xe7));
    metal.setColorAt(0.45, QColor(0xb4, 0xb6, 0xba));
    metal.setColorAt(0.7, QColor(0xd2, 0xd3, 0xd6));
    metal.setColorAt(1, QColor(0x9a, 0x9c, 0xa0));
    p.fillPath(outline, metal);

    // Brushing: fine horizontal streaks, fixed seed so the picture is stable.
    p.save();
    p.setClipPath(outline);
    QRandomGenerator random(1024);
    for (int i = 0; i < 2600; ++i) {
        const qreal y = random.bounded(double(h));
        // Starts range from -200 to just under 1026, so some streaks enter from beyond the left
        // edge; lengths run from 120 to just under 720.
        const qreal x = random.bounded(double(w)) - 200;
        const qreal len = 120 + random.bounded(600.0);
        const bool light = random.bounded(2) == 0;
        p.setPen(QPen(light ? QColor(255, 255, 255, 28 + random.bounded(30))
                            : QColor(0x40, 0x40, 0x48, 14 + random.bounded(20)),
            0.8 + random.bounded(1.2)));
        p.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
    // Dropping the clip here matters: it would cut away the outer half of the edge drawn next.
    p.restore();

    // Bevelled edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x50, 0x52, 0x56), 6));
    p.drawPath(outline);
    p.setPen(QPen(QColor(255, 255, 255, 170), 3));
    p.drawRoundedRect(plate.adjusted(7, 7, -7, -7), 22, 22);

    // Engraved frame inside the screws.
    const QRectF frame = plate.adjusted(70, 44, -70, -44);
    // The plate is 1218 by 502, so the frame is 1078 by 414 with its corner at (74, 48). The
    // screws reach only to x = 60, clear of it.
    p.setPen(QPen(QColor(255, 255, 255, 190), 5));
    p.drawRoundedRect(frame.translated(3, 3), 14, 14);
    p.setPen(QPen(QColor(0x3a, 0x3c, 0x40), 5));
    p.drawRoundedRect(frame, 14, 14);

    screw(p, QPointF(42, 42), 18, 30);
    screw(p, QPointF(w - 42, 42), 18, -50);
    screw(p, QPointF(42, h - 42), 18, 75);
    screw(p, QPointF(w - 42, h - 42), 18, 10);

    QFont name(QStringLiteral("DejaVu Serif"));
    name.setBold(true);
    // A size in pixels keeps the lettering in proportion to the fixed picture, whatever the device
    // resolution.
    name.setPixelSize(210);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 48);
    // Letter spacing also follows the last letter: shift by half of it to centre.
    engrave(p, QRectF(frame.left() + 24, frame.top() + 6, frame.width(), 250),
        QStringLiteral("ВОРН"), name, 5);

    // Measured from the frame's top, the rows follow without overlap: name 6 to 256, this line at
    // 268, caption 280 to 350, number 350 to 406, within a height of 414.
    engraveLine(p, QPointF(frame.left() + 60, frame.top() + 268),
        QPointF(frame.right() - 60, frame.top() + 268), 4);

    QFont line(QStringLiteral("DejaVu Sans"));
    line.setBold(true);
    line.setPixelSize(40);
    line.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    engrave(p, QRectF(frame.left(), frame.top() + 280, frame.width(), 70),
        QStringLiteral("ЭЛЕКТРОННАЯ ЦИФРОВАЯ МАШИНА"), line, 3);

    QFont number(QStringLiteral("DejaVu Sans"));
    number.setPixelSize(38);
    number.setBold(true);
    number.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    engrave(p, QRectF(frame.left(), frame.top() + 350, frame.width(), 56),
        QStringLiteral("ЗАВОДСКОЙ № 017"), number, 2);
    return image;
}

// The same strokes as the Switch widget paints, in its 24x24 box.
QImage drawSwitch(bool on)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintSwitch(p, on);
    return image;
}

// A PictureFunction takes no arguments, so each switch state needs a function of its own.
QImage drawSwitchOn()
{
    return drawSwitch(true);
}

QImage drawSwitchOff()
{
    return drawSwitch(false);
}

// The constants exist for their initialisers, which add the pictures to the list before main walks
// it.
const bool logoRegistered = registerPicture("logo.png", drawLogo);
const bool switchOnRegistered = registerPicture("switch_on_24px.png", drawSwitchOn);
const bool switchOffRegistered = registerPicture("switch_off_24px.png", drawSwitchOff);

} // namespace
