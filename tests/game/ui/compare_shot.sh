#!/usr/bin/env bash
# Plays the deal of seed 1 through deckhaven-headless at one screen depth, takes a screenshot with
# the pointer resting on the felt, and compares it pixel for pixel with the expected picture.
#   compare_shot.sh DRIVER FOLDER DEPTH EXPECTED.png [LINE...]   (FOLDER holds the CARDS folder)
# Each LINE is a driver command played after the pointer came to rest, before the screenshot.
# With REFRESH=1 the screenshot replaces the expected picture instead (after a change of the art).
set -euo pipefail
driver=$1 folder=$2 depth=$3 expected=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
    printf 'seed 1\nkey Enter\nmove 700 600\n'
    if (($# > 4)); then printf '%s\n' "${@:5}"; fi
    printf 'wait 100\nshot %s/shot.bmp\n' "$work"
} > "$work/script.txt"
(cd "$folder" && DECKHAVEN_DEPTHS=$depth "$driver" "$work/script.txt" > /dev/null)
if [[ ${REFRESH:-0} == 1 ]]; then
    /usr/bin/convert "$work/shot.bmp" "$expected"
    exit 0
fi
differing=$(/usr/bin/compare -metric AE "$expected" "$work/shot.bmp" null: 2>&1 || true)
if [[ $differing != 0 ]]; then
    echo "the ${depth}-bit table differs from $expected in $differing pixels" >&2
    exit 1
fi
