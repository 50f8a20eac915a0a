#pragma once

#include <QPainter>
#include <QWidget>

class PunchTape;

// Draws a stretch of tape from frame `position` down, as many frames as fit.
// The drawing is laid out in a width of 400 units, scaled to the widget.
class PunchTapeViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PunchTapeViewWidget(QWidget *parent = nullptr);
    ~PunchTapeViewWidget() override;

    // The tape is not owned; it is shown from frame 0.
    void setTape(const PunchTape *newTape);

public slots:
    void setPosition(int newVal);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawFrame(int n);

    const PunchTape *tape = nullptr;
    QPainter painter; // reused by every repaint
    int position = 0;
};
