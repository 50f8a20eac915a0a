#pragma once

#include <QPushButton>

class BlackButton : public QPushButton
{
    Q_OBJECT

public:
    explicit BlackButton(QWidget *parent = nullptr);
};
