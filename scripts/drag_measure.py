"""What the measurement scripts share: the CPU a process has taken (all its threads), xdotool, and
the game's 50-step card drag, placed on a screen of any size as the game places its picture.

The drag: the left button pressed on a card of work pile 2 at frame pixel (280, 300), 25 steps of
+10,+4 frame pixels and 25 back, 20 ms apart, the button released; on a scaled screen every
position is the screen pixel that shows that frame pixel, so the card moves by the same frame
pixels at every size."""

import glob
import os
import signal
import subprocess

DRAG_START = (280, 300)
DRAG_STEPS = 25
DRAG_STEP = (10, 4)
DRAG_INTERVAL = 0.02
DRAG_AFTER = 0.5


def cpu_stat(pid):
    """User + system time of the process from /proc/PID/stat, in seconds."""
    with open(f"/proc/{pid}/stat", "rb") as f:
        text = f.read().decode()
    # The command name may hold spaces; the fields after it start past the last ')'.
    fields = text[text.rindex(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_schedstat(pid):
    """Run time of all live threads of the process from their schedstat, in seconds."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def wakeups(pid):
    """Voluntary context switches of all live threads of the process."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total


def cpu_now(pid):
    return cpu_stat(pid), cpu_schedstat(pid), wakeups(pid)


def xdotool(env, *args):
    subprocess.run(["xdotool", *args], env=env, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=30)


def scaled_area(width, height):
    """Where the game shows its 1024 x 768 picture on a screen: centred, aspect kept, a whole
    factor when it fills the screen to within 5 per cent (as platform/area_scale.cpp places it)."""
    if width * 768 > height * 1024:
        w, h = height * 1024 // 768, height
    else:
        w, h = width, width * 768 // 1024
    whole = min(width // 1024, height // 768)
    if whole >= 1 and whole * 1024 * 100 >= 95 * w:
        w, h = whole * 1024, whole * 768
    return (width - w) // 2, (height - h) // 2, w, h


def screen_of(area, x, y):
    """The screen pixel that shows the frame pixel's centre."""
    ax, ay, w, h = area
    return ax + (2 * x + 1) * w // 2048, ay + (2 * y + 1) * h // 1536


def drag_chain(positions):
    """One xdotool command chain for a whole drag, so that the steps keep their 20 ms: the button
    pressed where the pointer is, moved through the absolute screen positions, released."""
    chain = ["mousedown", "1"]
    for x, y in positions:
        chain += ["sleep", str(DRAG_INTERVAL), "mousemove", str(x), str(y)]
    chain += ["sleep", str(DRAG_INTERVAL), "mouseup", "1"]
    return chain


def drag_positions(start, step):
    """DRAG_STEPS steps of `step` from `start` and as many back, as exact positions (fractional
    steps do not gather rounding)."""
    positions = []
    for i in list(range(1, DRAG_STEPS + 1)) + list(range(DRAG_STEPS - 1, -1, -1)):
        positions.append((start[0] + i * step[0], start[1] + i * step[1]))
    return positions


def drag_commands(area):
    """The game's drag on a screen where its picture lies in `area`, in screen pixels."""
    return drag_chain([screen_of(area, x, y) for x, y in drag_positions(DRAG_START, DRAG_STEP)])


def stop(process):
    """Ends a measured program: asked with SIGTERM, killed if it has not ended within 5 s."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
