#pragma once

#include <QPushButton>

class DigitButton : public QPushButton
{
    Q_OBJECT

public:
    explicit DigitButton(QWidget *parent = nullptr);
};
