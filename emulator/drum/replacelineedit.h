#pragma once

#include <QLineEdit>

// A line edit whose digits can only be overwritten: Backspace and Delete do
// nothing, so the masked text never shifts or loses a position.
class ReplaceLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ReplaceLineEdit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
