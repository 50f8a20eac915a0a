#include "numberdelegate.h"

#include "replacelineedit.h"

#include <QDebug>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

NumberDelegate::NumberDelegate(int bits, int base, QObject *parent)
    : QItemDelegate(parent)
    , bits(bits)
    , base(base)
{
    // "9" is a required decimal digit, "B" a required binary one. The
    // validator narrows the digits further (no 8 or 9 in octal); it matches
    // the whole text, as QRegularExpressionValidator anchors its pattern.
    // However an editor is closed (Return, Escape, a focus-out), the view
    // then takes the focus from it and the line edit reports editingFinished
    // once more, for an editor the view no longer holds. Connected before
    // the view connects to closeEditor, so this runs first.
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *editor) {
        if (auto *lineEdit = qobject_cast<QLineEdit *>(editor))
            disconnect(
                lineEdit, &QLineEdit::editingFinished, this, &NumberDelegate::commitAndCloseEditor);
    });

    QString pattern;
    int digits = 0;
    QChar maskChar;
    switch (base) {
    case 8:
        digits = bits / 3;
        maskChar = QLatin1Char('9');
        pattern = QStringLiteral("[0-7]{%1}");
        break;
    case 10:
        digits = bits / 4;
        maskChar = QLatin1Char('9');
        pattern = QStringLiteral("[0-9]{%1}");
        break;
    case 2:
        digits = bits;
        maskChar = QLatin1Char('B');
        pattern = QStringLiteral("[01]{%1}");
        break;
    default:
        return;
    }
    inputMask = QString(digits, maskChar);
    validator = new QRegularExpressionValidator(QRegularExpression(pattern.arg(digits)), this);
}

QWidget *NumberDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new ReplaceLineEdit(parent);
    editor->setInputMask(inputMask);
    connect(editor, &QLineEdit::editingFinished, this, &NumberDelegate::commitAndCloseEditor);
    editor->setValidator(validator);
    return editor;
}

void NumberDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *lineEdit = qobject_cast<ReplaceLineEdit *>(editor))
        lineEdit->setText(index.data(Qt::DisplayRole).toString());
}

void NumberDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<ReplaceLineEdit *>(editor);
    if (!lineEdit)
        return;
    model->setData(index, lineEdit->text(), Qt::EditRole);
    qDebug() << lineEdit->text();
}

bool NumberDelegate::eventFilter(QObject *object, QEvent *event)
{
    // On Return and Enter the base class lets the editor have the key and
    // also queues a commit and close of its own. By the time that runs, the
    // editor's editingFinished has committed and closed it, and the view
    // warns of an editor it no longer holds. So these keys go to the editor
    // alone. An incomplete text is not finished: the key stops here and the
    // editor stays open, as with the base class.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const auto *lineEdit = qobject_cast<QLineEdit *>(object);
            return lineEdit && !lineEdit->hasAcceptableInput();
        }
    }
    return QItemDelegate::eventFilter(object, event);
}

void NumberDelegate::commitAndCloseEditor()
{
    auto *editor = qobject_cast<ReplaceLineEdit *>(sender());
    if (!editor)
        return;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}
