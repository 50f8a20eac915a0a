#pragma once

#include <QPushButton>

// The round black key of the power panel; drawn like BlackPushButton, a
// size larger.
class BlackButton : public QPushButton
{
    Q_OBJECT

public:
    explicit BlackButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
