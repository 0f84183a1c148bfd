#!/usr/bin/env bash
# Runs every fuzz target of a build folder for the given number of seconds on its seed corpus.
set -euo pipefail
build=${1:-build/fuzz}
seconds=${2:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
found=0
for target in "$build"/fuzz/*; do
    [[ -f $target && -x $target ]] || continue
    found=1
    name=$(basename "$target")
    work=$(mktemp -d)
    echo "== $name ($seconds s)"
    "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 "$work" "$root/fuzz/corpus/$name"
    rm -rf "$work"
done
[[ $found -eq 1 ]] || echo "no fuzz targets built yet"
