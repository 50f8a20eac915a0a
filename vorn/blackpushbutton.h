#pragma once

#include <QPushButton>

class QPainter;

// A round black push key in a chrome ring. The text the forms give it is
// not shown: the key is too small for it, its caption stands beside it.
class BlackPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit BlackPushButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};

// Paints a round black key filling the widget's square; shared with
// BlackButton.
void paintBlackKey(QPainter *painter, const QWidget *widget, bool down);
