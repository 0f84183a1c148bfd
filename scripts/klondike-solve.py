#!/usr/bin/env python3
"""Finds a winning line of play for a Klondike deal and writes it as a headless driver script.

    deckhaven-deal --variation 0 --seed S | scripts/klondike-solve.py --seed S [--seconds T] > x.txt
    deckhaven-headless table.txt | scripts/klondike-solve.py --seed S --spider N > y.txt
        (table.txt: `seed S`, `variation N`, `state`; run both from the folder with CARDS)

The deal is read from deckhaven-deal's output on standard input (piles bottom card first, + face
up, - face down). A depth-first search with a visited set and a time bound looks for a sequence of
stock clicks and drags that puts every card on the targets, with the automatic turn of a face-down
top card after each move. The script it prints starts with `seed S`, plays the game with drags and
stock clicks only, prints `state` now and then, and ends with `state` after the win (the next deal).

With --spider N it instead reads a Spider table (the driver's `state` output after `seed S` and
`variation N`) and searches for drags and row deals until a King-to-Ace run of one suit is
complete; its script plays them, then presses the Undo button and the Redo button, with `state`
lines between the steps.
Exit status 1 when nothing was found within the time bound.
"""
import argparse
import sys
import time

RANKS = {"A": 1, "J": 11, "Q": 12, "K": 13}
SUITS = "CDHS"  # the suit order of the card codes: clubs, diamonds, hearts, spades
CARD_W, CARD_H = 90, 132
SCREEN_DY = 20  # the table window starts 20 pixels down the screen


def card_parse(text):
    """'+10D' -> (face_up, rank, suit)."""
    up = text[0] == "+"
    body = text[1:]
    rank = RANKS.get(body[:-1]) or int(body[:-1])
    return up, rank, SUITS.index(body[-1])


def card_name(card):
    rank, suit = card
    names = {1: "A", 11: "J", 12: "Q", 13: "K"}
    return names.get(rank, str(rank)) + SUITS[suit]


def red(card):
    return card[1] in (1, 2)


def table_read(text):
    """The piles of a deal printout as lists of (face_up, rank, suit), plus the layout numbers."""
    piles, layout = {}, {}
    for line in text.splitlines():
        if ":" not in line:
            continue
        name, rest = line.split(":", 1)
        if name == "layout":
            for field in rest.split():
                key, value = field.split("=")
                layout[key] = value
        elif name in ("stock", "open") or name.startswith("work") or name.startswith("target"):
            piles[name] = [card_parse(c) for c in rest.split()]
    return piles, layout


class Klondike:
    """The search state: stock and open pile as one draw order, work piles, target heights."""

    def __init__(self, piles):
        # Draw order: the open pile bottom to top, then the stock from its top card down.
        stock = [(r, s) for _, r, s in piles["stock"]]
        opened = [(r, s) for _, r, s in piles["open"]]
        self.deck = opened + stock[::-1]
        self.pos = len(opened)  # cards of self.deck now on the open pile
        self.down = []
        self.up = []
        i = 1
        while "work%d" % i in piles:
            pile = piles["work%d" % i]
            self.down.append([(r, s) for u, r, s in pile if not u])
            self.up.append([(r, s) for u, r, s in pile if u])
            i += 1
        self.found = [0, 0, 0, 0]  # height of each suit's target
        self.column = [None] * 4  # target column of each suit, once its Ace is down

    def key(self):
        work = tuple(sorted((len(d), tuple(u)) for d, u in zip(self.down, self.up)))
        return (tuple(self.deck), work, tuple(self.found))

    def copy(self):
        other = Klondike.__new__(Klondike)
        other.deck = list(self.deck)
        other.pos = self.pos
        other.down = [list(d) for d in self.down]
        other.up = [list(u) for u in self.up]
        other.found = list(self.found)
        other.column = list(self.column)
        return other

    def won(self):
        return sum(self.found) == 52


