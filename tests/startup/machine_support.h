// Helpers for the start-up and end-to-end tests: the operator's hands on the
// windows of a whole EmulatorMachine (drum cells, switches, keys), the lamps
// read back, and the machine's stops counted on the GUI thread.
#pragma once

#include "emulatormachine.h"
#include "lampreading.h"
#include "watchdog.h"
#include "lamppanel.h"
#include "replacelineedit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace MachineTest {

// One half-word of a program: where it goes, what it holds, what it means.
struct Cell
{
    unsigned address; // half-word address, octal in the tables
    const char *octal; // six octal digits, as typed into the drum cell
    const char *comment;
};

// Bit i is set when lamp i of the panel shows the lit picture (the lamps
// share one picture, so its cache key tells lit from dark).
inline quint64 litLamps(const QWidget *lampWindow, const char *panelName)
{
    const auto *panel = lampWindow->findChild<const LampPanel *>(panelName);
    if (!panel)
        qFatal("no lamp panel %s", panelName);
    return litLamps(panel);
}

inline int lampCount(const QWidget *lampWindow, const char *panelName)
{
    return int(lampWindow->findChild<const LampPanel *>(panelName)->lampList().size());
}

// Counts the machine's stops and tacts as the windows see them: queued to the
// GUI thread after the drum window's and the lamp window's own receivers, so
// once a count has grown, those windows have been refreshed.
class StopCounter : public QObject
{
public:
    explicit StopCounter(EmulatorMachine &machine)
    {
        connect(&machine.wrapper, &VORNWrapper::stopped, this, [this] { ++stops; });
        connect(&machine.wrapper, &VORNWrapper::tactFinished, this, [this] { ++tacts; });
    }
    int stops = 0;
    int tacts = 0;
};

// The operator at the windows of one machine.
class Operator
{
public:
    explicit Operator(EmulatorMachine &machine)
        : machine(machine)
    {
    }

    QTableWidget *drumTable() const
    {
        return machine.drumWidget.findChild<QTableWidget *>("drumView");
    }

    // Scrolls the drum window to the word of `address` when it is not in
    // view, opens the editor on its cell, types the digits over the shown
    // ones and commits with Enter.
    void enter(unsigned address, const QString &octal)
    {
        QTableWidget *table = drumTable();
        auto *scroll = machine.drumWidget.findChild<QScrollBar *>("drumScroll");
        QVERIFY(table && scroll);
        int row = int(address / 2) - scroll->value() / 2;
        if (row < 0 || row >= table->rowCount()) {
            scroll->setValue(int(address & ~1u));
            row = 0;
        }
        QVERIFY2(row < table->rowCount(), "the drum window shows no row");
        const int column = int(address & 1);
        const QModelIndex index = table->model()->index(row, column);
        const QPoint centre = table->visualRect(index).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
        auto *editor = qobject_cast<ReplaceLineEdit *>(table->indexWidget(index));
        QVERIFY2(editor, qPrintable(QString("no editor on half-word %1").arg(address, 0, 8)));
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClicks(editor, octal);
        QCOMPARE(editor->text(), octal);
        QTest::keyClick(editor, Qt::Key_Enter);
        QTRY_VERIFY(!table->indexWidget(index));
    }

    template <std::size_t N> void enter(const Cell (&program)[N])
    {
        for (const Cell &cell : program) {
            enter(cell.address, QString::fromLatin1(cell.octal));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The text the drum window shows for a half-word now.
    QString shown(unsigned address) const
    {
        QTableWidget *table = drumTable();
        const int first = machine.drumWidget.findChild<QScrollBar *>("drumScroll")->value() / 2;
        const QTableWidgetItem *item = table->item(int(address / 2) - first, int(address & 1));
        return item ? item->text() : QString("<not shown>");
    }

    void click(QWidget *window, const char *name)
    {
        auto *button = window->findChild<QAbstractButton *>(name);
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Puts a switch of the right-hand panel into the given position.
    void setSwitch(const char *name, bool on)
    {
        auto *box = machine.auxControls.findChild<QCheckBox *>(name);
        QVERIFY2(box, name);
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->isChecked(), on);
    }

    // The stop-address switches ab1..ab11 to `address`, and abUse on.
    void setStopAddress(unsigned address)
    {
        for (unsigned k = 1; k <= 11; ++k) {
            setSwitch(qPrintable(QString("ab%1").arg(k)), address & (1u << (k - 1)));
            if (QTest::currentTestFailed())
                return;
        }
        setSwitch("abUse", true);
    }

    void pressConsoleKey(const char *name) { click(&machine.pult, name); }

    // The printer's lines as text, the non-breaking spaces made plain.
    QStringList printedLines() const
    {
        const QString text = machine.printer.findChild<QTextEdit *>("textArea")->toPlainText();
        QStringList lines = text.split('\n', Qt::SkipEmptyParts);
        for (QString &line : lines)
            line.replace(QChar(0x00a0), ' ');
        return lines;
    }

    EmulatorMachine &machine;
};

} // namespace MachineTest
