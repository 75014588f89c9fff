# What the benchmarks share: the generated schedule they time, the wall time of one run and the
# median of several.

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

# The median of the figures given, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
