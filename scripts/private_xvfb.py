"""A private X server for the measurement scripts: Xvfb on a free display number, which it picks
and reports through -displayfd once it accepts clients."""
import os
import shutil
import subprocess
import sys
import time


def start_xvfb(caller, screen="1024x768x24"):
    """Starts Xvfb with the screen (1024 x 768 x 24 unless named) and returns (process, display name); ends the calling
    script with a message naming `caller` when Xvfb is missing or reports no display in 10 s."""
    xvfb = shutil.which("Xvfb")
    if xvfb is None:
        sys.exit(f"{caller}: Xvfb is not installed (scripts/install-packages.sh desktop)")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        [xvfb, "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 10
    with os.fdopen(read_end, "rb", buffering=0) as reader:
        while time.monotonic() < deadline:
            c = reader.read(1)
            if not c or c == b"\n":
                break
            number += c
    if not number:
        server.terminate()
        server.wait()
        sys.exit(f"{caller}: Xvfb did not report a display")
    return server, ":" + number.decode()
