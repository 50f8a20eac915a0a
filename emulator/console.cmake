# The operator console, the right-hand panel and the power panel.
vorn_emulator_area(console SOURCES
    pultwidget.cpp pultwidget.h pultwidget.ui
    auxcontrolswidget.cpp auxcontrolswidget.h auxcontrolswidget.ui
    powerpultwidget.cpp powerpultwidget.h powerpultwidget.ui)
# The windows hold their forms by value, so whoever includes their headers
# needs the generated form headers too.
target_include_directories(emulator_console PUBLIC
    ${CMAKE_CURRENT_BINARY_DIR}/emulator_console_autogen/include)
