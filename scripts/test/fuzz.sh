#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time, SECONDS each (default
# 30). Any crash, sanitizer report or broken property fails the run; the input that caused it is
# kept in build/fuzz/findings/<target>/.
set -euo pipefail
source "$(dirname "$0")/../lib/packages.sh"

seconds=${1:-30}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [[ $seconds -eq 0 ]]; then
    echo "usage: $0 [SECONDS]  (time per fuzz target, a positive whole number)" >&2
    exit 2
fi
targets=(lenient calculation)

korvane_ensure_packages clang cmake make libfmt-dev
# libFuzzer's runtime comes in a package of its own on some releases, named after clang's version.
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
    korvane_ensure_packages "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"
fi

cd "$KORVANE_ROOT"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}" >&2

build=build/fuzz
status=0
for target in "${targets[@]}"; do
    # The run grows a working corpus in the build tree; the seeds in the repository stay as they are.
    corpus=$build/corpus/$target
    findings=$build/findings/$target
    mkdir -p "$corpus" "$findings"
    echo "fuzz: $target for ${seconds} s" >&2
    if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -dict=fuzz/fuzz.dict -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$target" \
        2>"$build/fuzz_$target.log"; then
        status=1
        echo "fuzz: $target FOUND A PROBLEM; log in $build/fuzz_$target.log:" >&2
        grep -E 'ERROR|runtime error|fuzz property broken|Test unit written' \
            "$build/fuzz_$target.log" >&2 || tail -n 30 "$build/fuzz_$target.log" >&2
    else
        grep -E '^#[0-9]+.*DONE|stat::number_of_executed_units|stat::average_exec_per_sec' \
            "$build/fuzz_$target.log" | sed "s/^/fuzz: $target: /" >&2 || true
    fi
done
exit "$status"
