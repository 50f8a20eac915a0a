#include "intdelegate.h"

#include <QKeyEvent>
#include <QSpinBox>

IntDelegate::IntDelegate(QObject *parent, int minimum, int maximum, int step)
    : QItemDelegate(parent)
    , minimum(minimum)
    , maximum(maximum)
    , step(step)
{
    // A closed editor reports editingFinished once more when the view takes
    // its focus (see NumberDelegate's constructor).
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *editor) {
        if (auto *spinBox = qobject_cast<QSpinBox *>(editor))
            disconnect(
                spinBox, &QSpinBox::editingFinished, this, &IntDelegate::commitAndCloseEditor);
    });
}

QWidget *IntDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QSpinBox(parent);
    editor->setValue(0);
    editor->setMinimum(minimum);
    editor->setMaximum(maximum);
    editor->setSingleStep(step);
    connect(editor, &QSpinBox::editingFinished, this, &IntDelegate::commitAndCloseEditor);
    return editor;
}

void IntDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *spinBox = qobject_cast<QSpinBox *>(editor))
        spinBox->setValue(index.data(Qt::DisplayRole).toInt());
}

void IntDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *spinBox = qobject_cast<QSpinBox *>(editor))
        model->setData(index, QString::number(spinBox->value()), Qt::EditRole);
}

bool IntDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Return and Enter belong to the spin box, whose editingFinished commits
    // and closes; the base class would queue a second commit and close (see
    // NumberDelegate::eventFilter).
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return false;
    }
    return QItemDelegate::eventFilter(object, event);
}

void IntDelegate::commitAndCloseEditor()
{
    auto *editor = qobject_cast<QSpinBox *>(sender());
    if (!editor)
        return;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}