def fits_work(card, pile_up, pile_down):
    if not pile_up:
        return not pile_down and card[0] == 13
    top = pile_up[-1]
    return top[0] == card[0] + 1 and red(top) != red(card)


def fits_target(card, found):
    return found[card[1]] == card[0] - 1


def clicks_to(state, index):
    """Stock clicks that bring deck card `index` onto the top of the open pile."""
    if index + 1 >= state.pos:
        return index + 1 - state.pos
    # through the redeal: draw the rest, turn the pile back, draw again
    return (len(state.deck) - state.pos) + 1 + index + 1


def moves(state):
    """Candidate moves, the promising ones first: (kind, ...) tuples."""
    out = []
    n = len(state.up)
    # work pile top to target
    for i in range(n):
        if state.up[i] and fits_target(state.up[i][-1], state.found):
            out.append((0, ("w2t", i)))
    # stock cards reachable by clicking, to target or work pile
    seen = set()
    for index, card in enumerate(state.deck):
        if card in seen:
            continue
        seen.add(card)
        clicks = clicks_to(state, index)
        if fits_target(card, state.found):
            out.append((1 + clicks / 100, ("s2t", index)))
        for j in range(n):
            if fits_work(card, state.up[j], state.down[j]):
                out.append((3 + clicks / 100, ("s2w", index, j)))
    # work pile stacks to other work piles
    for i in range(n):
        up = state.up[i]
        for k in range(len(up)):
            card = up[k]
            whole = k == 0
            if whole and not state.down[i] and card[0] == 13:
                continue  # a King already at the bottom of its pile stays
            if not whole and not fits_target(up[k - 1], state.found):
                continue  # splitting a stack only to free a card for the targets
            for j in range(n):
                if j != i and fits_work(card, state.up[j], state.down[j]):
                    weight = 2 - len(state.down[i]) / 10 if whole else 2.5
                    out.append((weight, ("w2w", i, k, j)))
                    if not state.up[j]:
                        break  # one empty pile is as good as another
    out.sort(key=lambda m: m[0])
    return [m for _, m in out]


def auto_turn(state, i):
    if not state.up[i] and state.down[i]:
        state.up[i].append(state.down[i].pop())


def apply(state, move, layout, lines):
    """The move on a copy of the state; the script lines for it are appended to `lines`."""
    s = state.copy()
    kind = move[0]
    if kind in ("s2t", "s2w"):
        index = move[1]
        for _ in range(clicks_to(s, index)):
            lines.append("click %d %d" % stock_point(layout))
        card = s.deck.pop(index)
        s.pos = index  # the open pile now ends just below where the card lay
        src = open_point(layout)
        if kind == "s2t":
            dst = target_drop(layout, s, card)
            s.found[card[1]] += 1
        else:
            j = move[2]
            s.up[j].append(card)
            dst = work_drop(layout, j)
        lines.append("drag %d %d %d %d" % (src + dst))
    elif kind == "w2t":
        i = move[1]
        src = work_point(layout, s, i, len(s.up[i]) - 1)
        card = s.up[i].pop()
        dst = target_drop(layout, s, card)
        s.found[card[1]] += 1
        auto_turn(s, i)
        lines.append("drag %d %d %d %d" % (src + dst))
    else:
        work_run_move(s, move, layout, lines)
    return s


def work_run_move(s, move, layout, lines):
    """The cards from index k of work pile i dragged onto work pile j (a move ("...", i, k, j)),
    the pile left behind turning its top card; in place on `s`."""
    _, i, k, j = move
    src = work_point(layout, s, i, k)
    s.up[j].extend(s.up[i][k:])
    del s.up[i][k:]
    auto_turn(s, i)
    lines.append("drag %d %d %d %d" % (src + work_drop(layout, j)))


def stock_point(layout):
    return int(layout["StockX"]) + CARD_W // 2, 20 + CARD_H // 2 + SCREEN_DY


def open_point(layout):
    return int(layout["StockX"]) + CARD_W + 5 + CARD_W // 2, 20 + CARD_H // 2 + SCREEN_DY


