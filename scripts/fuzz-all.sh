#!/usr/bin/env bash
# Runs every fuzz target of a build folder for the given number of seconds on its seed corpus, and
# prints per target how many inputs it ran in how long.
set -euo pipefail
build=${1:-build/fuzz}
seconds=${2:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
found=0
summary=()
for target in "$build"/fuzz/*; do
    [[ -f $target && -x $target ]] || continue
    found=1
    name=$(basename "$target")
    work=$(mktemp -d)
    log=$(mktemp)
    echo "== $name ($seconds s)"
    status=0
    "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 "$work" \
        "$root/fuzz/corpus/$name" > "$log" 2>&1 || status=$?
    # libFuzzer ends a clean run with "Done N runs in S second(s)".
    done_line=$(grep -a -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -n 1 || true)
    summary+=("$(printf '%-26s %s' "$name" "${done_line:-no summary (status $status)}")")
    rm -rf "$work"
    if [[ $status -ne 0 ]]; then
        cat "$log" >&2
        echo "$name found a fault (status $status)" >&2
        printf '%s\n' "${summary[@]}"
        rm -f "$log"
        exit "$status"
    fi
    rm -f "$log"
done
[[ $found -eq 1 ]] || { echo "no fuzz targets built yet"; exit 0; }
echo
echo "inputs run per target:"
printf '%s\n' "${summary[@]}"
