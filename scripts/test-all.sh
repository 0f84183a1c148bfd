#!/usr/bin/env bash
# `make test` after the package step: every build and test run, each step timed, and at the end a
# table of the wall and CPU time of each step (CPU of all the processes the step ran), so that a
# change to the build shows what it costs. Usage: test-all.sh [JOBS]
#
#   assets        the default art, made once by the release folder's unsanitized tools (the same
#                 folder and configuration as `make run`); both test builds take it from there
#   gcc build     g++ with AddressSanitizer and UndefinedBehaviorSanitizer, -Werror, -Og
#   gcc tests     every test (one more at a time than there are jobs: many of them wait)
#   clang build   clang with the same sanitizers, -Werror, and the fuzz targets (as one program
#                 that replays their corpora)
#   tsan build    the concurrency test of the score under ThreadSanitizer
#   clang tests   what a second compiler adds: its unit test programs and the replays of the fuzz
#                 corpora; the tests labelled `once` (a real window under Xvfb, whole games through
#                 the driver, the installation flows, checks of the source tree) ran in the first
#   tsan          the concurrency test run
#
# A rerun leaves out the tests that passed before with the same inputs (scripts/test-records.py);
# DECKHAVEN_TEST_ALL=1 runs them all.
#
# The clang and ThreadSanitizer builds run beside the g++ tests, at the lowest priority: those tests
# leave a processor idle part of the time (they wait on X servers and on the programs they drive),
# and the builds take up what the tests leave without taking what they want. Their output follows
# the tests'; in the table each step has its own wall and CPU time, so that the steps' wall times
# add up to more than the whole.
set -euo pipefail
jobs=${1:-2}
cd "$(dirname "$0")/.."
root=$(pwd)