def work_left(layout, i):
    return int(layout["WorkX"]) + i * (CARD_W + int(layout["WorkGap"]))


def work_point(layout, state, i, k):
    """A point on face-up card k of work pile i (in the part of it that shows)."""
    top = 225 + 4 * len(state.down[i]) + 14 * k
    return work_left(layout, i) + CARD_W // 2, top + 5 + SCREEN_DY


def work_drop(layout, j):
    return work_left(layout, j) + CARD_W // 2, 225 + 60 + SCREEN_DY


def target_drop(layout, state, card):
    suit = card[1]
    if state.column[suit] is None:
        used = set(c for c in state.column if c is not None)
        state.column[suit] = min(c for c in range(4) if c not in used)
    x = int(layout["TargetsX"]) + state.column[suit] * (CARD_W + 10) + CARD_W // 2
    return x, 20 + CARD_H // 2 + SCREEN_DY


def search(start, moves_of, apply_move, done, seconds, node_limit):
    """Depth-first search from `start` over the moves `moves_of` gives, each carried out by
    `apply_move(state, move, lines)` (which appends the move's script lines), until `done` holds;
    positions seen before are not entered again. Returns the (lines, position) of each move on the
    way, or None when the time or the node budget runs out first."""
    deadline = time.monotonic() + seconds
    visited = {start.key()}
    path = []
    stack = [(start, iter(moves_of(start)))]
    nodes = 0
    while stack:
        state, it = stack[-1]
        if done(state):
            return path
        move = next(it, None)
        if move is None:
            stack.pop()
            if path:
                path.pop()
            continue
        nodes += 1
        if nodes > node_limit or time.monotonic() > deadline:
            return None
        lines = []
        nxt = apply_move(state, move, lines)
        key = nxt.key()
        if key in visited:
            continue
        visited.add(key)
        path.append((lines, nxt))
        stack.append((nxt, iter(moves_of(nxt))))
    return None


def klondike_search(start, layout, seconds, node_limit):
    found = search(start, moves, lambda s, m, lines: apply(s, m, layout, lines),
                   lambda s: s.won(), seconds, node_limit)
    return None if found is None else [lines for lines, _ in found]


def klondike_main(args, text):
    piles, layout = table_read(text)
    path = klondike_search(Klondike(piles), layout, args.seconds, args.nodes)
    if path is None:
        return 1
    out = ["# Klondike, seed %d, won with stock clicks and drags only; the last move puts the" % args.seed,
           "# last card on the targets and the next game is dealt at once.",
           "seed %d" % args.seed]
    first_target = None
    for n, lines in enumerate(path):
        if n == len(path) - 1:
            out.append("# the last card to the targets")
            out.append("state")
        out.extend(lines)
        if first_target is None and any(int(l.split()[4]) < 20 + CARD_H + SCREEN_DY for l in lines if l.startswith("drag")):
            first_target = n
            out.append("state")
        elif n and n % args.every == 0 and n < len(path) - 2:
            out.append("state")
    out.append("state")
    print("\n".join(out))
    print("moves: %d" % len(path), file=sys.stderr)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--nodes", type=int, default=2_000_000)
    parser.add_argument("--every", type=int, default=40, help="a state line every N moves")
    parser.add_argument("--spider", type=int, help="search a Spider table of this variation")
    args = parser.parse_args()
    text = sys.stdin.read()
    if args.spider is not None:
        return spider_main(args, text)
    return klondike_main(args, text)


