/*
 * Shows a punch tape that the operator can punch, load or clear. The scroll bar holds the cursor:
 * its value goes to the view as the first frame drawn, so moving the bar moves the view. Whoever
 * changes the tape's length must then set the bar's maximum to the last frame index, or 0 for an
 * empty tape.
 */
#include "controlreaddevice.h"

#include "tapefile.h"
#include "ui_controlreaddevice.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QKeySequence>

ControlReadDevice::ControlReadDevice(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ControlReadDevice)
{
    ui->setupUi(this);
    // The view keeps this address, so later tapes are assigned into the same member.
    ui->stretchViewWidget->setTape(&tape);

    contextMenu.addAction(
        QStringLiteral("Новая"), QKeySequence(), this, &ControlReadDevice::newTape);
    contextMenu.addAction(
        QStringLiteral("Загрузить"), QKeySequence(), this, &ControlReadDevice::loadTape);
    contextMenu.addAction(
        QStringLiteral("Сохранить"), QKeySequence(), this, &ControlReadDevice::saveTape);

    connect(ui->scrollBar, &QScrollBar::valueChanged, ui->stretchViewWidget,
        &PunchTapeViewWidget::setPosition);
}

ControlReadDevice::~ControlReadDevice()
{
    delete ui;
}

void ControlReadDevice::punch(TapeFrame frame)
{
    const int cursor = ui->scrollBar->value();
    // On an empty tape with the cursor at 0 this grows the tape to 3 frames; the cursor moves to 1
    // and the frame lands at index 2.
    if (cursor + 2 >= tape.size())
        tape.resize(cursor + 3);
    // The maximum goes up first, since setValue() clamps to it.
    ui->scrollBar->setMaximum(tape.size() - 1);
    ui->scrollBar->setValue(cursor + 1);
    // setValue() has only scheduled the repaint, so this frame is already in place when it runs.
    tape[cursor + 2] = frame;
}

void ControlReadDevice::loadTapeFile(const QString &fileName)
{
    PunchTape loaded;
    if (!readTapeFile(fileName, loaded))
        return;
    tape = std::move(loaded);
    // Lowering the maximum clamps the value, and the view follows it.
    ui->scrollBar->setMaximum(tape.isEmpty() ? 0 : tape.size() - 1);
    // If the cursor did not move, no valueChanged() came, and only this call shows the new tape.
    ui->stretchViewWidget->update();
}

void ControlReadDevice::contextMenuEvent(QContextMenuEvent *event)
{
    contextMenu.popup(event->globalPos());
}

void ControlReadDevice::newTape()
{
    tape.clear();
    ui->scrollBar->setMaximum(0);
    ui->stretchViewWidget->update();
}

void ControlReadDevice::loadTape()
{
    const QString fileName
        = QFileDialog::getOpenFileName(this, QStringLiteral("ыбор файла перфоленты для загрузки"),
            QDir::homePath(), QStringLiteral("*.vtl"));
    if (fileName.isEmpty())
        return;
    loadTapeFile(fileName);
}

void ControlReadDevice::saveTape()
{
    // No tape file writer exists; the entry is kept for the operator's menu.
}
