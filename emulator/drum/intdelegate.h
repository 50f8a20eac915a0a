/*
 * Edits an integer cell in steps between two bounds, all three given at construction. The view
 * calls createEditor, then setEditorData to fill the editor, and setModelData once the delegate
 * emits commitData.
 */
#pragma once

#include <QItemDelegate>

// Item delegate whose editor is a spin box within [minimum, maximum].
class IntDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    IntDelegate(QObject *parent, int minimum, int maximum, int step);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

public slots:
    void commitAndCloseEditor();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    int minimum;
    int maximum;
    int step;
};
