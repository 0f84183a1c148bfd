#!/usr/bin/env bash
# The folder `make run` stages and `make dist` writes: what `cmake --install` puts there must be an
# installed copy (program, card sets, uninstaller, icon) and nothing of the player's (no settings
# file); the build's own folder carries the 18-byte first settings file that staging adds.
# Usage: stage_layout.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null

status=0
for f in deckhaven UTILS/deckhaven-uninstall; do
    [[ -x $prefix/$f ]] || { echo "missing or not runnable: $f"; status=1; }
done
for f in deckhaven.png CARDS/Deckhaven.shc; do
    [[ -s $prefix/$f ]] || { echo "missing: $f"; status=1; }
done
[[ $(head -c 8 "$prefix/deckhaven.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
    { echo "deckhaven.png is no PNG"; status=1; }
[[ ! -e $prefix/Duzodazev.CFG ]] || { echo "a settings file was installed"; status=1; }
settings=$build/assets/out/Duzodazev.CFG
[[ -f $settings && $(stat -c %s "$settings") -eq 18 ]] ||
    { echo "no 18-byte first settings file in assets/out"; status=1; }
[[ $(head -c 4 "$settings") == vQSH ]] || { echo "first settings file lacks its magic"; status=1; }
exit $status
