# Run control and the printer window.
vorn_emulator_area(runcontrol SOURCES
    vornwrapper.cpp vornwrapper.h
    qtprintdevice.cpp qtprintdevice.h qtprintdevice.ui)
