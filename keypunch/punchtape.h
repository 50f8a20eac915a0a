#pragma once

#include <QByteArray>
#include <QVector>

#include <array>

// One frame (one row across the tape). The low four bits of a column code are
// the holes of the frame's four rows, the top row in bit 3:
//
//   bit  3 2 1 0
//   row  0 1 2 3
//
// Bits 4 to 7 punch nothing.
struct TapeFrame
{
    static constexpr int ColumnCount = 11;

    std::array<quint8, ColumnCount> columns {}; // column 0 first; blank: all 0

    static constexpr bool hasHole(quint8 code, int row) { return code & (0x8 >> row); }

    bool operator==(const TapeFrame &other) const { return columns == other.columns; }
    bool operator!=(const TapeFrame &other) const { return !(*this == other); }
};

// The tape: frame 0 first, no bound but the vector's int size.
class PunchTape
{
public:
    int size() const { return frames.size(); }
    bool isEmpty() const { return frames.isEmpty(); }
    // Frames added at the end are blank.
    void resize(int count) { frames.resize(count); }
    const TapeFrame &at(int index) const { return frames.at(index); }
    TapeFrame &operator[](int index) { return frames[index]; }
    void append(const TapeFrame &frame) { frames.append(frame); }
    void clear() { frames.clear(); }

    // Replaces the frames by those packed in bytes, 11 codes a frame, column 0
    // first; a remainder shorter than a frame is dropped.
    void fromBytes(const QByteArray &bytes);

private:
    QVector<TapeFrame> frames;
};
