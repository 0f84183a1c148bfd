#!/usr/bin/env python3
"""The order inside game/ui, and the check that its includes keep to it.

A module is a folder right under game/ui (texts, menus, screens, ...) or, for a file at the top of
game/ui, the file's stem (session, commands, game_main, ...). Bottom to top:

  leaves    texts, settings, install (the installation run), cards, buttons, table, menus (tree,
            tracking, drawing), dialogs (text, picture, highscore list), and the small headers
            beside them (card images, open screen, frame observer, command numbers, command line)
  session   what one run owns (game_session.h) and the services every screen shares (session.h)
  screens   the message boxes, the pause, the menu and the first start: they return what the
            player chose
  commands  the command table and the rules' presentation, which act on the screens' answers, and
            the keyboard's play, which runs commands and the menu by key
  game_main GameMain and its loop
  main      the program's entry

A module may include a module of its own layer or of one below. Fails on an include that points up
and on any circle among modules (also inside one layer); prints each. Run from the tree's top or
give it as the first argument.
"""
import os
import re
import sys

LAYERS = [
    ("leaves", {"texts", "settings", "install", "cards", "buttons", "table", "menus", "dialogs",
                "card_images", "open_screen", "frame_observer", "command_numbers",
                "command_line"}),
    ("session", {"game_session", "session"}),
    ("screens", {"screens"}),
    ("commands", {"commands", "table_presentation", "keyboard_play"}),
    ("game_main", {"game_main"}),
    ("main", {"main"}),
]

BASE = "game/ui"
INCLUDE = re.compile(r'^\s*#\s*include\s*"game/ui/([^"]+)"', re.M)


def module(rel):
    return rel.split("/")[0] if "/" in rel else os.path.splitext(rel)[0]


def main():
    os.chdir(sys.argv[1] if len(sys.argv) > 1 else ".")
    rank = {m: i for i, (_, members) in enumerate(LAYERS) for m in members}
    problems = []
    edges = {}
    for folder, _, files in sorted(os.walk(BASE)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            src = module(os.path.relpath(path, BASE))
            if src not in rank:
                problems.append("%s: module %s has no place in the order of game/ui" % (path, src))
                continue
            for target in INCLUDE.findall(open(path, errors="replace").read()):
                dst = module(target)
                if dst == src:
                    continue
                edges.setdefault(src, set()).add(dst)
                if dst in rank and rank[dst] > rank[src]:
                    problems.append('%s includes "game/ui/%s": %s is above %s' %
                                    (path, target, LAYERS[rank[dst]][0], LAYERS[rank[src]][0]))

    def reach(a, b, seen=()):
        return any(n == b or (n not in seen and reach(n, b, seen + (n,))) for n in edges.get(a, ()))

    circles = sorted({tuple(sorted((a, b))) for a in edges for b in edges[a] if reach(b, a)})
    problems += ["include circle: %s <-> %s" % pair for pair in circles]
    for line in problems:
        print("ui order: " + line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
