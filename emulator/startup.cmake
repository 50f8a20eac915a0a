# Start-up: the composition of the machine, its windows and its threads.
vorn_emulator_area(startup SOURCES emulatormachine.cpp emulatormachine.h
    LIBS emulator_runcontrol emulator_console emulator_lamps emulator_drum)
