# The drum memory editor: the drum window and its cell editors.
vorn_emulator_area(drum SOURCES
    drumwidget.cpp drumwidget.h drumwidget.ui
    numberdelegate.cpp numberdelegate.h
    intdelegate.cpp intdelegate.h
    replacelineedit.cpp replacelineedit.h)
# The window holds its form by value, so whoever includes its header needs
# the generated form header too.
target_include_directories(emulator_drum PUBLIC
    ${CMAKE_CURRENT_BINARY_DIR}/emulator_drum_autogen/include)
