#!/usr/bin/env bash
# Fails when an include points against the layers: platform <- gfx <- game <- game/solver <-
# game/ui. The rules engine (game/ outside game/ui) includes no gfx header either: what joins the
# game to the screen lives in game/ui. The solver stands on the rules alone, and the rules know
# nothing of it. Inside game/ui the folders keep an order of their own, bottom to top: leaves
# (texts, settings, install, cards, buttons, table, menus, dialogs) <- session <- screens <-
# commands and the table presentation <- game_main <- main; scripts/ui-order.py states it and
# fails on an include that points up or on any circle among them.
set -euo pipefail
root=${1:-.}
cd "$root"

status=0
complain() { echo "layering: $1"; status=1; }

check() {  # check FILE ALLOWED-PREFIX...
    local file=$1; shift
    local inc
    while IFS= read -r inc; do
        local ok=0
        for prefix in "$@"; do [[ $inc == "$prefix"* ]] && ok=1; done
        # System and third-party headers come in angle brackets; project headers in quotes.
        [[ $ok -eq 1 ]] || complain "$file includes \"$inc\""
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
}

while IFS= read -r f; do check "$f" platform/; done < <(find platform -name '*.h' -o -name '*.cpp')
while IFS= read -r f; do check "$f" platform/ gfx/; done < <(find gfx -name '*.h' -o -name '*.cpp')
while IFS= read -r f; do
    check "$f" platform/ game/
    if grep -q '#[[:space:]]*include[[:space:]]*"game/ui/' "$f"; then complain "$f includes game/ui"; fi
    if [[ $f != game/solver/* ]] && grep -q '#[[:space:]]*include[[:space:]]*"game/solver/' "$f"; then
        complain "$f includes game/solver"
    fi
done < <(find game -path game/ui -prune -o \( -name '*.h' -o -name '*.cpp' \) -print)

python3 scripts/ui-order.py . || status=1

[[ $status -eq 0 ]] && echo "layering: ok"
exit $status
