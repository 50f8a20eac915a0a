# The lamp window and its ten lamp panels.
vorn_emulator_area(lamps SOURCES
    lamppanel.cpp lamppanel.h
    controlregisterpanel.cpp controlregisterpanel.h controlregisterpanel.ui
    adderregisterpanel.cpp adderregisterpanel.h adderregisterpanel.ui
    arithmunitregisterpanel.cpp arithmunitregisterpanel.h arithmunitregisterpanel.ui
    pcwidget.cpp pcwidget.h pcwidget.ui
    commandregisterpanel.cpp commandregisterpanel.h commandregisterpanel.ui
    commanddecoderwidget.cpp commanddecoderwidget.h commanddecoderwidget.ui
    statusregisterpanel.cpp statusregisterpanel.h statusregisterpanel.ui
    modespanel.cpp modespanel.h modespanel.ui
    stopreasonspanel.cpp stopreasonspanel.h stopreasonspanel.ui
    debugpanel.cpp debugpanel.h debugpanel.ui
    panelwidget.cpp panelwidget.h panelwidget.ui)
