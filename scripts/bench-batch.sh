#!/usr/bin/env bash
# Times korvane-batch on a generated schedule of a million columns (and on a thousand, for the
# memory comparison) against cat on the same file, with and without --check, and prints rows per
# second and maximum RSS; then writes the calculation sheet of 10,000 and of 1,000 columns and
# prints its time, size and maximum RSS.
# Usage: scripts/bench-batch.sh [path/to/korvane-batch] [rows]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-$root/build/release/batch/korvane-batch}
rows=${2:-1000000}
[[ -x $tool ]] || { echo "bench-batch: no executable at $tool (build it first)" >&2; exit 2; }
if [[ ! -x /usr/bin/time ]]; then
    source "$root/scripts/packages.sh"
    korvane_ensure_packages time
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A schedule of plausible columns: loads and lengths spread over a building's range, sections and
# materials from the usual sizes and grades, with zeta_b matching the steel grade. Seeded, so every
# run times the same file.
generate() {
    awk -v rows="$1" 'BEGIN {
        srand(20240601)
        split("300 350 400 450 500 550 600 700", B)
        split("400 450 500 550 600 700 800 900", H)
        split("11.9 14.3 16.7 19.1 21.1 23.1 25.3", FC)
        split("300 360 435", FY); split("0.55 0.518 0.482", ZB)
        split("35 40 45", AS)
        print "column,floor,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b"
        for (i = 1; i <= rows; i++) {
            g = int(rand() * 3) + 1
            printf "C%d-%c,F%d,%.1f,%.1f,%.2f,%s,%s,%s,%s,%s,0.0033,%s,%s\n",
                int(i / 6) + 1, 65 + i % 6, int(rand() * 40) + 1,
                200 + rand() * 8800, 5 + rand() * 895, 3 + rand() * 9,
                B[int(rand() * 8) + 1], H[int(rand() * 8) + 1], FC[int(rand() * 7) + 1],
                FY[g], AS[int(rand() * 3) + 1], (g == 1 ? 210000 : 200000), ZB[g]
        }
    }' > "$2"
}

# Wall seconds of one run, output discarded (exit 1, some rows faulted, is still a run).
seconds() {
    local TIMEFORMAT=%3R
    { time "$@" > /dev/null 2>&1 || [[ $? -eq 1 ]]; } 2>&1
}

# Maximum resident set size in KiB, as the kernel accounted it for the finished process.
max_rss() {
    /usr/bin/time -f %M -o "$work/rss" "$@" > /dev/null 2>&1 || true
    # A run with status 1 (a fault, a failed check) has that said on the line before.
    tail -n 1 "$work/rss"
}

generate "$rows" "$work/big.csv"
generate 1000 "$work/small.csv"

# One untimed run first, which also brings the file into the page cache: every row must come out.
out_rows=$({ "$tool" "$work/big.csv" || [[ $? -eq 1 ]]; } | wc -l)
if [[ $out_rows -ne $((rows + 1)) ]]; then
    echo "bench-batch: $out_rows output lines for $rows rows" >&2
    exit 1
fi

best() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
tool_s=; cat_s=; check_s=
for _ in 1 2 3 4 5; do
    tool_s=$(best "$(seconds "$tool" "$work/big.csv")" "$tool_s")
    check_s=$(best "$(seconds "$tool" --check "$work/big.csv")" "$check_s")
    cat_s=$(best "$(seconds cat "$work/big.csv")" "$cat_s")
done

# The sheet streams too: its memory must not grow with the schedule.
generate 10000 "$work/sheet10k.csv"
sheet_s=$(seconds "$tool" --sheet "$work/sheet10k.html" "$work/sheet10k.csv")
sheet_bytes=$(stat -c %s "$work/sheet10k.html")
sheet_rss=$(max_rss "$tool" --sheet "$work/sheet10k.html" "$work/sheet10k.csv")
sheet_small_rss=$(max_rss "$tool" --sheet "$work/sheet1k.html" "$work/small.csv")

awk -v rows="$rows" -v bytes="$(stat -c %s "$work/big.csv")" -v t="$tool_s" -v c="$cat_s" \
    -v k="$check_s" -v big="$(max_rss "$tool" "$work/big.csv")" \
    -v small="$(max_rss "$tool" "$work/small.csv")" \
    -v checkbig="$(max_rss "$tool" --check "$work/big.csv")" -v st="$sheet_s" -v sb="$sheet_bytes" \
    -v srss="$sheet_rss" -v ssmall="$sheet_small_rss" '
    BEGIN {
        printf "schedule:         %d rows, %.1f MB\n", rows, bytes / 1e6
        printf "korvane-batch:    %.3f s, %.0f rows/s, %.0f MB/s (best of 5)\n", t, rows / t, bytes / 1e6 / t
        printf "  --check:        %.3f s, %.0f rows/s (best of 5)\n", k, rows / k
        printf "cat > /dev/null:  %.3f s; korvane-batch takes %.0f times as long\n", c, t / c
        printf "max RSS:          %s KiB for %d rows, %s KiB for 1000 rows, %s KiB with --check\n", big, rows, small, checkbig
        printf "--sheet:          10000 rows in %.3f s, %.1f MB of HTML, max RSS %s KiB (%s KiB for 1000 rows)\n", st, sb / 1e6, srss, ssmall
    }'
