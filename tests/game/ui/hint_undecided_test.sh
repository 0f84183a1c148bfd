#!/usr/bin/env bash
# The hint through the headless driver on a fresh deal of Spider with four suits, which the hint's
# search cannot decide within its budget: the key H still frames a move (the most promising one)
# at once, in at most two columns of the table (the cards to lift and their target, or the stock
# alone), opens no message box, and the frame is gone after its time.
#   hint_undecided_test.sh DRIVER FOLDER   (FOLDER holds the CARDS folder and the settings file)
set -euo pipefail
driver=$1 folder=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/../../game_folder.sh" "$folder" "$work"
fail() {
    echo "$1" >&2
    exit 1
}
# The key comes a fraction of a second after the deal, long before the search could end.
cat > "$work/script.txt" <<SCRIPT
seed 1
key Enter
variation 1
move 700 600
wait 300
shot $work/before.bmp
key h
wait 100
shot $work/hint.bmp
state screen
wait 2500
shot $work/after.bmp
SCRIPT
out=$(cd "$work" && "$driver" "$work/script.txt" | grep -a '^screen:')
[[ $out == "screen: table" ]] || fail "the hint opened something over the table: $out"

differing=$(/usr/bin/compare -metric AE "$work/before.bmp" "$work/hint.bmp" null: 2>&1 || true)
[[ $differing != 0 ]] || fail "the hint framed nothing"
# The columns in which anything changed, as runs of neighbouring columns: one for a framed stock,
# two for a move (a pile's column is at most a card and its frame wide).
/usr/bin/compare "$work/before.bmp" "$work/hint.bmp" -compose src -highlight-color white \
    -lowlight-color black "$work/diff.png" 2> /dev/null || true
runs=$(/usr/bin/convert "$work/diff.png" -colorspace gray -scale 'x1!' txt:- |
    awk -F'[,:() ]+' 'NR > 1 { x = $1; v = $4 + 0
        if (v > 0) { if (x != last + 1 || start < 0) { if (start >= 0) print start, last; start = x }
                     last = x }
        } BEGIN { start = -1; last = -2 } END { if (start >= 0) print start, last }')
count=$(printf '%s\n' "$runs" | grep -c . || true)
((count >= 1 && count <= 2)) || fail "the hint changed $count column runs: $runs"
while read -r first last; do
    ((last - first < 110)) || fail "the hint changed columns $first..$last, wider than a pile"
done <<< "$runs"

gone=$(/usr/bin/compare -metric AE "$work/before.bmp" "$work/after.bmp" null: 2>&1 || true)
[[ $gone == 0 ]] || fail "the hint was still shown after its time ($gone pixels)"
echo "hint on an undecided deal: ok"
