#!/usr/bin/env bash
# The hint through the headless driver, as a player asks for it with the key H on the deal of
# seed 1: the table changes (the next move framed in blue) only inside the columns of the cards
# to lift and of their target, and about two seconds later it is the table it was before.
#   hint_frame_test.sh DRIVER FOLDER   (FOLDER holds the CARDS folder and the settings file)
set -euo pipefail
driver=$1 folder=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/../../game_folder.sh" "$folder" "$work"
# The search has the frames of three seconds to answer before the key.
cat > "$work/script.txt" <<SCRIPT
seed 1
key Enter
move 700 600
wait 3000
shot $work/before.bmp
key h
wait 100
shot $work/hint.bmp
wait 2500
shot $work/after.bmp
SCRIPT
(cd "$work" && "$driver" "$work/script.txt" > /dev/null)

differing=$(/usr/bin/compare -metric AE "$work/before.bmp" "$work/hint.bmp" null: 2>&1 || true)
[[ $differing != 0 ]] || { echo "the hint framed nothing"; exit 1; }
# The first move of seed 1's line: the top card of work pile 2 (x 238..328) onto the first
# target (x 470..560, at the top). Nothing outside those columns may change.
/usr/bin/compare "$work/before.bmp" "$work/hint.bmp" -compose src -highlight-color white \
    -lowlight-color black "$work/diff.png" 2> /dev/null || true
{
    outside=$(/usr/bin/convert "$work/diff.png" -fill black -draw "rectangle 236,0 330,767" \
        -draw "rectangle 468,0 562,767" -format '%[fx:mean*w*h]' info:)
    [[ ${outside%.*} == 0 ]] || { echo "the hint changed the table outside its columns"; exit 1; }
}
gone=$(/usr/bin/compare -metric AE "$work/before.bmp" "$work/after.bmp" null: 2>&1 || true)
[[ $gone == 0 ]] || { echo "the hint was still shown after its time ($gone pixels)"; exit 1; }
echo "hint frame: ok"
