#pragma once

#include <QCheckBox>

class QPainter;
class QRectF;

// A toggle switch: a checkbox drawn as a lever on a round nut, up when on.
// The whole widget is the hit area, so the forms can give it a small fixed
// size and an empty text.
class Switch : public QCheckBox
{
    Q_OBJECT

public:
    explicit Switch(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
