# shellcheck shell=bash
# Shared by the scripts that show the Windows program on a screen (wine-process-test.sh and
# wine-screenshot.sh): a Wine desktop of their own on a virtual display, and the program driven on
# it with the keyboard as a user drives it. Source it; do not run it.
#
# The desktop has a private copy of the Wine prefix, so that the shared one, which the test runner's
# programs use at the same moment, keeps its drive D: and its wineserver; in the copy D: is an empty
# temporary folder, $KORVANE_WINE_D. Everything ends with the shell: the program, the copy's
# wineserver with every Wine process of the copy, the display and the folders.
#
#   korvane_wine_desktop QT_PREFIX       set up the desktop for the cross-built Qt at QT_PREFIX
#   korvane_wine_start PROGRAM           start the program and wait for its window
#   korvane_wine_press TABS...           per number: that many Tab presses, then Space
#   korvane_wine_wait_end SECONDS        wait for the program to end; its exit status
#   korvane_wine_stop                    end the program if it still runs
#   korvane_wine_program_output          what the program wrote to its standard error

KORVANE_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Longest waits: setting the shared prefix up the first time, and the first start in the copy,
# which sets up Wine's services (a few seconds on an idle machine, many more when the test runner
# keeps every core busy).
KORVANE_WINE_SETUP_LIMIT=${KORVANE_WINE_SETUP_LIMIT:-180}
KORVANE_WINE_WINDOW_WAIT=${KORVANE_WINE_WINDOW_WAIT:-90}
KORVANE_WINE_PROGRAM_LIMIT=${KORVANE_WINE_PROGRAM_LIMIT:-150}

korvane_wine_stop() {
    if [[ -n ${korvane_wine_pid:-} ]]; then
        kill "$korvane_wine_pid" 2>/dev/null || true
        wait "$korvane_wine_pid" 2>/dev/null || true
        korvane_wine_pid=""
    fi
}

korvane_wine_close() {
    korvane_wine_stop
    if [[ -n ${korvane_wine_work:-} ]]; then
        # Only the copy's server: the shared prefix's belongs to whoever else runs there.
        if [[ ${WINEPREFIX:-} == "$korvane_wine_work"/* ]]; then wineserver -k 2>/dev/null || true; fi
        if [[ -n ${korvane_wine_xvfb:-} ]]; then kill "$korvane_wine_xvfb" 2>/dev/null || true; fi
        rm -rf "$korvane_wine_work"
    fi
}

korvane_wine_fail() {
    echo "${0##*/}: $*" >&2
    return 1
}

korvane_wine_desktop() {
    korvane_wine_qt=$1
    local tool
    for tool in Xvfb xdotool wineserver; do
        command -v "$tool" >/dev/null ||
            korvane_wine_fail "$tool is missing (packages xvfb, xdotool, wine)" || return
    done
    local shared=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/korvane/wine-prefix}
    # wine-run sets the shared prefix up on its first use, once however many ask at a time.
    if [[ ! -f $shared/.korvane-booted ]]; then
        WINEPREFIX=$shared timeout "$KORVANE_WINE_SETUP_LIMIT" "$KORVANE_SCRIPTS/test/wine-run" \
            cmd.exe /c exit >/dev/null 2>&1 ||
            korvane_wine_fail "the Wine prefix $shared cannot be set up" || return
    fi
    korvane_wine_work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-wine.XXXXXX")
    trap korvane_wine_close EXIT
    trap 'exit 143' TERM INT HUP
    export WINEPREFIX=$korvane_wine_work/prefix
    cp -a "$shared" "$WINEPREFIX"
    export KORVANE_WINE_D=$korvane_wine_work/d
    mkdir "$KORVANE_WINE_D"
    ln -sfn "$KORVANE_WINE_D" "$WINEPREFIX/dosdevices/d:"

    # The server's own choice of a free display, reported when it is ready for clients.
    local ready=$korvane_wine_work/display
    Xvfb -displayfd 3 -screen 0 800x600x24 -dpi 96 -nolisten tcp 3>"$ready" \
        2>"$korvane_wine_work/xvfb.log" &
    korvane_wine_xvfb=$!
    local tries
    for ((tries = 0; tries < 200; ++tries)); do
        [[ -s $ready ]] && break
        kill -0 "$korvane_wine_xvfb" 2>/dev/null || break
        sleep 0.1
    done
    [[ -s $ready ]] || korvane_wine_fail "Xvfb did not start: $(cat "$korvane_wine_work/xvfb.log")" ||
        return
    DISPLAY=:$(head -n 1 "$ready")
    export DISPLAY

    # The prefix has none of Windows' own faces: the dialog face that Qt gives the window (Tahoma)
    # would fall back to the first face Wine lists, here a math face in which the boxes show no
    # text. WenQuanYi Micro Hei stands in, a sans face with Chinese like the Microsoft YaHei UI of a
    # Chinese Windows.
    timeout "$KORVANE_WINE_SETUP_LIMIT" "$KORVANE_SCRIPTS/test/wine-run" reg add \
        'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /d 'WenQuanYi Micro Hei' /f \
        >/dev/null 2>&1 || korvane_wine_fail "no stand-in face for Tahoma in $WINEPREFIX"
}

korvane_wine_start() {
    local program=$1
    # The real platform plugin, whatever the caller's environment says.
    QT_QPA_PLATFORM=windows timeout -k 5 "$KORVANE_WINE_PROGRAM_LIMIT" \
        "$KORVANE_SCRIPTS/test/wine-run" --qt "$korvane_wine_qt" "$program" \
        >"$korvane_wine_work/program.log" 2>&1 &
    korvane_wine_pid=$!
    korvane_wine_window=$(timeout "$KORVANE_WINE_WINDOW_WAIT" \
        xdotool search --sync --onlyvisible --name '^Korvane$' 2>/dev/null | head -n 1)
    [[ -n $korvane_wine_window ]] ||
        korvane_wine_fail "no window within $KORVANE_WINE_WINDOW_WAIT s" || return
    # No window manager: the window gets the keyboard when it is given it, and the keys go out
    # only once the server says so.
    timeout 10 xdotool windowfocus --sync "$korvane_wine_window" ||
        korvane_wine_fail "the window did not take the keyboard"
}

korvane_wine_press() {
    local tabs
    for tabs in "$@"; do
        # shellcheck disable=SC2046  # one word per key
        xdotool key --delay 40 $(printf 'Tab %.0s' $(seq "$tabs")) space || return
    done
}

korvane_wine_wait_end() {
    local seconds=$1 tries
    for ((tries = 0; tries < seconds * 10; ++tries)); do
        kill -0 "$korvane_wine_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$korvane_wine_pid" 2>/dev/null; then
        korvane_wine_stop
        korvane_wine_fail "the program did not end within $seconds s"
        return 124
    fi
    local status=0
    wait "$korvane_wine_pid" || status=$?
    korvane_wine_pid=""
    return "$status"
}

korvane_wine_program_output() {
    cat "$korvane_wine_work/program.log"
}
