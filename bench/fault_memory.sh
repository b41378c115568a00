#!/usr/bin/env bash
# Peak memory of the fault suite's heaviest cases: replies past the reply limits on each
# service, and the ZIP bomb, each case in a process of its own, then all of them in one. The
# test program holds the simulator as well as the run (three items on three workers), so each
# figure is an upper bound for the run alone. glibc keeps freed memory of large replies in its
# per-thread arenas once its dynamic mmap threshold has risen; the last line fixes the
# threshold from the process start (a run fixes it at 512 KB when it starts; this line shows the
# effect of a lower one).
# Usage: bench/fault_memory.sh [build folder]   (default: build)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$repo/build}"
# The fault suite is one file of the run tests' program.
suite="$build/tests/core_generation_run_thread_tests"
if [[ ! -x "$suite" ]]; then
    echo "build the fault suite first: cmake --build $build --target core_generation_run_thread_tests" >&2
    exit 1
fi

peak() {  # label, gtest filter, extra environment
    local report
    report="$(mktemp)"
    env ${3:-} /usr/bin/time -v -o "$report" "$suite" --file=fault_suite_test --gtest_filter="$2" >/dev/null
    local kb wall
    kb="$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$report")"
    wall="$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$report")"
    printf '%-40s peak %6d MB  wall %s\n' "$1" $((kb / 1024)) "$wall"
    rm -f "$report"
}

for service in item_page stock mobile_detail descriptions pictures category_answer \
    category_archive category_service; do
    peak "$service enormous" "*/${service}_enormous"
done
peak "category_archive zip bomb" "*/category_archive_zip_bomb"
peak "all enormous cases in one process" "*enormous*"
peak "the same, mmap threshold fixed" "*enormous*" MALLOC_MMAP_THRESHOLD_=131072
