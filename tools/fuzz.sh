#!/usr/bin/env bash
# The fuzz targets of the data file readers, built with clang's libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer in build/fuzz, and run.
#
#   tools/fuzz.sh [-j jobs] [seconds] [target...]
#       builds, then runs each target (every one when none is named) for the seconds
#       given (600 when not), jobs of them at a time (1 when not), each from its seeds
#       in fuzz/corpus/<target>; what a run finds is kept in build/fuzz/corpus/<target>,
#       a failing input goes to build/fuzz/findings/ and the run's log to
#       build/fuzz/logs/<target>.log (its last lines: executions, slowest input, peak
#       memory)
#   tools/fuzz.sh --build
#   tools/fuzz.sh --run <program> <seeds> <work folder> <seconds> <input timeout>
#       one run
#   tools/fuzz.sh --ci <program> <seeds> <work folder> <seconds>
#       one run from the seeds alone (the work folder is emptied first), an input
#       allowed 10 s on a busy machine; the tests of build/fuzz use it
#
# The test command runs the same targets a few seconds each from the test build, linked
# with a driver of their own instead of libFuzzer (fuzz/StandaloneDriver.cpp).
#
# An input may take at most 1 s and allocate at most 1 GiB at once; the process may
# hold at most 2 GiB.
set -euo pipefail
cd "$(dirname "$0")/.."

run() {
    local program=$1 seeds=$2 work=$3 seconds=$4 timeout=$5
    shift 5 # the rest: further libFuzzer flags
    mkdir -p "$work"
    local findings=${FUZZ_FINDINGS:-$work/}
    mkdir -p "$(dirname "$findings/x")"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp \
    UBSAN_OPTIONS=print_stacktrace=1 \
        "$program" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -malloc_limit_mb=1024 \
        -print_final_stats=1 -artifact_prefix="$findings/$(basename "$program")-" "$@" "$work" "$seeds"
}

build() {
    tools/install-deps.sh
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESPERIN_SANITIZE=ON \
        -DVESPERIN_FUZZ=ON -DVESPERIN_TESTS=OFF -DVESPERIN_BENCH=OFF >/dev/null
    cmake --build build/fuzz
}

if [ "${1:-}" = "--run" ]; then
    shift
    run "$@"
    exit
fi
if [ "${1:-}" = "--ci" ]; then
    # A fixed seed, so a test run repeats; leaks are looked for once, at the end (the
    # checks between inputs also count caches fontconfig fills once per process).
    rm -rf "$4"
    run "$2" "$3" "$4" "$5" 10 -seed=1 -detect_leaks=0
    exit
fi
build
[ "${1:-}" = "--build" ] && exit 0

jobs=1
if [ "${1:-}" = "-j" ]; then
    jobs=$2
    shift 2
fi
seconds=600
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for program in build/fuzz/fuzz/fuzz_*; do
        targets+=("$(basename "$program" | sed 's/^fuzz_//')")
    done
fi
mkdir -p build/fuzz/logs build/fuzz/findings
export FUZZ_FINDINGS=$PWD/build/fuzz/findings
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c \
    'tools/fuzz.sh --run build/fuzz/fuzz/fuzz_{} fuzz/corpus/{} build/fuzz/corpus/{} '"$seconds"' 1 \
        >build/fuzz/logs/{}.log 2>&1 && echo "{}: ok" || echo "{}: FAILED (build/fuzz/logs/{}.log)"'
for target in "${targets[@]}"; do
    echo "== $target"
    grep -E '^stat::(number_of_executed_units|slowest_unit_time_sec|peak_rss_mb)' build/fuzz/logs/$target.log || true
done
