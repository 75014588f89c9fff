#!/usr/bin/env bash
# Times korvane-batch on a generated schedule of a million columns (and on a thousand, for the
# memory comparison) on one core (--jobs 1) and on all cores, with --check on one core, and cat on
# the same file; prints the medians of interleaved runs as rows per second and as times the time of
# cat, and the maximum RSS; then writes the calculation sheet of 10,000 and of 1,000 columns and
# prints its time, size and maximum RSS. STREAM_GIB=10 also measures the maximum RSS on all cores
# for a stream of that many GiB through a pipe (the schedule repeated; nothing is stored).
# Usage: [STREAM_GIB=N] scripts/bench/bench-batch.sh [path/to/korvane-batch] [rows]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$root/build/release/batch/korvane-batch}
rows=${2:-1000000}
[[ -x $tool ]] || { echo "bench-batch: no executable at $tool (build it first)" >&2; exit 2; }
if [[ ! -x /usr/bin/time ]]; then
    source "$root/scripts/lib/packages.sh"
    korvane_ensure_packages time
fi

source "$root/scripts/lib/bench.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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


# Seven rounds, each running every command once in turn, so that a drift of the machine's speed
# touches them all alike; each figure is the median of its seven.
: > "$work/one"; : > "$work/all"; : > "$work/check"; : > "$work/cat"
for _ in 1 2 3 4 5 6 7; do
    seconds "$tool" --jobs 1 "$work/big.csv" >> "$work/one"
    seconds "$tool" "$work/big.csv" >> "$work/all"
    seconds "$tool" --jobs 1 --check "$work/big.csv" >> "$work/check"
    seconds cat "$work/big.csv" >> "$work/cat"
done
one_s=$(median < "$work/one"); all_s=$(median < "$work/all")
check_s=$(median < "$work/check"); cat_s=$(median < "$work/cat")
cores=$(nproc)

# The sheet streams too: its memory must not grow with the schedule.
generate 10000 "$work/sheet10k.csv"
sheet_s=$(seconds "$tool" --sheet "$work/sheet10k.html" "$work/sheet10k.csv")
sheet_bytes=$(stat -c %s "$work/sheet10k.html")
sheet_rss=$(max_rss "$tool" --sheet "$work/sheet10k.html" "$work/sheet10k.csv")
sheet_small_rss=$(max_rss "$tool" --sheet "$work/sheet1k.html" "$work/small.csv")

# Memory on all cores whatever the input's size: the million rows again and again through a pipe,
# STREAM_GIB gibibytes in all (0 leaves this out).
stream_gib=${STREAM_GIB:-0}
stream_rss=
if [[ $stream_gib != 0 ]]; then
    body=$(( $(stat -c %s "$work/big.csv") - $(head -n 1 "$work/big.csv" | wc -c) ))
    repeats=$(( (stream_gib * 1073741824 + body - 1) / body ))
    stream() {
        head -n 1 "$work/big.csv"
        for ((i = 0; i < repeats; ++i)); do tail -n +2 "$work/big.csv"; done
    }
    stream_rss=$(stream | { /usr/bin/time -f %M -o "$work/rss" "$tool" > /dev/null 2>&1 || true
                            tail -n 1 "$work/rss"; })
fi

awk -v rows="$rows" -v bytes="$(stat -c %s "$work/big.csv")" -v one="$one_s" -v all="$all_s" \
    -v c="$cat_s" -v k="$check_s" -v cores="$cores" \
    -v big="$(max_rss "$tool" --jobs 1 "$work/big.csv")" \
    -v bigall="$(max_rss "$tool" "$work/big.csv")" \
    -v small="$(max_rss "$tool" --jobs 1 "$work/small.csv")" \
    -v checkbig="$(max_rss "$tool" --jobs 1 --check "$work/big.csv")" -v st="$sheet_s" \
    -v sb="$sheet_bytes" -v srss="$sheet_rss" -v ssmall="$sheet_small_rss" \
    -v sgib="$stream_gib" -v strss="$stream_rss" '
    BEGIN {
        printf "schedule:          %d rows, %.1f MB (medians of 7 interleaved runs)\n", rows, bytes / 1e6
        printf "one core:          %.3f s, %.0f rows/s, %.0f MB/s, %.0f times cat\n", one, rows / one, bytes / 1e6 / one, one / c
        printf "all %d cores:      %.3f s, %.0f rows/s, %.0f MB/s, %.0f times cat\n", cores, all, rows / all, bytes / 1e6 / all, all / c
        printf "  --check:         %.3f s, %.0f rows/s (one core)\n", k, rows / k
        printf "cat > /dev/null:   %.3f s\n", c
        printf "max RSS:           %s KiB for %d rows on one core, %s KiB on all cores, %s KiB for 1000 rows, %s KiB with --check\n", big, rows, bigall, small, checkbig
        if (sgib != 0) printf "  all cores, a %d GiB stream: %s KiB\n", sgib, strss
        printf "--sheet:           10000 rows in %.3f s, %.1f MB of HTML, max RSS %s KiB (%s KiB for 1000 rows)\n", st, sb / 1e6, srss, ssmall
    }'
