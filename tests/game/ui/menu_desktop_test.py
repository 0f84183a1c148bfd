#!/usr/bin/env python3
"""The real program on a private Xvfb: the menu opened with xdotool, English chosen under
Optionen > Sprache, and the title bar of the screenshot compared with the headless driver's shot
of the same state (English chosen through the same menu gestures), pixel for pixel. The German
bar of a driver shot without the choice must differ from it, so a switch that did not reach the
screen cannot pass.

  menu_desktop_test.py PROGRAM DRIVER FOLDER   (FOLDER holds the CARDS folder)

Both games run in fresh folders of their own that link to FOLDER's contents: choosing the
language saves the settings file in the working folder."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "scripts"))
from private_xvfb import start_xvfb  # noqa: E402

WIDTH, HEIGHT, BAR = 1024, 768, 20
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"

# Press on "Optionen", down to "Sprache", across to "English", let go; then away from the bar.
GESTURE = [("move", 180, 10), ("down",), ("move", 200, 141), ("move", 500, 156), ("up",),
           ("move", 700, 600)]


def fail(message):
    sys.exit("menu_desktop_test: " + message)


MADE = []


def folder_linked_to(folder):
    work = tempfile.mkdtemp(prefix="deckhaven-menu-")
    MADE.append(work)
    for name in os.listdir(folder):
        os.symlink(os.path.join(os.path.abspath(folder), name), os.path.join(work, name))
    return work


def bar_of_rgb(rgb):
    if len(rgb) != WIDTH * HEIGHT * 3:
        fail(f"a screenshot of {len(rgb)} bytes, not {WIDTH} x {HEIGHT} RGB")
    return rgb[:WIDTH * BAR * 3]


def driver_bar(driver, folder, gesture):
    work = folder_linked_to(folder)
    lines = ["seed 1", "key Enter"]  # the logo closed with a key
    for step in gesture:
        lines.append(" ".join(str(part) for part in step))
    lines += ["move 700 600", "wait 100", f"shot {work}/shot.bmp"]
    script = os.path.join(work, "script.txt")
    with open(script, "w") as out:
        out.write("\n".join(lines) + "\n")
    env = dict(os.environ, DECKHAVEN_DEPTHS="24")
    subprocess.run([driver, script], cwd=work, env=env, check=True, stdout=subprocess.DEVNULL)
    rgb = subprocess.run([CONVERT, os.path.join(work, "shot.bmp"), "-depth", "8", "rgb:-"],
                         check=True, stdout=subprocess.PIPE).stdout
    return bar_of_rgb(rgb)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    program, driver, folder = sys.argv[1:]
    english = driver_bar(driver, folder, GESTURE)
    german = driver_bar(driver, folder, [])
    if english == german:
        fail("the driver's English and German title bars are the same")

    server, display = start_xvfb("menu_desktop_test")
    work = folder_linked_to(folder)
    env = dict(os.environ, DISPLAY=display, DECKHAVEN_DEPTHS="24")
    env.pop("SDL_VIDEODRIVER", None)
    game = subprocess.Popen([program, "--window", "--seed", "1"], cwd=work, env=env,
                            stdout=subprocess.DEVNULL)
    try:
        def x(*args, timeout=10):
            return subprocess.run(["xdotool", *args], env=env, check=True, timeout=timeout,
                                  stdout=subprocess.PIPE).stdout.decode()

        window = x("search", "--sync", "--onlyvisible", "--name", "^Deckhaven$").split()[0]

        def screenshot():
            return subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=env,
                                  check=True, stdout=subprocess.PIPE).stdout

        # The first frame: the title bar drawn, the German status line in it.
        deadline = time.monotonic() + 15
        while bar_of_rgb(screenshot()) != german:
            if time.monotonic() > deadline:
                fail("the program's first frame did not show the German title bar of the driver")
            time.sleep(0.1)
        # The logo stands over the table first; a key closes it.
        x("windowfocus", "--sync", window, "key", "Return")
        time.sleep(0.5)
        for step in GESTURE:
            if step[0] == "move":
                x("mousemove", "--window", window, str(step[1]), str(step[2]))
            else:
                x("mousedown" if step[0] == "down" else "mouseup", "1")
            time.sleep(0.3)
        deadline = time.monotonic() + 10
        bar = bar_of_rgb(screenshot())
        while bar != english and time.monotonic() < deadline:
            time.sleep(0.1)
            bar = bar_of_rgb(screenshot())
        if bar != english:
            differing = sum(1 for i in range(0, len(bar), 3) if bar[i:i + 3] != english[i:i + 3])
            fail(f"the title bar differs from the driver's English one in {differing} pixels "
                 f"({'the German one' if bar == german else 'not the German one either'})")
        # Saved at once: a whole settings file whose language byte (offset 6, stored as it is)
        # says English.
        saved = os.path.join(work, "Duzodazev.CFG")
        if not os.path.exists(saved):
            fail("choosing the language saved no settings file")
        with open(saved, "rb") as settings:
            block = settings.read()
        if len(block) != 2178 or block[6] != 1:
            fail(f"the settings file holds {len(block)} bytes, language byte "
                 f"{block[6] if len(block) > 6 else None}, not 2178 bytes with 1 (English)")
        x("windowfocus", "--sync", window, "key", "Escape")
        if game.wait(timeout=10) != 0:
            fail("the program did not end with status 0")
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        server.terminate()
        server.wait()
    print("menu_desktop_test: the English status line is shown")


if __name__ == "__main__":
    try:
        main()
    finally:
        for made in MADE:
            shutil.rmtree(made, ignore_errors=True)
