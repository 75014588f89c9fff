#!/usr/bin/env bash
# Takes the screenshot of the window: starts the built program under Xvfb, runs the worked example
# with the keyboard (Tab to csh, Space; Tab to js, Space), captures the window into
# docs/screenshot.png and ends the program with ts. The report goes to a temporary home folder,
# never to yours.
#   scripts/pictures/screenshot.sh [program] [picture]
set -euo pipefail
source "$(dirname "$0")/../lib/packages.sh"

program=${1:-$KORVANE_ROOT/build/release/ui/korvane}
picture=${2:-$KORVANE_ROOT/docs/screenshot.png}

korvane_ensure_packages xvfb xauth xdotool imagemagick fonts-wqy-microhei
if [[ ! -x $program ]]; then
    korvane_ensure_packages "${KORVANE_BUILD_PACKAGES[@]}"
    korvane_build release -DKORVANE_BUILD_TESTS=OFF
fi
mkdir -p "$(dirname "$picture")"

home=$(mktemp -d /tmp/korvane.XXXXXX)
trap 'rm -rf "$home"' EXIT

# Runs inside the virtual display; the focus starts in T(8), from where csh is 15 Tab presses
# away, js another 15 (round the chain) and ts 6 more.
session() {
    local program=$1 picture=$2 window status=0
    "$program" &
    local pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1)
    sleep 1
    tab() { xdotool key --delay 40 $(printf 'Tab %.0s' $(seq "$1")); }
    tab 15 && xdotool key space && sleep 0.3
    tab 15 && xdotool key space && sleep 0.5
    import -window "$window" "$picture"
    tab 6 && xdotool key space
    timeout 10 tail --pid="$pid" -f /dev/null || status=$?
    if kill -0 "$pid" 2>/dev/null; then
        echo "screenshot: the program did not end with ts" >&2
        kill "$pid"
        return 1
    fi
    return "$status"
}

# xvfb-run is a POSIX shell script, which drops exported bash functions: hand over the text.
HOME=$home LANG=${LANG:-C.UTF-8} xvfb-run -a -s "-screen 0 800x600x24 -dpi 96" \
    bash -c "$(declare -f session)"'; session "$@"' session "$program" "$picture"
echo "screenshot: $picture"
