#include "drumwidget.h"

#include "numberdelegate.h"
#include "replacelineedit.h"
#include "vorn_cpu.h"

#include <QDebug>
#include <QHeaderView>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <QtMath>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Half-word address of the left half of the last drum word: the first row
// never starts beyond it.
constexpr int lastPosition = VORN::halfAddressCount - 2; // 03776
constexpr int drumWords = static_cast<int>(VORN::CPU::drumWordsNumber);

QString addressLabel(int half)
{
    return QLatin1Char('0') + QString::number(half, 8);
}

} // namespace

DrumWidget::DrumWidget(VORN::Word *drum, QWidget *parent)
    : QWidget(parent)
    , base(8)
    , drum(drum)
    , position(0)
{
    ui.setupUi(this);
    ui.formatGroup->setId(ui.octSwitch, 8);
    ui.formatGroup->setId(ui.binSwitch, 2);
    // The two halves share the table's width; fitColumns keeps that wide
    // enough for both.
    ui.drumView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    installDelegate();
    fitColumns();
    // The first fill comes with the first resize, when the window is shown.
}

void DrumWidget::setLock(std::mutex *lock)
{
    this->lock = lock;
}

void DrumWidget::setPosition(int position)
{
    qDebug() << "void DrumWidget::setPosition(int)" << position;
    // The scroll bar keeps to 0..2046; a caller passing anything else must
    // not make the table read past the drum's last word.
    this->position = std::clamp(position, 0, lastPosition);
    updateView();
}

void DrumWidget::updateView()
{
    // Filling the table must not come back as an edit of the drum.
    const QSignalBlocker blocker(ui.drumView);

    ui.drumView->setRowCount(1); // row 0 gives the row height
    const int rowHeight = ui.drumView->rowHeight(0);
    const int visible = rowHeight > 0 ? std::max(ui.drumView->height() / rowHeight - 1, 0) : 0;
    int rows = visible;
    if (position + 2 * visible > lastPosition)
        rows = (VORN::halfAddressCount - position) / 2;
    ui.drumView->setRowCount(rows);

    const int first = position / 2;
    std::vector<VORN::Word> words(static_cast<std::size_t>(rows));
    {
        std::optional<VORN::CPUGuard> guard;
        if (lock)
            guard.emplace(*lock);
        std::copy(drum + first, drum + first + rows, words.begin());
    }

    for (int i = 0; i < rows; ++i) {
        const VORN::Word &word = words[static_cast<std::size_t>(i)];
        ui.drumView->setVerticalHeaderItem(i, new QTableWidgetItem(addressLabel(position + 2 * i)));
        ui.drumView->setItem(
            i, 0, new QTableWidgetItem(formatHalfWord(word[1] & VORN::halfWordMask)));
        ui.drumView->setItem(
            i, 1, new QTableWidgetItem(formatHalfWord(word[2] & VORN::halfWordMask)));
    }
}

void DrumWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateView();
}

void DrumWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The table has taken the new face by now: its children are told first.
    if (event->type() == QEvent::FontChange)
        fitColumns();
}

bool DrumWidget::confirmClear()
{
    // Two plain buttons and no Escape button: only "Да" clears, and the box
    // is not dismissed without an answer.
    QMessageBox box(QMessageBox::Question, tr("Очистка ОЗУ"),
        tr("Очистить все ячейки магнитного барабана?"), QMessageBox::NoButton, this);
    QPushButton *yes = box.addButton(tr("Да"), QMessageBox::ActionRole);
    box.addButton(tr("Нет"), QMessageBox::ActionRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

void DrumWidget::on_drumScroll_valueChanged(int value)
{
    qDebug() << "void DrumWidget::on_drumScroll_valueChanged(int)" << value;
    setPosition(value);
}

void DrumWidget::on_formatGroup_idClicked(int id)
{
    const bool fromBinary = base == 2 && id != 2;
    if (id == 2 && base != 2)
        widthBeforeBinary = width();
    base = id;
    installDelegate();
    fitColumns();
    // The window takes the new minimum width at once, growing to it if it
    // must. Back in octal it narrows to its width before binary, unless the
    // operator has narrowed it further since.
    layout()->activate();
    if (fromBinary)
        resize(std::min(width(), widthBeforeBinary), height());
    updateView();
}

void DrumWidget::on_drumView_cellChanged(int row, int column)
{
    if (column != 0 && column != 1) {
        qWarning() << "Недопустимый номер столбца" << column;
        return;
    }
    const QTableWidgetItem *item = ui.drumView->item(row, column);
    // An empty or unparsable text gives 0, as toUInt does.
    const quint64 value = item ? item->text().toUInt(nullptr, base) : 0;
    const int w = position / 2 + row;
    if (row < 0 || w >= drumWords)
        return;

    std::optional<VORN::CPUGuard> guard;
    if (lock)
        guard.emplace(*lock);
    drum[w].setHalf(column == 0 ? 1 : 2, value);
}

void DrumWidget::on_clearButton_clicked()
{
    if (!confirmClear())
        return;
    {
        std::optional<VORN::CPUGuard> guard;
        if (lock)
            guard.emplace(*lock);
        std::fill(drum, drum + drumWords, VORN::Word { 0 });
    }
    updateView();
}

QString DrumWidget::formatHalfWord(quint64 value) const
{
    const QString text = QString::number(value, base);
    if (base == 2)
        return text.rightJustified(VORN::halfWordBits, QLatin1Char('0'));
    if (base == 8)
        return text.rightJustified(VORN::halfWordBits / 3, QLatin1Char('0'));
    return text;
}

void DrumWidget::fitColumns()
{
    // QItemDelegate elides a text wider than its cell less the grid line and
    // a focus-frame margin on each side. The widest text is a run of the
    // radix's widest digit.
    QTableWidget *view = ui.drumView;
    const QFontMetricsF metrics(view->font());
    const qsizetype digits = formatHalfWord(0).size();
    qreal text = 0;
    for (int digit = 0; digit < base; ++digit)
        text = std::max(text, metrics.horizontalAdvance(QString(digits, QChar(u'0' + digit))));
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int column = qCeil(text) + 2 * margin + (view->showGrid() ? 1 : 0);

    // The row header is widest at the last word's address; QHeaderView sizes
    // its sections for a bold label.
    const QHeaderView *header = view->verticalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Vertical;
    option.text = addressLabel(lastPosition);
    QFont bold = header->font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    const int headerWidth
        = header->style()
              ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header)
              .width();

    // The layout adds the scroll bar and the margins to the window's minimum.
    view->setMinimumWidth(2 * view->frameWidth() + headerWidth + 2 * column);
}

void DrumWidget::installDelegate()
{
    // An editor left open on the old delegate would lose its connection to
    // the view: close it first, then let the old delegate go.
    QAbstractItemDelegate *old = ui.drumView->itemDelegate();
    if (old) {
        const auto editors = ui.drumView->viewport()->findChildren<ReplaceLineEdit *>(
            QString(), Qt::FindDirectChildrenOnly);
        for (ReplaceLineEdit *editor : editors) {
            if (!editor->isHidden())
                emit old->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    ui.drumView->setItemDelegate(new NumberDelegate(VORN::halfWordBits, base, this));
    if (old && old->parent() == this)
        old->deleteLater();
}
