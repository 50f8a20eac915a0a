#!/bin/sh
# Installs what is missing, builds both programs and starts the emulator.
# The keypunch program is then build/keypunch/keypunch.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake --preset plain >/dev/null
cmake --build --preset plain --parallel
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$QT_QPA_PLATFORM" ]; then
    echo "No display: starting the emulator on a virtual one (xvfb-run)." >&2
    exec xvfb-run -a build/emulator/emulator
fi
exec build/emulator/emulator
