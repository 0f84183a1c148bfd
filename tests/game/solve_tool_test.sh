#!/usr/bin/env bash
# The solve tool's scripts win their deals in the real game: each script is played by the headless
# driver in a folder of its own, and the last screen it reports is the victory box. The plain
# report names the verdict, time, positions and memory; bad arguments are refused.
#   solve_tool_test.sh SOLVE DRIVER FOLDER   (FOLDER holds the CARDS folder and settings file)
set -euo pipefail
solve=$1 driver=$2 folder=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# variation seed: Klondike, Double Klondike and one-suit Spider (whose script first starts the
# generator where the driver's Klondike deal leads to the seed).
for deal in "0 1" "7 2" "2 2"; do
    set -- $deal
    "$solve" --variation "$1" --seed "$2" --script > "$work/script.txt"
    play=$(mktemp -d -p "$work")
    "$(dirname "$0")/../game_folder.sh" "$folder" "$play"
    last=$(cd "$play" && "$driver" "$work/script.txt" | grep -a '^screen:' | tail -1)
    if [[ $last != "screen: dialog victory" ]]; then
        echo "variation $1 seed $2: the script ended on '$last'"
        exit 1
    fi
done

report=$("$solve" --variation 0 --seed 1)
for field in "verdict: winnable" "time: " "positions: " "memory: "; do
    grep -q "^$field" <<< "$report" || { echo "no '$field' in: $report"; exit 1; }
done
for bad in "" "--variation 9 --seed 1" "--variation 1" "--seed 1" "--variation 0 --seed 1 --budget-ms x"; do
    if "$solve" $bad > /dev/null 2>&1; then echo "accepted: $bad"; exit 1; fi
done
echo "solve tool: ok"
