#!/usr/bin/env bash
# Plays a script through deckhaven-headless and compares what it prints (the log lines of start
# and end left out) with the expected text kept beside the script.
#   run_script.sh DRIVER FOLDER SCRIPT EXPECTED   (FOLDER holds the CARDS folder the game needs)
# The game runs in a fresh folder of its own that links to FOLDER's contents: commands that save
# the settings write "Duzodazev.CFG" into the working folder, and tests that run side by side
# must neither see nor disturb each other's file.
set -euo pipefail
driver=$1 folder=$2 script=$3 expected=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/../../game_folder.sh" "$folder" "$work"
actual=$(cd "$work" && "$driver" "$script" | grep -a -v -e '^vQWin32-Game ' -e '^Info   : ')
if ! diff -u "$expected" <(printf '%s\n' "$actual"); then
    echo "the game played by $script printed something else than $expected" >&2
    exit 1
fi
