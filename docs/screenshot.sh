#!/bin/sh
# Makes docs/emulator.png: the emulator's five windows side by side on a
# virtual X screen (Xvfb has no window manager, so the windows are placed
# here, each beside or below the one before).
#
#     docs/screenshot.sh [path/to/emulator] [output.png]
#     docs/screenshot.sh build/keypunch/keypunch keypunch.png keypunch
#
# The third argument "keypunch" waits for the keypunch's two windows instead.
#
# Needs xvfb-run, xdotool and ImageMagick's import.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
emulator=${1:-$here/../build/emulator/emulator}
output=${2:-$here/emulator.png}

if [ -z "${SCREENSHOT_INSIDE_XVFB:-}" ]; then
    SCREENSHOT_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "$emulator" "$output" "${3:-}"
fi

QT_QPA_PLATFORM=xcb "$emulator" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

# Patterns of the titles, in the order in which the program shows the windows.
titles="^Магнитный барабан|^Пульт$|^PanelWidget$|^Правая панель$|^Цифровое печатающее"
if [ "${3:-}" = keypunch ]; then
    titles="^Клавишное устройство|^Контрольно-считывающее устройство"
fi
count=$(echo "$titles" | tr '|' '\n' | wc -l)

ids=""
tries=0
while :; do
    ids=""
    IFS='|'
    for title in $titles; do
        id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && ids="$ids $id"
    done
    unset IFS
    [ "$(echo $ids | wc -w)" -eq "$count" ] && break
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then
        echo "the windows did not appear" >&2
        exit 1
    fi
    sleep 0.1
done

# Left to right, wrapping to a new row below the tallest window of a row.
x=0 y=0 rowHeight=0 gap=8
for id in $ids; do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if [ $((x + WIDTH)) -gt 1920 ]; then
        x=0
        y=$((y + rowHeight + gap))
        rowHeight=0
    fi
    xdotool windowmove "$id" "$x" "$y"
    x=$((x + WIDTH + gap))
    [ "$HEIGHT" -gt "$rowHeight" ] && rowHeight=$HEIGHT
done
sleep 1
import -window root "$output"
# Cut to the windows' extent.
convert "$output" -trim +repage "$output"
echo "wrote $output"
