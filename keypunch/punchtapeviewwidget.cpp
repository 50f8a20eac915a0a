/*
 * Paints the tape as a vertical strip, white holes on black, with frame numbers at the left.
 * setTape() and setPosition() only store their value and schedule a repaint; paintEvent() then
 * sets up the scale and calls drawFrame() for each frame in view. Drawing coordinates are logical
 * units, not pixels.
 */
#include "punchtapeviewwidget.h"

#include "punchtape.h"

#include <QDebug>

namespace {

constexpr int LogicalWidth = 400;
constexpr int FrameHeight = 190;
constexpr int StripWidth = 50;
constexpr int RowCount = 4;

// The four rows are 47.5 units apart and fill the 190 of a frame; truncation gives tops of 13, 61,
// 108 and 156.
int markTop(int row)
{
    return int(13.85 + 47.5 * row);
}
int holeTop(int row)
{
    return int(9 + 47.5 * row);
}
// Column 0 starts at 103 and column 10 at 333; with a width of 12 the holes stay between the edge
// marks at 70 and 351.
int holeLeft(int column)
{
    return 103 + 23 * column;
}

} // namespace

PunchTapeViewWidget::PunchTapeViewWidget(QWidget *parent)
    : QWidget(parent)
{
}

PunchTapeViewWidget::~PunchTapeViewWidget() = default;

void PunchTapeViewWidget::setTape(const PunchTape *newTape)
{
    tape = newTape;
    position = 0;
    update();
}

void PunchTapeViewWidget::setPosition(int newVal)
{
    position = newVal;
    update();
}

void PunchTapeViewWidget::paintEvent(QPaintEvent *)
{
    // A negative position would index before the tape; a widget without
    // width has no scale.
    if (!tape || position < 0 || width() <= 0 || height() <= 0)
        return;
    const double w = width();
    const double h = height();
    // The widget's height in logical units, which makes both scale factors equal. A 200 by 380
    // widget gives 760, a scale of 0.5 and room for four frames.
    const double visibleHeight = LogicalWidth * h / w;

    painter.begin(this);
    painter.scale(w / LogicalWidth, h / visibleHeight);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    const int visible = int(visibleHeight);
    int drawnHeight = 0;
    for (int n = 0; visible > 0 && position + n < tape->size(); ++n) {
        drawFrame(n);
        drawnHeight += FrameHeight;
        // The last frame may be cut by the edge: a visible height of 500 takes three frames, 570
        // units.
        if (drawnHeight >= visible)
            break;
    }
    // The painter is a member, so no destructor ends it between repaints.
    painter.end();
}

void PunchTapeViewWidget::drawFrame(int n)
{
    qDebug() << Q_FUNC_INFO;
    const int y = FrameHeight * n;
    const TapeFrame &frame = tape->at(position + n);

    painter.fillRect(QRect(0, y, StripWidth, FrameHeight), Qt::white);
    painter.setPen(Qt::black);
    painter.drawLine(0, y, StripWidth, y);
    painter.setFont(QFont(QStringLiteral("Sans"), 17));
    painter.drawText(QRect(0, y + 10, 50, 50), 0, QString::number(position + n));

    // Without a pen, drawRect() only fills with the white brush set in paintEvent(). The next
    // frame sets the black pen again for its line and number.
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(StripWidth, y, LogicalWidth - StripWidth, FrameHeight), Qt::black);
    for (int row = 0; row < RowCount; ++row) {
        painter.drawRect(QRect(70, y + markTop(row), 28, 19));
        painter.drawRect(QRect(351, y + markTop(row), 28, 19));
        for (int column = 0; column < TapeFrame::ColumnCount; ++column) {
            if (TapeFrame::hasHole(frame.columns[column], row))
                painter.drawRect(QRect(holeLeft(column), y + holeTop(row), 12, 30));
        }
    }
}
