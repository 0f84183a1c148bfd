#!/usr/bin/env bash
# The deal tool deals every variation, prints one line per pile in play, and refuses bad arguments.
set -euo pipefail
tool=$1
expected_lines=(15 14 14 14 14 11 11 21 11)   # targets + stock + open + work piles + seed + layout
for v in 0 1 2 3 4 5 6 7 8; do
    out=$("$tool" --variation "$v" --seed 12345)
    lines=$(printf '%s\n' "$out" | wc -l)
    [[ $lines -eq ${expected_lines[$v]} ]] || { echo "variation $v: $lines lines"; exit 1; }
    cards=$(printf '%s\n' "$out" | grep -E '^(target|stock|open|work)' | tr ' ' '\n' | grep -c -E '^[+-]')
    want=52; case $v in 1|2|3|4|7) want=104 ;; esac
    [[ $cards -eq $want ]] || { echo "variation $v: $cards cards"; exit 1; }
done
# The same seed deals the same table.
[[ "$("$tool" --variation 1 --seed 7)" == "$("$tool" --variation 1 --seed 7)" ]]
for bad in "" "--variation 9 --seed 1" "--variation 1" "--seed 1" "--variation x --seed 1" \
           "--variation 1 --seed -1" "--variation 1 --seed 4294967296"; do
    if "$tool" $bad > /dev/null 2>&1; then echo "accepted: $bad"; exit 1; fi
done
echo "deal tool: ok"
