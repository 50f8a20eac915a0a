#pragma once

#include "punchtape.h"

#include <QMenu>
#include <QWidget>

namespace Ui {
class ControlReadDevice;
}

// The control reader: owns the tape, shows it beside a scroll bar whose value
// is the cursor (the first frame shown), and takes punched frames.
class ControlReadDevice : public QWidget
{
    Q_OBJECT

public:
    explicit ControlReadDevice(QWidget *parent = nullptr);
    ~ControlReadDevice() override;

    // Writes frame as the second frame shown and advances the cursor by one;
    // the tape grows with blank frames where needed, no frame is shifted.
    void punch(TapeFrame frame);

    // Replaces the tape by the tape file at fileName; the cursor stays where
    // it is unless the new tape is shorter. A file that cannot be opened
    // changes nothing. This is the dialog-free part of "Загрузить".
    void loadTapeFile(const QString &fileName);

    const PunchTape &punchTape() const { return tape; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void newTape();
    void loadTape();
    void saveTape();

private:
    Ui::ControlReadDevice *ui;
    PunchTape tape;
    QMenu contextMenu;
};
