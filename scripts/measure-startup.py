#!/usr/bin/env python3
"""Start-up time and memory of the deckhaven program.

    scripts/measure-startup.py PROGRAM [--runs N]

Runs `PROGRAM --window --frames 1` N times (10 by default) and prints, per run and as the median,
the wall time from spawn to exit and the peak resident memory (ru_maxrss from os.wait4). The
program ends right after its first frame, so the wall time is an upper bound of the time from
start to first frame: it also holds the shutdown. Then `--frames 60` (about one second of frames
paced to the display) shows whether memory stays where the first frame left it, and the CPU time
of that second shows that the loop waits for the display instead of spinning.

Without DISPLAY a private Xvfb (1024 x 768 x 24) is started for the runs and stopped after them.
Only the standard library is used.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

from private_xvfb import start_xvfb


def run_once(program, frames, env):
    """One run: (wall seconds, peak RSS in KiB, CPU seconds, exit status)."""
    argv = [program, "--window", "--frames", str(frames)]
    start = time.monotonic()
    with open(os.devnull, "wb") as null:
        pid = os.posix_spawn(program, argv, env,
                             file_actions=[(os.POSIX_SPAWN_DUP2, null.fileno(), 1)])
        _, status, usage = os.wait4(pid, 0)
    wall = time.monotonic() - start
    code = os.waitstatus_to_exitcode(status)
    return wall, usage.ru_maxrss, usage.ru_utime + usage.ru_stime, code


def measure(program, frames, runs, env):
    results = []
    for i in range(runs):
        wall, rss, cpu, code = run_once(program, frames, env)
        results.append((wall, rss, cpu, code))
        print(f"  run {i + 1:2}: {wall * 1000:7.1f} ms  {rss / 1024:6.1f} MiB  "
              f"CPU {cpu * 1000:6.1f} ms  status {code}")
    failed = sum(1 for r in results if r[3] != 0)
    print(f"  median: {statistics.median(r[0] for r in results) * 1000:7.1f} ms  "
          f"{statistics.median(r[1] for r in results) / 1024:6.1f} MiB  "
          f"CPU {statistics.median(r[2] for r in results) * 1000:6.1f} ms"
          + (f"  ({failed} runs ended non-zero)" if failed else ""))
    return results, failed


def main():
    parser = argparse.ArgumentParser(description="Start-up time and memory of deckhaven")
    parser.add_argument("program", help="the deckhaven executable (with its archive attached)")
    parser.add_argument("--runs", type=int, default=10, help="runs of --frames 1 (default 10)")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    # The game runs beside its card sets, as an installed copy does.
    os.chdir(os.path.dirname(program))
    if not os.access(program, os.X_OK):
        sys.exit(f"measure-startup: {program} is not an executable")
    if args.runs < 1:
        sys.exit("measure-startup: --runs must be at least 1")

    env = dict(os.environ)
    server = None
    if not env.get("DISPLAY"):
        server, env["DISPLAY"] = start_xvfb("measure-startup")
        print(f"Private Xvfb on {env['DISPLAY']}")
    try:
        print(f"{program} --window --frames 1, {args.runs} runs")
        print("Wall time is spawn to exit: an upper bound of start to first frame "
              "(start-up, one frame, shutdown).")
        first, failed_first = measure(program, 1, args.runs, env)
        print(f"{program} --window --frames 60, 3 runs (steady memory)")
        steady, failed_steady = measure(program, 60, 3, env)
        # What the 59 further frames cost: the loop waits for the display instead of spinning when
        # this is a small part of one core.
        wall = statistics.median(r[0] for r in steady) - statistics.median(r[0] for r in first)
        cpu = statistics.median(r[2] for r in steady) - statistics.median(r[2] for r in first)
        if wall > 0:
            print(f"  59 further frames: {wall * 1000:.0f} ms wall, {cpu * 1000:.0f} ms CPU = "
                  f"{100 * max(cpu, 0) / wall:.1f}% of one core")
    finally:
        if server is not None:
            server.terminate()
            server.wait()
    return 1 if failed_first or failed_steady else 0


if __name__ == "__main__":
    sys.exit(main())
