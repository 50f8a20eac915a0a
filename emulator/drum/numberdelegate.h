#pragma once

#include <QItemDelegate>
#include <QString>

class QValidator;

// Item delegate for a number of a fixed width in bits, written in radix 8, 10
// or 2: each editor is a ReplaceLineEdit with an input mask and a validator
// for exactly that many digits. Any other radix gives editors without either.
class NumberDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    NumberDelegate(int bits, int base, QObject *parent);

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
    int bits;
    int base;
    QString inputMask;
    QValidator *validator = nullptr; // owned by this delegate, shared by its editors
};
