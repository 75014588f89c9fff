#!/usr/bin/env bash
# Measures the calculation sheet in headless Chromium, on the generated schedules of 1,000 and of
# 10,000 columns (scripts/lib/bench.sh):
# - its elements per column, counted in the browser (document.getElementsByTagName('*') over the
#   columns: the summary's rows, the head and the page's own elements shared among them);
# - its load time: from the start of the navigation until the page is read and laid out, taken by
#   the page itself in a copy of the sheet with a script added at its end (the sheet has none);
# - its open time: the wall time of a screenshot of its first screen, less that of an empty page
#   (the browser's own start);
# - the time to print the sheet of 1,000 columns to PDF, less that of printing an empty page.
# Each figure is the median of ROUNDS runs (3 unless given; printing runs once unless ROUNDS is
# given).
# Usage: [ROUNDS=N] scripts/bench/bench-sheet.sh [path/to/korvane-batch]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$root/build/release/batch/korvane-batch}
rounds=${ROUNDS:-3}
print_rounds=${ROUNDS:-1}
[[ -x $tool ]] || { echo "bench-sheet: no executable at $tool (build it first)" >&2; exit 2; }
source "$root/scripts/lib/packages.sh"
korvane_ensure_packages chromium python3 fonts-wqy-microhei
source "$root/scripts/lib/bench.sh"
source "$root/scripts/lib/chromium.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chromium_command "$work/profile"
echo '<!DOCTYPE html><html><body></body></html>' > "$work/empty.html"

# The copy that measures itself: it forces the layout, then gives the elements (less the script
# itself), the columns and the milliseconds since the navigation began.
measuring_copy() {
    python3 "$root/scripts/lib/with-script.py" "$1" "$2" \
        "document.body.offsetHeight; const t = performance.now();
         document.body.dataset.measured = [document.getElementsByTagName('*').length - 1,
             document.querySelectorAll('section.col').length, t.toFixed(0)].join(' ');"
}

# "elements columns milliseconds" of one load of a measuring copy.
measured() {
    "${browser[@]}" --dump-dom "file://$1" 2>/dev/null | grep -o 'data-measured="[^"]*"' |
        tr -d 'a-z="-'
}

# The median over the rounds of `seconds` of a browser command, less that of the same command on
# the empty page.
net_seconds() {
    local page=$1 runs=$2 i
    shift 2
    : > "$work/page"; : > "$work/empty"
    for ((i = 0; i < runs; ++i)); do
        seconds "${browser[@]}" "$@" "file://$page" >> "$work/page"
        seconds "${browser[@]}" "$@" "file://$work/empty.html" >> "$work/empty"
    done
    awk -v p="$(median < "$work/page")" -v e="$(median < "$work/empty")" \
        'BEGIN { printf "%.2f s (%.2f s, less %.2f s for an empty page)", p - e, p, e }'
}

for columns in 1000 10000; do
    generate "$columns" "$work/schedule.csv"
    "$tool" --sheet "$work/sheet.html" "$work/schedule.csv" > /dev/null || [[ $? -eq 1 ]]
    measuring_copy "$work/sheet.html" "$work/measure.html"
    : > "$work/loads"
    for ((i = 0; i < rounds; ++i)); do
        read -r elements shown ms < <(measured "$work/measure.html")
        echo "$ms" >> "$work/loads"
    done
    [[ $shown -eq $columns ]] || { echo "bench-sheet: $shown columns shown of $columns" >&2; exit 1; }
    awk -v c="$columns" -v e="$elements" -v b="$(stat -c %s "$work/sheet.html")" \
        -v l="$(median < "$work/loads")" 'BEGIN {
        printf "%d columns:  %.1f MB of HTML, %d elements, %.1f a column; loaded and laid out in %.2f s\n",
            c, b / 1e6, e, e / c, l / 1000 }'
    echo "  open (a screenshot of the first screen): $(net_seconds "$work/sheet.html" "$rounds" \
        --window-size=1200,1600 --screenshot="$work/shot.png")"
    if [[ $columns -eq 1000 ]]; then
        echo "  print to PDF: $(net_seconds "$work/sheet.html" "$print_rounds" \
            --no-pdf-header-footer --print-to-pdf="$work/sheet.pdf")"
    fi
done
