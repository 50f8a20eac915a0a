/*
 * Unpacks raw bytes into tape frames, swapping them in once all are built.
 */
#include "punchtape.h"

void PunchTape::fromBytes(const QByteArray &bytes)
{
    QVector<TapeFrame> packed;
    packed.reserve(bytes.size() / TapeFrame::ColumnCount);
    // With 25 bytes i takes 0 and 11; a frame at 22 would need 33 bytes.
    for (qsizetype i = 0; i + TapeFrame::ColumnCount <= bytes.size(); i += TapeFrame::ColumnCount) {
        TapeFrame frame;
        for (int j = 0; j < TapeFrame::ColumnCount; ++j)
            frame.columns[j] = quint8(bytes[i + j]);
        packed.append(frame);
    }
    frames.swap(packed);
}