# glibc's malloc backs its large blocks with transparent huge pages when asked (one fault for 2 MB
# where there would be 512, on a kernel that gives them to whoever asks): a compiler takes hundreds
# of megabytes and touches every page once, and on a virtual machine each fault is dear. The clang
# build takes a sixth less CPU (clang takes all its memory through malloc), g++'s units a
# twenty-fifth (its own heap does not go through malloc). The sanitized programs have an allocator
# of their own and do not see it; a glibc that does not know the setting ignores it.
export GLIBC_TUNABLES=${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1

# Seconds of CPU that this shell's finished children have used so far (user + system). `times`
# must run in this shell itself (a command substitution would ask a subshell with no children).
cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT
children_cpu_read() {
    times > "$cpu_file"
    children_cpu=$(tail -n 1 "$cpu_file" | awk '{
        total = 0
        for (i = 1; i <= NF; i++) { split($i, p, "m"); sub("s", "", p[2]); total += p[1] * 60 + p[2] }
        print total }')
}

table=()
step() {
    local name=$1
    shift
    local wall0 cpu0
    wall0=$(date +%s.%N)
    children_cpu_read
    cpu0=$children_cpu
    echo "== $name"
    "$@"
    children_cpu_read
    table+=("$(awk -v n="$name" -v w0="$wall0" -v w1="$(date +%s.%N)" -v c0="$cpu0" \
        -v c1="$children_cpu" 'BEGIN { printf "%-12s %8.1f %8.1f", n, w1 - w0, c1 - c0 }')")
}

assets() {
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDECKHAVEN_TESTS=OFF > /dev/null
    cmake --build build/release --target deckhaven_archive -j "$jobs"
}
configure_and_build() {
    local folder=$1 debug_flags=$2
    shift 2
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=$debug_flags" \
        -DDECKHAVEN_WERROR=ON -DDECKHAVEN_PREBUILT_ASSETS="$root/build/release/assets" "$@" > /dev/null
    cmake --build "$folder" -j "$jobs"
}
# A test that passed before with the same inputs (its program and every file it can read, see
# scripts/test-records.py) is left out; a clean build folder has no record and runs every test.
tests() {
    local folder=$1 parallel=$2
    shift 2
    local left_out status=0 junit=$root/$folder/test-records/junit.xml
    left_out=$(python3 scripts/test-records.py select "$folder" ${DECKHAVEN_TEST_ALL:+--all})
    if [[ -n $left_out ]]; then
        set -- "$@" --exclude-regex "$left_out"
    fi
    rm -f "$junit"
    (cd "$folder" && ctest --output-on-failure --no-tests=ignore --output-junit "$junit" \
        -j "$parallel" "$@") || status=$?
    python3 scripts/test-records.py keep "$folder" "$junit"
    return "$status"
}
# One test program and the few libraries it links, with line tables only (as the builds below) and
# without precompiled headers, which would take longer to make than the few units reading them save.
tsan_build() {
    cmake -S . -B build/test-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
        -DCMAKE_CXX_COMPILER=clang++ -DDECKHAVEN_SANITIZE=OFF -DDECKHAVEN_TSAN=ON \
        -DDECKHAVEN_WERROR=ON -DDECKHAVEN_PCH=OFF > /dev/null
    cmake --build build/test-tsan --target game_concurrency_tests -j "$jobs"
}
tsan() {
    tests build/test-tsan 1 --tests-regex '^game_concurrency_tests$'
}
# The builds that run beside the g++ tests (this script again, with --beside): each step's row of
# the table goes to the file given.
beside() {
    local rows=$1
    step "clang build" configure_and_build build/test-clang -g1 -DCMAKE_CXX_COMPILER=clang++ \
        -DDECKHAVEN_SANITIZE=ON -DDECKHAVEN_FUZZ=ON -DDECKHAVEN_ONCE_CHECK_ONLY=ON
    step "tsan build" tsan_build
    printf '%s\n' "${table[@]}" > "$rows"
}
if [[ ${2:-} == --beside ]]; then
    beside "$3"
    exit 0
fi

start=$(date +%s.%N)
step assets assets
# Line tables (-g1) are what a sanitizer's report needs (functions, files and lines); the full debug
# information would cost a fifth more compile time for what only a debugger reads. g++ optimises
# what does not hinder that (-Og): it compiles no slower than without, and the whole suite, which
# runs in this build (the game and the driver drawing every frame), takes a third less time.
# clang's -Og is its -O1, slower to compile, and its run holds only the unit programs.
step "gcc build" configure_and_build build/test-gcc "-g1 -Og" -DCMAKE_CXX_COMPILER=g++ \
    -DDECKHAVEN_SANITIZE=ON
# The builds beside the tests (see above), in a process group of their own (job control on for the
# moment of the start), so that a failure here stops them too. Not in a session of their own:
# the kernel shares the processors fairly between sessions, whatever their priority.
beside_log=$(mktemp)
beside_rows=$(mktemp)
set -m
nice -n 19 "$0" "$jobs" --beside "$beside_rows" > "$beside_log" 2>&1 &
beside_pid=$!
set +m
trap 'kill -- -"$beside_pid" 2> /dev/null || true; rm -f "$cpu_file" "$beside_log" "$beside_rows"' EXIT
# One test more than there are jobs: many of this run's tests mostly wait (on an X server, on the
# program they drive), and the processors would otherwise stand idle a quarter of the time.
step "gcc tests" tests build/test-gcc "$((jobs + 1))"
beside_status=0
wait "$beside_pid" || beside_status=$?
cat "$beside_log"
if [[ $beside_status -ne 0 ]]; then
    echo "the clang or ThreadSanitizer build failed (status $beside_status)" >&2
    exit "$beside_status"
fi
mapfile -t -O "${#table[@]}" table < "$beside_rows"
step "clang tests" tests build/test-clang "$jobs" --label-exclude once
step tsan tsan

echo
printf '%-12s %8s %8s\n' step "wall s" "CPU s"
printf '%s\n' "${table[@]}"
children_cpu_read
awk -v w="$(date +%s.%N)" -v s="$start" -v c="$children_cpu" \
    'BEGIN { printf "%-12s %8.1f %8.1f\n", "all", w - s, c }'
