#pragma once

#include "ui_drumwidget.h"

#include <QWidget>

#include <mutex>

namespace VORN {
struct Word;
}

class NumberDelegate;

// The drum window: the 1024 drum words as a table of half-words, one row per
// word (left half in column 0, right half in column 1), in octal or binary.
// The table holds only the rows that fit; the separate scroll bar chooses the
// half-word address of the first row. The table is never narrower than its
// widest cells: binary widens the window as far as it needs, and octal gives
// the width back.
//
// Threads: everything here runs on the GUI thread. The drum is shared with
// the run thread; when a lock is set, every read and write of the drum goes
// under it, held only while half-words are copied in or out.
class DrumWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DrumWidget(VORN::Word *drum, QWidget *parent = nullptr);

    // The CPU lock guarding the drum (not owned); null leaves the drum
    // unguarded. Set once by the start-up, before the machine runs.
    void setLock(std::mutex *lock);

public slots:
    void setPosition(int position);
    void updateView();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

    // Asks the operator whether to clear the whole drum.
    virtual bool confirmClear();

private slots:
    void on_drumScroll_valueChanged(int value);
    void on_formatGroup_idClicked(int id);
    void on_drumView_cellChanged(int row, int column);
    void on_clearButton_clicked();

private:
    QString formatHalfWord(quint64 value) const;
    void installDelegate();
    void fitColumns();

    int base;
    VORN::Word *drum;
    int position;
    int widthBeforeBinary = 0;
    Ui_DrumWidget ui;
    std::mutex *lock = nullptr;
};
