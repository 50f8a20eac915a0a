#pragma once

class QPainter;

// The toggle switch in a 24x24 box: a knurled nut, a chrome lever towards the
// top when on and towards the bottom when off. Qt Gui only, so that the
// picture program draws the switch pictures with the very same strokes.
void paintSwitch(QPainter &painter, bool on, bool pressed = false, bool enabled = true);
