/*
 * A line edit that swallows Backspace and Delete and hands other key presses to QLineEdit.
 */
#include "replacelineedit.h"

#include <QKeyEvent>

ReplaceLineEdit::ReplaceLineEdit(QWidget *parent) : QLineEdit(parent) {}

void ReplaceLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return;
    QLineEdit::keyPressEvent(event);
}