class Spider:
    """A Spider table: stock (top card last), face-down and face-up parts of each work pile."""

    def __init__(self, piles):
        self.stock = [(r, s) for _, r, s in piles["stock"]]
        self.down, self.up = [], []
        i = 1
        while "work%d" % i in piles:
            pile = piles["work%d" % i]
            self.down.append([(r, s) for u, r, s in pile if not u])
            self.up.append([(r, s) for u, r, s in pile if u])
            i += 1

    def copy(self):
        other = Spider.__new__(Spider)
        other.stock = list(self.stock)
        other.down = [list(d) for d in self.down]
        other.up = [list(u) for u in self.up]
        return other

    def key(self):
        return (len(self.stock), tuple((len(d), tuple(u)) for d, u in zip(self.down, self.up)))

    def run_start(self, i):
        """Index in up[i] of the lowest card of the same-suit descending run on top."""
        up = self.up[i]
        k = len(up) - 1
        while k > 0 and up[k - 1][1] == up[k][1] and up[k - 1][0] == up[k][0] + 1:
            k -= 1
        return k

    def complete(self):
        for i, up in enumerate(self.up):
            k = self.run_start(i) if up else 0
            if up and up[k][0] == 13 and len(up) - k == 13:
                return True
        return False


def spider_moves(state):
    out = []
    n = len(state.up)
    for i in range(n):
        up = state.up[i]
        if not up:
            continue
        start = state.run_start(i)
        for k in range(start, len(up)):
            card = up[k]
            exposes = k == 0
            for j in range(n):
                if j == i:
                    continue
                target = state.up[j]
                if target:
                    if target[-1][0] != card[0] + 1:
                        continue
                    same = target[-1][1] == card[1]
                    # building on a card of the same suit, or freeing what lies below the run
                    if k > start and not same:
                        continue
                    if k > start and same and up[k - 1][1] == card[1]:
                        continue  # a run split between two equal places gains nothing
                    weight = 0 if exposes and state.down[i] else 1
                    weight += 0 if same else 2
                    weight += (len(up) - k) / 100 - len(state.down[i]) / 50
                    out.append((weight, ("move", i, k, j)))
                elif not state.down[j]:
                    if k == 0 and not state.down[i]:
                        continue  # a whole pile onto an empty one
                    if k > start:
                        continue
                    out.append((5 + (len(up) - k) / 100, ("move", i, k, j)))
    if state.stock and all(state.up[j] or state.down[j] for j in range(n)):
        out.append((9, ("deal",)))
    out.sort(key=lambda m: m[0])
    return [m for _, m in out]


def spider_apply(state, move, layout, lines):
    s = state.copy()
    if move[0] == "deal":
        n = min(len(s.up), len(s.stock))
        cards = s.stock[len(s.stock) - n:]
        del s.stock[len(s.stock) - n:]
        for j, card in enumerate(cards):
            s.up[j].append(card)
        lines.append("click %d %d" % stock_point(layout))
        return s
    work_run_move(s, move, layout, lines)
    return s


def spider_search(start, layout, seconds, node_limit):
    return search(start, spider_moves, lambda s, m, lines: spider_apply(s, m, layout, lines),
                  lambda s: s.complete(), seconds, node_limit)


def spider_main(args, text):
    piles, layout = table_read(text)
    path = spider_search(Spider(piles), layout, args.seconds, args.nodes)
    if path is None:
        return 1
    # the six game buttons from (x0, y0) in steps of (dx, dy); Undo is the first, Redo the second
    x0, y0, dy, dx = (int(v) for v in layout["ButtonPlacement"].split(",")[:4])
    undo = (x0 + 34, y0 + 30 + SCREEN_DY)
    redo = (x0 + dx + 34, y0 + dy + 30 + SCREEN_DY)
    out = ["# Spider, variation %d, seed %d: drags and row deals until one suit lies in sequence" % (args.spider, args.seed),
           "# from King to Ace; the last drag completes the run, which leaves the table (+100). The",
           "# Undo button brings the run and the dragged cards back, the Redo button takes it off again.",
           "seed %d" % args.seed, "variation %d" % args.spider, "state"]
    for n, (lines, _) in enumerate(path):
        if n == len(path) - 1:
            out.append("state")
        out.extend(lines)
    out += ["state", "# Undo", "click %d %d" % undo, "state", "# Redo", "click %d %d" % redo, "state"]
    print("\n".join(out))
    print("moves: %d" % len(path), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
