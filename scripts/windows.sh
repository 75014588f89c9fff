#!/usr/bin/env bash
# Builds Korvane for 64-bit Windows on a Debian 12 machine, runs every test under Wine, makes
# korvane-1.00-win64.zip and checks that the unpacked zip runs in a fresh Wine prefix with nothing
# else on its path. Installs what is missing (as root or through sudo); Qt for Windows is built once
# from the distribution's source package and kept in the user's cache folder.
#   scripts/windows.sh            everything
#   KORVANE_JOBS=N                parallel jobs (default: the number of cores)
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"
source "$KORVANE_ROOT/scripts/lib/windows-deps.sh"
cd "$KORVANE_ROOT"
jobs=${KORVANE_JOBS:-$(nproc)}
start=$SECONDS
step() { echo "windows: $* ($((SECONDS - start)) s)" >&2; }

korvane_ensure_packages "${KORVANE_BUILD_PACKAGES[@]}" "${KORVANE_WINDOWS_PACKAGES[@]}"

step "Qt, GoogleTest and the workbook libraries for Windows"
KORVANE_WINDOWS_QT=$(korvane_windows_qt)
KORVANE_WINDOWS_GTEST=$(korvane_windows_gtest)
KORVANE_WINDOWS_WORKBOOK=$(korvane_windows_workbook_libs)
export KORVANE_WINDOWS_QT KORVANE_WINDOWS_GTEST KORVANE_WINDOWS_WORKBOOK

step "building Korvane for Windows"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
# The Linux batch tool, for the byte-for-byte comparison below.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target korvane_batch

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-windows.XXXXXX")
prefix=${WINEPREFIX:-$(korvane_cache_dir)/wine-prefix}
small_disk=""
cleanup() {
    if [[ -n $small_disk ]]; then
        rm -f "$prefix/dosdevices/r:"
        korvane_sudo umount -l "$small_disk" || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

step "booting the Wine prefix"
scripts/test/wine-run cmd.exe /c exit

# The full-disk test needs a small file system of its own: a 64 KiB tmpfs as drive R:.
if [[ $(id -u) -eq 0 ]] || sudo -n true 2>/dev/null; then
    small_disk=$work/small-disk
    mkdir -p "$small_disk"
    if korvane_sudo mount -t tmpfs -o size=64k tmpfs "$small_disk"; then
        ln -sfn "$small_disk" "$prefix/dosdevices/r:"
        export KORVANE_SMALL_DISK='R:\'
    else
        small_disk=""
    fi
fi

step "running the tests under Wine"
ctest --preset windows -j "$jobs"

step "packing the zip"
(cd build/windows && cpack >/dev/null)
zip=build/windows/korvane-1.00-win64.zip
[[ -f $zip ]] || { echo "windows: cpack made no $zip" >&2; exit 1; }

step "checking the unpacked zip in a fresh Wine prefix"
unzip -q "$zip" -d "$work/unpacked"
app=$work/unpacked/korvane-1.00-win64
fresh() {
    env -u WINEPATH WINEPREFIX="$work/fresh-prefix" WINEDEBUG=-all \
        WINEDLLOVERRIDES='mscoree=;mshtml=' /usr/lib/wine/wine64 "$@"
}
fresh wineboot -i >/dev/null 2>&1 ||
    { echo "windows: a fresh Wine prefix could not be set up in $work/fresh-prefix" >&2; exit 1; }
# The sample schedule has a faulting row on purpose, so both end with status 1.
linux_status=0 windows_status=0
fresh "$app/korvane-batch.exe" samples/schedule.csv >"$work/windows.csv" || windows_status=$?
build/release/batch/korvane-batch samples/schedule.csv >"$work/linux.csv" || linux_status=$?
if ! cmp "$work/linux.csv" "$work/windows.csv" || [[ $linux_status != "$windows_status" ]]; then
    echo "windows: korvane-batch.exe and korvane-batch differ on samples/schedule.csv" >&2
    exit 1
fi

# The window must open: under a virtual display, within 30 s, with its title. A Wine session that
# was started without a display never gets one: let the last one end first.
WINEPREFIX="$work/fresh-prefix" wineserver -w || true
window_opens() {
    "$@" &
    local pid=$! status=0
    timeout 30 xdotool search --sync --onlyvisible --name '^Korvane$' >/dev/null || status=$?
    kill "$pid" 2>/dev/null || true
    WINEPREFIX="$work/fresh-prefix" wineserver -k 2>/dev/null || true
    return "$status"
}
# xvfb-run is a POSIX shell script, which drops exported bash functions: hand over their text.
export work
xvfb-run -a -s "-screen 0 800x600x24" \
    bash -c "$(declare -f fresh window_opens)"'; window_opens fresh "$0"' "$app/korvane.exe" ||
    { echo "windows: korvane.exe from the zip did not open its window" >&2; exit 1; }

step "done: $zip ($(du -h "$zip" | cut -f1))"
