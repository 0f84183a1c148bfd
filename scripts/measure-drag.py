#!/usr/bin/env python3
"""The CPU of one 50-step card drag, side by side: the game in full screen against the game in its
1024 x 768 window, and against GNOME's solitaire (AisleRiot) in its F11 full screen on the same X
server.

    scripts/measure-drag.py PROGRAM [--runs N] [--screen WxH] [--no-peer]

Each of the N rounds (7 by default) starts, one after the other and each afresh:
  window      `PROGRAM --window --seed 1` on a private Xvfb of 1024 x 768 x 24, no window manager
              (as scripts/measure-idle.py measures it);
  full screen `PROGRAM --fullscreen --seed 1` on a private Xvfb of WxH (1920 x 1080 unless named)
              under openbox;
  peer        /usr/games/sol (AisleRiot's Klondike, from the Debian package aisleriot) on that same
              server, switched to full screen with F11, its settings in a throwaway home.
The game's drag is the one of measure-idle.py (work pile 2 at frame pixel (280, 300), 25 steps of
+10,+4 frame pixels and back, 20 ms apart, positions scaled to the screen as the game scales its
picture). The peer's drag takes the face-up card of its second pile the same number of steps, of
the same size on the screen (the game's step times the scale of its picture), back to where it
started. The figure of each start is the CPU its process took (all threads, schedstat run time)
from the press until 0.5 s after the release.

Rounds interleave the three so that the load of a shared machine falls on each alike; the medians
are printed with the ratios full screen / window and ours / peer (also the median of the ratios
within a round). The targets: full screen at most 1.5 times the window, and at most half the peer.
Only the standard library, Xvfb, xdotool and openbox are used; AisleRiot is left out (--no-peer,
or when it is not installed: it is not one of the project's packages).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from drag_measure import (DRAG_AFTER, DRAG_START, DRAG_STEP, cpu_now, drag_chain, drag_commands,
                          drag_positions, scaled_area, screen_of, stop, xdotool)
from private_xvfb import start_xvfb

PEER = "/usr/games/sol"
# Where AisleRiot's Klondike, full screen on a 16:9 screen, shows the face-up card of its second
# pile (below its toolbar): a fraction of the screen's width and height.
PEER_CARD = (0.2135, 0.555)
TARGET_FULL_OVER_WINDOW = 1.5
TARGET_OURS_OVER_PEER = 0.5


def window_of(env, *how):
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", *how], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20)
    return found.returncode == 0 and found.stdout.split()


def drag_cpu(process, env, chain):
    """CPU seconds the process takes over the drag and DRAG_AFTER seconds after it."""
    before = cpu_now(process.pid)[1]
    xdotool(env, *chain)
    time.sleep(DRAG_AFTER)
    after = cpu_now(process.pid)[1]
    return None if process.poll() is not None else after - before


def ours_once(program, env, mode, area):
    with open(os.devnull, "wb") as null:
        process = subprocess.Popen([program, mode, "--seed", "1"], env=env,
                                   cwd=os.path.dirname(program), stdout=null, stderr=null)
    try:
        if not window_of(env, "--name", "^Deckhaven$") or process.poll() is not None:
            return None
        time.sleep(0.5)
        xdotool(env, "key", "Return")  # the logo
        time.sleep(2.0)
        start = screen_of(area, *DRAG_START)
        xdotool(env, "mousemove", str(start[0]), str(start[1]))
        time.sleep(1.0)
        return drag_cpu(process, env, drag_commands(area))
    finally:
        stop(process)


def peer_once(env, home, width, height, step):
    peer_env = dict(env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                    XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                    XDG_CACHE_HOME=os.path.join(home, ".cache"), GSETTINGS_BACKEND="memory",
                    NO_AT_BRIDGE="1")
    with open(os.devnull, "wb") as null:
        process = subprocess.Popen([PEER], env=peer_env, stdout=null, stderr=null)
    try:
        if not window_of(env, "--class", "sol") or process.poll() is not None:
            return None
        time.sleep(1.5)
        xdotool(env, "key", "F11")
        time.sleep(2.0)
        start = (round(PEER_CARD[0] * width), round(PEER_CARD[1] * height))
        xdotool(env, "mousemove", str(start[0]), str(start[1]))
        time.sleep(1.0)
        positions = [(round(x), round(y)) for x, y in drag_positions(start, step)]
        return drag_cpu(process, env, drag_chain(positions))
    finally:
        stop(process)


def main():
    parser = argparse.ArgumentParser(description="CPU of one card drag, side by side")
    parser.add_argument("program", help="the staged deckhaven executable (CARDS beside it)")
    parser.add_argument("--runs", type=int, default=7, help="rounds (default 7)")
    parser.add_argument("--screen", default="1920x1080", metavar="WxH",
                        help="the full-screen server's size (default 1920x1080)")
    parser.add_argument("--no-peer", action="store_true", help="leave AisleRiot out")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        sys.exit(f"measure-drag: {program} is not an executable")
    for tool in ("xdotool", "openbox"):
        if shutil.which(tool) is None:
            sys.exit(f"measure-drag: {tool} is not installed (scripts/install-packages.sh desktop)")
    if args.runs < 1:
        sys.exit("measure-drag: --runs must be at least 1")
    width, height = (int(v) for v in args.screen.lower().split("x"))
    area = scaled_area(width, height)
    with_peer = not args.no_peer and os.access(PEER, os.X_OK)
    if not args.no_peer and not with_peer:
        print(f"{PEER} is not installed (apt-get install aisleriot): the peer is left out")
    # The peer's steps are the game's steps as its picture shows them on this screen.
    step = (DRAG_STEP[0] * area[2] / 1024, DRAG_STEP[1] * area[3] / 768)

    base = dict(os.environ)
    base.pop("SDL_VIDEODRIVER", None)
    window_server, window_display = start_xvfb("measure-drag")
    full_server, full_display = start_xvfb("measure-drag", f"{width}x{height}x24")
    window_env = dict(base, DISPLAY=window_display)
    full_env = dict(base, DISPLAY=full_display)
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=full_env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    home = tempfile.mkdtemp(prefix="measure-drag-peer-")
    print(f"Window: Xvfb {window_display} 1024x768; full screen and peer: Xvfb {full_display} "
          f"{width}x{height} under openbox; {args.runs} rounds")
    print("            drag, ms CPU (schedstat)                    ratios")
    print("            window  full screen        peer   full/window   ours/peer")
    rows = []
    try:
        for i in range(args.runs):
            window = ours_once(program, window_env, "--window", (0, 0, 1024, 768))
            full = ours_once(program, full_env, "--fullscreen", area)
            peer = peer_once(full_env, home, width, height, step) if with_peer else None
            rows.append((window, full, peer))

            def ms(v):
                return f"{1000 * v:11.2f}" if v is not None else "          -"

            def ratio(a, b):
                return f"{a / b:13.2f}" if a is not None and b else "            -"

            print(f"  round {i + 1:2}: {ms(window)} {ms(full)} {ms(peer)} "
                  f"{ratio(full, window)} {ratio(full, peer)}")
    finally:
        stop(manager)
        for server in (full_server, window_server):
            server.terminate()
            server.wait()
        shutil.rmtree(home, ignore_errors=True)

    def median(column):
        values = [r[column] for r in rows if r[column] is not None]
        return statistics.median(values) if values else None

    def median_ratio(a, b):
        values = [r[a] / r[b] for r in rows if r[a] is not None and r[b]]
        return statistics.median(values) if values else None

    window, full, peer = median(0), median(1), median(2)
    if window is None or full is None:
        print("no round completed")
        return 1
    peer_text = f"{1000 * peer:11.2f}" if peer is not None else "          -"
    print(f"  median:   {1000 * window:11.2f} {1000 * full:11.2f} {peer_text}")
    over_window = full / window
    print(f"Full screen / window: {over_window:.2f} (median of the rounds' ratios "
          f"{median_ratio(1, 0):.2f}); target at most {TARGET_FULL_OVER_WINDOW} "
          f"({'met' if over_window <= TARGET_FULL_OVER_WINDOW else 'NOT met'})")
    if peer is not None:
        over_peer = full / peer
        print(f"Ours / peer, both full screen: {over_peer:.2f} (median of the rounds' ratios "
              f"{median_ratio(1, 2):.2f}); target at most {TARGET_OURS_OVER_PEER} "
              f"({'met' if over_peer <= TARGET_OURS_OVER_PEER else 'NOT met'})")
    complete = all(v is not None for r in rows for v in (r[0], r[1]) + ((r[2],) if with_peer else ()))
    return 0 if complete else 1


if __name__ == "__main__":
    sys.exit(main())
