/*
 * Paints a latching key from its palette and state, and offers a helper that clears the latch of a
 * whole group. Being down and being checked both give the sunken cap, but only being checked adds
 * the ring, so a key held by the mouse looks different from a latched one. Painting goes from
 * skirt to cap, ring and digit, each covering what lies below.
 */
#include "digitbutton.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLinearGradient>
#include <QPainter>

DigitButton::DigitButton(QWidget *parent)
    : QPushButton(parent)
{
    setCheckable(true);
}

namespace {

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    // Linear per channel: t = 0 gives a, t = 1 gives b, and black mixed with white at 0.3 gives
    // 30% grey. The result is opaque, as alpha is not carried over.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
        a.greenF() + (b.greenF() - a.greenF()) * t, a.blueF() + (b.blueF() - a.blueF()) * t);
}

} // namespace

QSize DigitButton::sizeHint() const
{
    return QSize(18, 18);
}

QSize DigitButton::minimumSizeHint() const
{
    return QSize(12, 12);
}

void DigitButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor face = palette().color(group, QPalette::Button);
    const QColor digit = palette().color(group, QPalette::ButtonText);
    const bool latched = isChecked();
    const bool pressed = latched || isDown();

    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The key's skirt: dark, so that light and dark faces both stand out.
    p.setPen(QPen(QColor(0x18, 0x18, 0x18), 1));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRoundedRect(outer, 3, 3);

    // The cap, smaller and shifted down when pressed in.
    const qreal inset = pressed ? 2.0 : 1.5;
    // Insets from left, top, right and bottom are 1.5, 1, 1.5, 2.5 raised and 2, 2, 2, 1.5
    // pressed. Both take 3.5 off the height, so the digit keeps its font size when the key moves.
    QRectF cap = outer.adjusted(
        inset, inset - (pressed ? 0 : 0.5), -inset, -inset - (pressed ? -0.5 : 1.0));
    // Lit from above: towards white at the top of a raised cap, towards
    // black at the top of a pressed one (lighter() cannot lift black).
    QLinearGradient shade(cap.topLeft(), cap.bottomLeft());
    if (pressed) {
        shade.setColorAt(0, mix(face, Qt::black, 0.35));
        shade.setColorAt(1, face);
    } else {
        shade.setColorAt(0, mix(face, Qt::white, 0.3));
        shade.setColorAt(1, mix(face, Qt::black, 0.15));
    }
    p.setPen(QPen(mix(face, Qt::black, 0.5), 0.6));
    p.setBrush(shade);
    p.drawRoundedRect(cap, 2, 2);

    if (latched) {
        p.setPen(QPen(QColor(0xff, 0xb0, 0x00), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(outer.adjusted(0.6, 0.6, -0.6, -0.6), 2.6, 2.6);
    }

    QFont font = p.font();
    font.setBold(true);
    // An 18-pixel-high key has a 13.5-high cap, and 9.72 is cut to 9 pixels; the floor of 7 holds
    // for tiny keys.
    font.setPixelSize(qMax(7, int(cap.height() * 0.72)));
    p.setFont(font);
    p.setPen(digit);
    p.drawText(cap.translated(0, pressed ? 0.5 : 0), Qt::AlignCenter, text());
}

void releaseKeys(QButtonGroup *group)
{
    QAbstractButton *checked = group->checkedButton();
    if (!checked)
        return;
    group->setExclusive(false);
    checked->setChecked(false);
    // Restored only after the uncheck, so the group always leaves here exclusive.
    group->setExclusive(true);
}
