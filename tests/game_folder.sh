#!/usr/bin/env bash
# Makes WORK a folder the game can run in as in an installed copy of FOLDER (the build's staged
# card sets and settings file), without touching FOLDER:
#   game_folder.sh FOLDER WORK
# The settings file is copied, so that a save replaces the copy alone; the card sets and the rest
# are linked. Files the game writes as it is played (the options, statistics and a kept game,
# "Deckhaven.*") are never taken over: a run starts without them, and what it writes stays in WORK.
set -euo pipefail
shopt -s nullglob
folder=$(cd "$1" && pwd) work=$2
mkdir -p "$work"
# A test starts this for every game it plays, so it forks little: the names come from the shell
# and the links from one ln.
links=()
for entry in "$folder"/*; do
    name=${entry##*/}
    case $name in
        Duzodazev.CFG) cp "$entry" "$work/" ;;
        Deckhaven.*) ;;
        *) links+=("$entry") ;;
    esac
done
if ((${#links[@]} > 0)); then ln -s "${links[@]}" "$work/"; fi
