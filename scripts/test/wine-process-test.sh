#!/usr/bin/env bash
# The real Windows program, started as a user starts it, under Wine with Qt's windows platform on a
# virtual display: the keyboard goes along the focus chain from T(8), Tab presses then Space on a
# button, as the Linux process test does over VNC. Drive D:, where the program writes its results
# file, is an empty temporary folder for each case. Each case must end within its time, never hang.
#   scripts/test/wine-process-test.sh --qt QT_PREFIX PROGRAM
set -euo pipefail
source "$(dirname "$0")/../lib/wine-desktop.sh"

[[ $# -eq 3 && $1 == --qt ]] || { echo "usage: ${0##*/} --qt QT_PREFIX PROGRAM" >&2; exit 2; }
qt=$2
program=$3
[[ -f $program ]] || { echo "${0##*/}: no program $program" >&2; exit 1; }
results=1柱子钢筋计算结果.txt
golden=$KORVANE_SCRIPTS/../report/tests/default_report.txt

korvane_wine_desktop "$qt"

# From T(8), csh is 15 Tab presses along the chain, js 15 further round it, and ts 6 after js or
# 17 from the start. Each case: its name, the report lines it leaves, the Tab presses before each
# Space.
cases=(
    "ts at once|0|17"
    "csh, js, then ts|23|15 15 6"
)

# Fails with the reason on standard error.
run_case() {
    local lines=$1 tabs=$2 status=0
    korvane_wine_stop
    rm -rf "${KORVANE_WINE_D:?}"/*
    korvane_wine_start "$program" || return
    # shellcheck disable=SC2086  # one argument per Space
    korvane_wine_press $tabs || return
    korvane_wine_wait_end 30 || status=$?
    if [[ $status -ne 0 ]]; then
        echo "the program ended with status $status:" >&2
        korvane_wine_program_output >&2
        return 1
    fi

    local file=$KORVANE_WINE_D/$results
    if [[ $lines -eq 0 ]]; then
        [[ ! -e $file ]] || { echo "a results file was written" >&2; return 1; }
        return 0
    fi
    [[ -f $file ]] || { echo "no results file d:\\$results" >&2; return 1; }
    local crlf
    crlf=$(grep -c $'\r$' "$file" || true)
    [[ $crlf -eq $lines && $(wc -l <"$file") -eq $lines ]] ||
        { echo "$crlf of $(wc -l <"$file") lines end in CR LF, not $lines of $lines" >&2; return 1; }
    cmp -s <(tail -c 20 "$file") <(printf '1845.438\r\n1845.438\r\n') ||
        { echo "the report does not end with As twice:" >&2; tail -n 3 "$file" | od -c >&2; return 1; }
    # Byte for byte the report the Linux build writes for the same record, but for the time of day:
    # the golden file's time goes in place of this run's.
    cmp <(sed $'2s/^#[0-9][0-9]:[0-9][0-9]:[0-9][0-9]#\r$/#14:05:09#\r/' "$file") "$golden" >&2 ||
        { echo "the report differs from $golden beyond its time line" >&2; return 1; }
}

passed=0
failed=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name lines tabs <<<"$entry"
    if run_case "$lines" "$tabs"; then
        echo "PASS: $name"
        passed=$((passed + 1))
    else
        echo "FAIL: $name"
        failed=$((failed + 1))
    fi
done
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
