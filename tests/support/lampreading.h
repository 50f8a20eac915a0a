// Reads a lamp panel back: which lamps show the shared lit picture.
#pragma once

#include "lamppanel.h"

#include <QLabel>
#include <QPixmap>

// Bit i is set when lamp i shows the lit picture. The pictures are compared
// by cache key: a lamp holds a shared reference, never a copy of the pixels.
inline quint64 litLamps(const LampPanel *panel)
{
    quint64 lit = 0;
    const qint64 on = LampPanel::onPicture()->cacheKey();
    for (int i = 0; i < panel->lampList().size(); ++i)
        if (panel->lampList()[i]->pixmap().cacheKey() == on)
            lit |= quint64(1) << i;
    return lit;
}

// Bit i is set when lamp i shows the dark picture.
inline quint64 darkLamps(const LampPanel *panel)
{
    quint64 dark = 0;
    const qint64 off = LampPanel::offPicture()->cacheKey();
    for (int i = 0; i < panel->lampList().size(); ++i)
        if (panel->lampList()[i]->pixmap().cacheKey() == off)
            dark |= quint64(1) << i;
    return dark;
}

inline quint64 allLamps(const LampPanel *panel)
{
    const int n = panel->lampList().size();
    return n >= 64 ? ~quint64(0) : (quint64(1) << n) - 1;
}
