#!/usr/bin/env bash
# Plays several runs of the game in one folder, as a player who quits and starts again, and
# compares what they print together with the expected text.
#   run_session.sh DRIVER FOLDER EXPECTED STEP...   (FOLDER holds the CARDS folder the game needs)
# A STEP is one of:
#   SCRIPT.txt          a run of the headless driver playing the script
#   put:NAME=SOURCE     the file SOURCE copied into the folder as NAME (a damaged file, say)
#   files               the names of the game's own files in the folder ("Deckhaven.*"), sorted
# The start and end lines of the log are left out; every other log line stays, so a run that
# reports something in the log shows it.
set -euo pipefail
driver=$1 folder=$2 expected=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/../../game_folder.sh" "$folder" "$work"
actual=$(
    for step in "$@"; do
        case $step in
            put:*)
                put=${step#put:}
                cp "${put#*=}" "$work/${put%%=*}"
                ;;
            files)
                echo "files: $(cd "$work" && ls -1 Deckhaven.* 2>/dev/null | sort | tr '\n' ' ')"
                ;;
            *)
                echo "run: $(basename "$step")"
                (cd "$work" && "$driver" "$step" |
                    grep -a -v -e '^vQWin32-Game ' -e '^Info   : Programm erfolgreich beendet')
                ;;
        esac
    done
)
if ! diff -u "$expected" <(printf '%s\n' "$actual"); then
    echo "the runs of $* printed something else than $expected" >&2
    exit 1
fi
