# The operator console, the right-hand panel and the power panel.
vorn_emulator_area(console SOURCES
    pultwidget.cpp pultwidget.h pultwidget.ui
    auxcontrolswidget.cpp auxcontrolswidget.h auxcontrolswidget.ui
    powerpultwidget.cpp powerpultwidget.h powerpultwidget.ui)
