#pragma once

#include <QPushButton>

class BlackPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit BlackPushButton(QWidget *parent = nullptr);
};
