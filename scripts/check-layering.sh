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

# Every project include (system and third-party headers come in angle brackets, ours in quotes)
# as "FILE HEADER", read by one grep and judged by one awk: a process per file would take seconds.
status=0
grep -rHE --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' platform gfx game |
    sed -E 's/^([^:]*):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1 \2/' |
    awk '
        function complain(text) { print "layering: " text; failed = 1 }
        function under(path, prefix) { return substr(path, 1, length(prefix)) == prefix }
        {
            file = $1; inc = $2
            if (under(file, "game/ui/")) next
            if (under(file, "platform/")) {
                if (!under(inc, "platform/")) complain(file " includes \"" inc "\"")
            } else if (under(file, "gfx/")) {
                if (!under(inc, "platform/") && !under(inc, "gfx/"))
                    complain(file " includes \"" inc "\"")
            } else {
                if (!under(inc, "platform/") && !under(inc, "game/"))
                    complain(file " includes \"" inc "\"")
                if (under(inc, "game/ui/")) complain(file " includes game/ui")
                if (!under(file, "game/solver/") && under(inc, "game/solver/"))
                    complain(file " includes game/solver")
            }
        }
        END { exit failed }' || status=1

python3 scripts/ui-order.py . || status=1

[[ $status -eq 0 ]] && echo "layering: ok"
exit $status
