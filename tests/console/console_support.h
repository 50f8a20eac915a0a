// Helpers shared by the console tests: a printer that records what the CPU
// prints, and lookups of form widgets by name that fail loudly.
#pragma once

#include "vorn_cpu.h"

#include <QGridLayout>
#include <QWidget>
#include <QtTest>

#include <cstdint>
#include <utility>
#include <vector>

namespace ConsoleTest {

class RecordingPrinter : public VORN::IPrintDevice
{
public:
    void printWord(std::uint64_t word) override { words.push_back(word); }
    void printCommand(std::uint16_t address, std::uint64_t command) override
    {
        commands.emplace_back(address, command);
    }

    std::vector<std::uint64_t> words;
    std::vector<std::pair<std::uint16_t, std::uint64_t>> commands;
};

// The child of `window` named `name`; a missing one aborts the test function.
template <typename T> T *child(const QObject *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return found;
}

// The focus chain of `window` from its first member, only widgets of type T.
template <typename T> QStringList focusChain(QWidget *window)
{
    QStringList names;
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (qobject_cast<T *>(w))
            names << w->objectName();
    }
    return names;
}

// Where `widget` sits in `layout`: row, column, row span, column span.
struct Cell
{
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
};

inline Cell cellOf(QGridLayout *layout, QLayoutItem *item)
{
    Cell cell;
    for (int i = 0; i < layout->count(); ++i) {
        if (layout->itemAt(i) == item) {
            layout->getItemPosition(i, &cell.row, &cell.column, &cell.rowSpan, &cell.columnSpan);
            break;
        }
    }
    return cell;
}

// The grid item that holds `widget`, directly or alone in a nested layout.
inline QLayoutItem *gridItemHolding(QGridLayout *layout, QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return item;
        if (QLayout *nested = item->layout()) {
            if (nested->indexOf(widget) >= 0)
                return item;
        }
    }
    return nullptr;
}

inline Cell cellOfWidget(QGridLayout *layout, QWidget *widget)
{
    QLayoutItem *item = gridItemHolding(layout, widget);
    return item ? cellOf(layout, item) : Cell();
}

} // namespace ConsoleTest
