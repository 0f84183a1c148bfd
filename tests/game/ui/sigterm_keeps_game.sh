#!/usr/bin/env bash
# A session that ends the game with SIGTERM during a game in which a move was made ends it the
# orderly way: the game is kept, and the next start goes on with it.
#   sigterm_keeps_game.sh DRIVER FOLDER   (FOLDER holds the CARDS folder and the settings file)
set -euo pipefail
driver=$1 folder=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$(cd "$folder" && pwd)/CARDS" "$work/"
cp "$folder/Duzodazev.CFG" "$work/"
fail() {
    echo "$1" >&2
    exit 1
}
# Deal 2, a card turned from the stock, then waits far longer than the test.
printf 'seed 2\nkey Enter\nclick 215 106\nstate undo\n' > "$work/play.txt"
printf 'wait 3600000\n%.0s' 1 2 3 4 5 6 7 8 >> "$work/play.txt"
(cd "$work" && exec "$driver" play.txt > played.txt) &
game=$!
for _ in $(seq 1 300); do
    grep -q '^undo: 1' "$work/played.txt" 2>/dev/null && break
    sleep 0.1
done
grep -q '^undo: 1' "$work/played.txt" || fail "the game did not make its move"
kill -TERM "$game"
wait "$game" || fail "the game ended with status $? on SIGTERM"
grep -q '^Info   : Programm erfolgreich beendet' "$work/played.txt" ||
    fail "the game did not end the orderly way: $(cat "$work/played.txt")"
[[ -f $work/Deckhaven.sav ]] || fail "SIGTERM left no saved game"
again=$(cd "$work" && printf 'key Enter\nstate deal undo open\n' | "$driver" | grep -a -v -e '^vQWin32' -e '^Info')
[[ $again == $'open: -JH\nundo: 1\ndeal: 2' ]] || fail "the next start did not go on with the game: $again"
