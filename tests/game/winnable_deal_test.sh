#!/usr/bin/env bash
# With "winnable deals only" on in the options file, a new game from the keyboard (F2, through the
# command table) and a new variation each deal a deal that the solve tool, given its number,
# proves winnable. After seed 2 the next Klondike deal is one the solver cannot decide within the
# tool's budget, so a game that ignored the option fails here. The option switched on by its
# command is covered by the main routine's tests.
#   winnable_deal_test.sh SOLVE DRIVER FOLDER   (FOLDER holds the CARDS folder and settings file)
set -euo pipefail
solve=$1 driver=$2 folder=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/../game_folder.sh" "$folder" "$work"
printf '# Deckhaven options 1\nwinnable-deals=on\n' > "$work/Deckhaven.ini"
cat > "$work/script.txt" <<SCRIPT
seed 2
key Enter
key F2
state deal
variation 2
state deal
SCRIPT
report=$(cd "$work" && "$driver" "$work/script.txt")
deals=$(printf '%s\n' "$report" | grep -a '^deal: ' | cut -d' ' -f2)
if [[ $(wc -w <<< "$deals") != 2 ]]; then
    echo "the driver printed no two deal numbers:"
    printf '%s\n' "$report"
    exit 1
fi
# Klondike first (the driver's start), then variation 2.
set -- 0 2
for deal in $deals; do
    verdict=$("$solve" --variation "$1" --seed "$deal" --budget-ms 20000 | grep '^verdict:')
    if [[ $verdict != "verdict: winnable" ]]; then
        echo "variation $1 deal $deal: $verdict"
        exit 1
    fi
    shift
done
