#pragma once

#include <QWidget>

class QTimer;

// A clock dial showing the local time; it repaints itself every second.
class AnalogClock : public QWidget
{
    Q_OBJECT

public:
    explicit AnalogClock(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *timer;
};
