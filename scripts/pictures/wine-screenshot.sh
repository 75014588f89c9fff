#!/usr/bin/env bash
# Takes the Windows screenshot, as screenshot.sh takes the Linux one: starts the cross-built
# program under Wine with Qt's windows platform on a virtual display, runs the worked example with
# the keyboard (Tab to csh, Space; Tab to js, Space), captures the window into
# docs/screenshot-windows.png and ends the program with ts. The report goes to a temporary drive D:
# of a private copy of the Wine prefix, never to yours.
#   scripts/pictures/wine-screenshot.sh [program] [picture]
# KORVANE_WINDOWS_QT names the cross-built Qt, as for the Windows build.
set -euo pipefail
source "$(dirname "$0")/../lib/packages.sh"
source "$KORVANE_ROOT/scripts/lib/wine-desktop.sh"

program=${1:-$KORVANE_ROOT/build/windows/korvane.exe}
picture=${2:-$KORVANE_ROOT/docs/screenshot-windows.png}
qt=${KORVANE_WINDOWS_QT:-}

korvane_ensure_packages wine64 xvfb xdotool imagemagick fonts-wqy-microhei
[[ -n $qt && -d $qt/bin ]] ||
    { echo "screenshot: KORVANE_WINDOWS_QT names no cross-built Qt (scripts/windows.sh builds one)" >&2; exit 1; }
[[ -f $program ]] ||
    { echo "screenshot: no $program; build it with the windows preset first" >&2; exit 1; }
mkdir -p "$(dirname "$picture")"

export LANG=${LANG:-C.UTF-8}
korvane_wine_desktop "$qt"
korvane_wine_start "$program"
# The focus starts in T(8), from where csh is 15 Tab presses away and js another 15.
korvane_wine_press 15 15
report=$KORVANE_WINE_D/1柱子钢筋计算结果.txt
for ((tries = 0; tries < 100; ++tries)); do
    [[ -s $report ]] && break
    sleep 0.1
done
[[ -s $report ]] || { echo "screenshot: the report was not written" >&2; exit 1; }
# Time for the captions to be drawn once the report is in.
sleep 0.5
import -window "$korvane_wine_window" "$picture"
korvane_wine_press 6
korvane_wine_wait_end 30 || { echo "screenshot: the program did not end with ts" >&2; exit 1; }
echo "screenshot: $picture"
