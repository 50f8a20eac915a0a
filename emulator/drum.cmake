# The drum memory editor: the drum window and its cell editors.
vorn_emulator_area(drum SOURCES
    drumwidget.cpp drumwidget.h drumwidget.ui
    numberdelegate.cpp numberdelegate.h
    intdelegate.cpp intdelegate.h
    replacelineedit.cpp replacelineedit.h)
