#!/usr/bin/env bash
# Builds Korvane for 64-bit Windows on a Debian 12 machine, runs every test under Wine, makes
# korvane-1.00-win64.zip and checks that the unpacked zip runs in a fresh Wine prefix with nothing
# else on its path, holds the readme, the licences and the sample, and that its korvane-batch.exe
# speaks Chinese when the user's language is Chinese. Installs what is missing (as root or through sudo); Qt for Windows is built once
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

korvane_ensure_packages "${KORVANE_BUILD_PACKAGES[@]}" "${KORVANE_WINDOWS_PACKAGES[@]}" locales

# Wine takes a program's interface language from the Unix locale, which must exist for that: the
# tests and the zip's check run korvane-batch.exe with LC_ALL=zh_CN.UTF-8.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
    step "compiling the zh_CN.UTF-8 locale"
    korvane_sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi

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

# What the zip holds for its user: the readme in UTF-8 with a byte-order mark, the licences with
# where the sources are, and the sample; and the help in Chinese when the user's language is.
for file in 使用说明.txt LICENSE.txt samples/schedule.csv licences/SOURCES.txt licences/LGPL-3.0.txt \
    licences/GPL-3.0.txt licences/Qt/copyright.txt licences/MinGW-gcc/copyright.txt \
    licences/MinGW-w64/copyright.txt licences/libxlsxwriter/copyright.txt \
    licences/zlib/copyright.txt licences/minizip/copyright.txt licences/expat/copyright.txt; do
    [[ -s $app/$file ]] || { echo "windows: the zip has no $file" >&2; exit 1; }
done
[[ $(head -c 3 "$app/使用说明.txt" | od -An -tx1 | tr -d ' ') == efbbbf ]] ||
    { echo "windows: 使用说明.txt does not start with a UTF-8 byte-order mark" >&2; exit 1; }
grep -q 'apt-get source qt6-base=' "$app/licences/SOURCES.txt" ||
    { echo "windows: licences/SOURCES.txt does not say where Qt's source is" >&2; exit 1; }
LC_ALL=zh_CN.UTF-8 fresh "$app/korvane-batch.exe" --help >"$work/help.zh.txt"
grep -q '^用法：korvane-batch' "$work/help.zh.txt" ||
    { head -n 3 "$work/help.zh.txt" >&2; echo "windows: korvane-batch.exe --help is not Chinese" >&2; exit 1; }
LC_ALL=C.UTF-8 fresh "$app/korvane-batch.exe" --help | grep -q '^Usage: korvane-batch' ||
    { echo "windows: korvane-batch.exe --help is not English for an English user" >&2; exit 1; }
step "the zip holds the readme, the licences and the sample; korvane-batch.exe speaks Chinese"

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
