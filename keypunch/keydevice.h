#pragma once

#include "punchtape.h"

#include <QVector>
#include <QWidget>

class ControlReadDevice;
class QButtonGroup;

namespace Ui {
class KeyDevice;
}

// The keypunch: composes one frame on latching keys and punches it into the
// control reader's tape. Keys stay latched after a punch; "Вз" releases them.
//
//   column 0      "И" (8)
//   column 1      "З" (2) or "-" (4), the later press wins
//   columns 2-10  the digit of the latched key of keys9group .. keys1group
class KeyDevice : public QWidget
{
    Q_OBJECT

public:
    // reader is not owned and must outlive this window.
    explicit KeyDevice(ControlReadDevice *reader, QWidget *parent = nullptr);
    ~KeyDevice() override;

    const TapeFrame &frame() const { return composedFrame; }

private slots:
    void on_keys1group_idClicked(int id);
    void on_keys2group_idClicked(int id);
    void on_keys3group_idClicked(int id);
    void on_keys4group_idClicked(int id);
    void on_keys5group_idClicked(int id);
    void on_keys6group_idClicked(int id);
    void on_keys7group_idClicked(int id);
    void on_keys8group_idClicked(int id);
    void on_keys9group_idClicked(int id);
    void on_andButton_clicked();
    void on_punchButton_clicked();
    void on_zoneButton_clicked();
    void on_returnButton_clicked();
    void on_minusButton_clicked();

private:
    // Group N sets frame column 11 - N.
    void setDigit(int group, int digit);

    TapeFrame composedFrame;
    Ui::KeyDevice *ui;
    QVector<QButtonGroup *> keyGroups; // keys1group .. keys9group, not owned
    ControlReadDevice *reader;
};
