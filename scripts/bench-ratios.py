#!/usr/bin/env python3
"""Runs every benchmark program in a build folder and prints each "Operation/deckhaven" against its
peers "Operation/<peer>" as a ratio: peer time / our time, so above 1 means Deckhaven is faster."""
import json
import os
import subprocess
import sys
import tempfile

folder = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "build/bench", "bench")
programs = sorted(p for p in (os.path.join(folder, f) for f in os.listdir(folder))
                  if os.path.isfile(p) and os.access(p, os.X_OK)) if os.path.isdir(folder) else []
if not programs:
    print("no benchmark programs built yet")
    sys.exit(0)

times = {}
for program in programs:
    # The JSON goes to a file; the console output (and any table a program prints of its own,
    # such as the screen update's idle/drag/full shares) passes through.
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([program, f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                       check=True)
        report = json.load(open(out.name))
    for b in report["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration":
            continue
        op, _, who = b["name"].partition("/")
        times.setdefault(op, {})[who.split("/")[0]] = b["real_time"]

print(f"{'operation':44} {'peer':12} {'ours':>12} {'peer time':>12} {'peer/ours':>10}")
for op, entry in sorted(times.items()):
    ours = entry.get("deckhaven")
    for who, t in sorted(entry.items()):
        if who == "deckhaven" or ours is None:
            continue
        print(f"{op:44} {who:12} {ours:12.1f} {t:12.1f} {t / ours:10.2f}")
