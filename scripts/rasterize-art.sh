#!/usr/bin/env bash
# Turns the SVG sources into PNG files for the asset tool: the two card decks of the npm tarball
# (two-colour at 180 x 264 and at the table size 90 x 132 for the built-in set, four-colour at
# 90 x 120 for the second set) and
# our own art from assets/svg. Cursors are drawn four times larger; the tool scales them down.
# Usage: rasterize-art.sh TARBALL SVG_DIR OUT_DIR
set -euo pipefail

tarball=$1
svg=$2
out=$3

rm -rf "$out"
mkdir -p "$out/deck" "$out/deck2" "$out/deck2t" "$out/deck4" "$out/art"
tar -xzf "$tarball" -C "$out/deck" package/src/images/2color package/src/images/4color

jobs=()
for rank in A 2 3 4 5 6 7 8 9 T J Q K; do
    for suit in C D H S; do
        jobs+=("-w 180 -h 264 $out/deck/package/src/images/2color/$rank$suit.svg -o $out/deck2/$rank$suit.png")
        jobs+=("-w 90 -h 132 $out/deck/package/src/images/2color/$rank$suit.svg -o $out/deck2t/$rank$suit.png")
        jobs+=("-w 90 -h 120 $out/deck/package/src/images/4color/$rank$suit.svg -o $out/deck4/$rank$suit.png")
    done
done
for f in "$svg"/*.svg; do
    name=$(basename "$f" .svg)
    case $name in
        cursor_*) jobs+=("-z 4 $f -o $out/art/$name.png") ;;
        card_*)   jobs+=("$f -o $out/art/$name.png")
                  jobs+=("-w 90 -h 132 $f -o $out/art/${name}_table.png")
                  jobs+=("-w 90 -h 120 $f -o $out/art/${name}_small.png") ;;
        *)        jobs+=("$f -o $out/art/$name.png") ;;
    esac
done
printf '%s\n' "${jobs[@]}" | xargs -P 2 -L 1 rsvg-convert
