#!/usr/bin/env python3
"""CPU the deckhaven program takes at rest and during one pointer drag.

    scripts/measure-idle.py PROGRAM [--runs N] [--cpu K] [--fullscreen WxH]

Starts `PROGRAM --window --seed 1` under a private Xvfb (1024 x 768 x 24), waits for its window,
closes the logo with Enter and lets the deal settle, then reads the CPU time of the process
(user + system, all threads) over
  (a) 5 s in which nothing happens, and
  (b) one drag with xdotool: the left button pressed on a card of work pile 2 at (280, 300), 25
      steps of +10,+4 and 25 back, 20 ms apart, the button released, then 0.5 s.
Each of the N runs (5 by default) starts the program afresh; the figures of every run and their
medians are printed beside the targets (idle at most 0.5% of one core, the drag at most 15 ms).

The CPU time is read twice: from /proc/PID/stat (utime + stime, in clock ticks of 10 ms on most
kernels) and, finer, from the run time in nanoseconds each thread has in /proc/PID/task/*/schedstat.
Beside it stand the wake-ups (the times a thread went to sleep, its voluntary context switches in
/proc/PID/task/*/status): a count that does not swing with the machine as the CPU time does.
On a virtual machine the same program may cost twice as much in one start as in the next,
depending on where its threads and the X server happen to run; --cpu K keeps the program on core K
(the X server stays free), which makes the figures steady, if not those of an unpinned start.
After the runs stands this machine's floor: the CPU a bare thread of the script takes only to sleep
from one refresh to the next for as long as the drag is measured. The game shows a frame every
refresh while a card moves, so each start pays at least that; on a virtual machine where a wake-up
costs tens of microseconds, it is a large share of the drag's figure.
With --fullscreen WxH the server's screen has that size, openbox manages it (when installed), and
the program runs `--fullscreen --seed 1`: the same drag, its positions and steps scaled to the
screen as the game scales its picture (so that the card moves by the same frame pixels), shows
what full screen costs beside the window.
Only the standard library, Xvfb and xdotool (and openbox for --fullscreen) are used.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

from drag_measure import (DRAG_AFTER, DRAG_INTERVAL, DRAG_START, DRAG_STEPS, cpu_now,
                          drag_commands, scaled_area, screen_of, stop, xdotool)
from private_xvfb import start_xvfb

IDLE_SECONDS = 5.0
TARGET_IDLE_PERCENT = 0.5
TARGET_DRAG_MS = 15.0
REFRESH = 1 / 60  # the game's frame period when the display names no rate


def sleep_floor(cpu, seconds):
    """CPU time, in seconds, that a bare thread spends only on sleeping from one refresh to the next
    for the given time: what the machine charges for the wake-ups alone, without any work between
    them (a few microseconds a wake-up on hardware, many times that on some virtual machines).
    Median of three tries; kept on core cpu if one is given, as the program then is."""
    allowed = os.sched_getaffinity(0)
    if cpu is not None:
        os.sched_setaffinity(0, {cpu})
    try:
        tries = []
        for _ in range(3):
            start = time.thread_time()
            for _ in range(round(seconds / REFRESH)):
                time.sleep(REFRESH)
            tries.append(time.thread_time() - start)
        return statistics.median(tries)
    finally:
        os.sched_setaffinity(0, allowed)


def run_once(program, env, cpu, area, mode):
    """One fresh program: (idle CPU s, idle s, drag CPU s) for both readings, or None."""
    with open(os.devnull, "wb") as null:
        pin = None if cpu is None else (lambda: os.sched_setaffinity(0, {cpu}))
        process = subprocess.Popen([program, mode, "--seed", "1"], env=env, preexec_fn=pin,
                                   cwd=os.path.dirname(program), stdout=null, stderr=null)
    try:
        found = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Deckhaven$"], env=env,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=15)
        if found.returncode != 0 or process.poll() is not None:
            print("  the window did not appear")
            return None
        # Close the logo with a key (it would otherwise close by itself after three seconds and
        # put the pointer in the middle), let the deal settle, and park the pointer on the card.
        time.sleep(0.5)
        xdotool(env, "key", "Return")
        time.sleep(2.0)
        start = screen_of(area, *DRAG_START)
        xdotool(env, "mousemove", str(start[0]), str(start[1]))
        time.sleep(1.0)

        before, at = cpu_now(process.pid), time.monotonic()
        time.sleep(IDLE_SECONDS)
        after, until = cpu_now(process.pid), time.monotonic()
        idle = [a - b for a, b in zip(after, before)]
        idle_wall = until - at

        before = cpu_now(process.pid)
        xdotool(env, *drag_commands(area))
        time.sleep(DRAG_AFTER)
        after = cpu_now(process.pid)
        drag = [a - b for a, b in zip(after, before)]
        if process.poll() is not None:
            print("  the program ended during the measurement")
            return None
        return idle, idle_wall, drag
    finally:
        stop(process)


def main():
    parser = argparse.ArgumentParser(description="CPU of deckhaven at rest and during a drag")
    parser.add_argument("program", help="the staged deckhaven executable (CARDS beside it)")
    parser.add_argument("--runs", type=int, default=5, help="fresh starts (default 5)")
    parser.add_argument("--cpu", type=int, help="keep the program on this core")
    parser.add_argument("--fullscreen", metavar="WxH",
                        help="full screen on a screen of this size, under openbox")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        sys.exit(f"measure-idle: {program} is not an executable")
    if shutil.which("xdotool") is None:
        sys.exit("measure-idle: xdotool is not installed (scripts/install-packages.sh desktop)")
    if args.runs < 1:
        sys.exit("measure-idle: --runs must be at least 1")

    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    drag_seconds = 2 * DRAG_STEPS * DRAG_INTERVAL + DRAG_AFTER
    floor = sleep_floor(args.cpu, drag_seconds)
    mode, area, manager = "--window", (0, 0, 1024, 768), None
    if args.fullscreen:
        width, height = (int(v) for v in args.fullscreen.lower().split("x"))
        mode, area = "--fullscreen", scaled_area(width, height)
        server, env["DISPLAY"] = start_xvfb("measure-idle", f"{width}x{height}x24")
        if shutil.which("openbox") is not None:
            manager = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
    else:
        server, env["DISPLAY"] = start_xvfb("measure-idle")
    pinned = '' if args.cpu is None else f', kept on core {args.cpu}'
    print(f"Private Xvfb on {env['DISPLAY']}; {program} {mode} --seed 1, {args.runs} runs{pinned}")
    print("             idle, % of one core  wake-ups    drag, ms CPU          wake-ups")
    print("             /proc stat  schedstat   per s     /proc stat  schedstat")
    results = []
    try:
        for i in range(args.runs):
            result = run_once(program, env, args.cpu, area, mode)
            if result is None:
                continue
            idle, idle_wall, drag = result
            idle_figures = [100 * idle[0] / idle_wall, 100 * idle[1] / idle_wall,
                            idle[2] / idle_wall]
            drag_figures = [1000 * drag[0], 1000 * drag[1], drag[2]]
            results.append((idle_figures, drag_figures))
            print(f"  run {i + 1:2}:   {idle_figures[0]:8.2f}  {idle_figures[1]:9.3f}  "
                  f"{idle_figures[2]:7.1f}     {drag_figures[0]:10.1f}  {drag_figures[1]:9.2f}  "
                  f"{drag_figures[2]:8.0f}")
    finally:
        if manager is not None:
            manager.terminate()
            manager.wait()
        server.terminate()
        server.wait()
    if not results:
        print("no run completed")
        return 1

    def median(which, column):
        return statistics.median(r[which][column] for r in results)

    print(f"  median:   {median(0, 0):8.2f}  {median(0, 1):9.3f}  {median(0, 2):7.1f}     "
          f"{median(1, 0):10.1f}  {median(1, 1):9.2f}  {median(1, 2):8.0f}")
    idle_ok = median(0, 1) <= TARGET_IDLE_PERCENT
    drag_ok = median(1, 1) <= TARGET_DRAG_MS
    print(f"Targets: idle at most {TARGET_IDLE_PERCENT}% of one core "
          f"({'met' if idle_ok else 'NOT met'}), one drag at most {TARGET_DRAG_MS:.0f} ms CPU "
          f"({'met' if drag_ok else 'NOT met'}), judged by the schedstat medians "
          f"(/proc stat counts in {1000 / os.sysconf('SC_CLK_TCK'):.0f} ms ticks).")
    print(f"This machine's floor: a bare thread that only sleeps from one refresh to the next for "
          f"the drag's {drag_seconds:.1f} s ({round(drag_seconds / REFRESH)} wake-ups, nothing "
          f"done between them) takes {1000 * floor:.2f} ms CPU.")
    return 0 if len(results) == args.runs else 1


if __name__ == "__main__":
    sys.exit(main())
