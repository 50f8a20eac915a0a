#pragma once

#include <QCheckBox>

class Switch : public QCheckBox
{
    Q_OBJECT

public:
    explicit Switch(QWidget *parent = nullptr);
};
