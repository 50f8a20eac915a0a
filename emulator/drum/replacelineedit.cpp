#include "replacelineedit.h"

#include <QKeyEvent>

ReplaceLineEdit::ReplaceLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void ReplaceLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return;
    // A masked line edit would blank a selection before typing into it, and
    // the validator refuses the blanks, so typing over the selection the
    // view makes on opening would do nothing: overwrite from its start.
    if (hasSelectedText() && !inputMask().isEmpty() && !event->text().isEmpty()
        && event->text().at(0).isPrint())
        setCursorPosition(selectionStart());
    QLineEdit::keyPressEvent(event);
}
