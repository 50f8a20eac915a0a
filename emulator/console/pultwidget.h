#pragma once

#include "ui_pultwidget.h"

#include <QVector>
#include <QWidget>

#include <cstdint>

class QButtonGroup;

namespace VORN {
class CPU;
}

// The operator console "Пульт": composes a command on six columns of octal
// digit keys and a number on twelve, writes them into the command register
// and the adder, resets the machine and asks run control to start, stop or
// single-step. All slots run on the GUI thread; CPU writes go under the CPU
// lock.
class PultWIdget : public QWidget
{
    Q_OBJECT

public:
    explicit PultWIdget(VORN::CPU *cpu);
    ~PultWIdget() override;

signals:
    void start();
    void stop();
    void singleStep();
    // After a CPU write by the reset, command-set or adder-set key.
    void regsUpdated();

private slots:
    void on_singleStepButton_clicked();
    void on_resetButton_clicked();
    void on_startButton_clicked();
    void on_stopButton_clicked();
    void on_commandResetButton_clicked();
    void on_commandSetButton_clicked();
    // QButtonGroup reports the clicked key's id by idClicked(int) in Qt 6.
    void on_addr1group_idClicked(int digit);
    void on_addr2group_idClicked(int digit);
    void on_addr3group_idClicked(int digit);
    void on_addr4group_idClicked(int digit);
    void on_addr5group_idClicked(int digit);
    void on_addr6group_idClicked(int digit);
    void on_reg1group_idClicked(int digit);
    void on_reg2group_idClicked(int digit);
    void on_reg3group_idClicked(int digit);
    void on_reg4group_idClicked(int digit);
    void on_reg5group_idClicked(int digit);
    void on_reg6group_idClicked(int digit);
    void on_reg7group_idClicked(int digit);
    void on_reg8group_idClicked(int digit);
    void on_reg9group_idClicked(int digit);
    void on_reg10group_idClicked(int digit);
    void on_reg11group_idClicked(int digit);
    void on_reg12group_idClicked(int digit);
    void on_adderSetButton_clicked();
    void on_adderResetButton_clicked();

private:
    Ui::PultWIdget ui;
    VORN::CPU *cpu;
    // Command layout, bits 0..17; column N (1 = rightmost) is bits 3(N-1)..3N-1.
    std::uint64_t dialedCommand;
    // Sign-magnitude number, bits 0..35, the sign the top bit of column 12.
    std::uint64_t dialedRegister;
    QVector<QButtonGroup *> commandGroups;
    QVector<QButtonGroup *> registerGroups;
};
