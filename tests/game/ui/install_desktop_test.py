#!/usr/bin/env python3
"""The first start of the real program on a private Xvfb, driven with xdotool as a player would:
the program, started in a folder laid out like the distribution and without a settings file,
shows the first-start dialog; the English flag is pressed and Enter confirms the offered
destination (the player's data folder + "/Deckhaven/" in a temporary HOME). The installation must
hold the program, the card sets, the uninstaller and an 18-byte English settings file; its desktop
entries must pass desktop-file-validate; the game started by the Exec line of its desktop entry
must run and end normally; the installed uninstaller must leave the HOME as it was.

  install_desktop_test.py PROGRAM UNINSTALLER FOLDER   (FOLDER holds CARDS and deckhaven.png)"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "scripts"))
sys.path.insert(0, HERE)
from private_xvfb import start_xvfb  # noqa: E402
from install_headless_test import ENGLISH_FLAG, entry_exec, entry_validate, listing  # noqa: E402

WIDTH, HEIGHT = 1024, 768


def fail(message):
    sys.exit("install_desktop_test: " + message)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    program, uninstaller, folder = (os.path.abspath(a) for a in sys.argv[1:])
    scratch = tempfile.mkdtemp(prefix="deckhaven-setup-")
    server, display = start_xvfb("install_desktop_test")
    game = None
    try:
        home = os.path.join(scratch, "home")
        data = os.path.join(home, "data")
        for made in ("Desktop", "data/applications"):
            os.makedirs(os.path.join(home, made))
        dist = os.path.join(scratch, "dist")
        os.makedirs(os.path.join(dist, "UTILS"))
        shutil.copytree(os.path.join(folder, "CARDS"), os.path.join(dist, "CARDS"))
        shutil.copy(os.path.join(folder, "deckhaven.png"), dist)
        shutil.copy(program, os.path.join(dist, "deckhaven"))
        shutil.copy(uninstaller, os.path.join(dist, "UTILS", "deckhaven-uninstall"))
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=data, XDG_CONFIG_HOME=home + "/config",
                   DISPLAY=display, DECKHAVEN_DEPTHS="24")
        env.pop("SDL_VIDEODRIVER", None)
        before = listing(home)

        game = subprocess.Popen([os.path.join(dist, "deckhaven"), "--window"], cwd=dist,
                                env=env, stdout=subprocess.DEVNULL)

        def x(*args):
            return subprocess.run(["xdotool", *args], env=env, check=True, timeout=10,
                                  stdout=subprocess.PIPE).stdout.decode()

        def screenshot():
            return subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=env,
                                  check=True, stdout=subprocess.PIPE).stdout

        window = x("search", "--sync", "--onlyvisible", "--name", "^Deckhaven$").split()[0]
        # The dialog is up once the middle of the screen shows the parchment's many colours
        # rather than the cloth's few.
        fx, fy = ENGLISH_FLAG
        deadline = time.monotonic() + 15
        while True:
            shot = screenshot()
            middle = HEIGHT // 2 * WIDTH
            colours = {shot[3 * (middle + x0):3 * (middle + x0) + 3] for x0 in range(300, 700)}
            if len(shot) == WIDTH * HEIGHT * 3 and len(colours) > 40:
                break
            if time.monotonic() > deadline:
                fail("the first-start dialog did not appear")
            time.sleep(0.2)
        x("mousemove", "--window", window, str(fx), str(fy))
        time.sleep(0.3)
        x("mousedown", "1")
        time.sleep(0.3)
        x("mouseup", "1")
        time.sleep(0.3)
        x("windowfocus", "--sync", window, "key", "Return")
        if game.wait(timeout=30) != 0:
            fail("the program that installed did not end with status 0")
        if os.path.exists(os.path.join(dist, "Duzodazev.CFG")):
            fail("the program that installed saved a settings file of its own")

        destination = os.path.join(data, "Deckhaven") + "/"
        for name in ("deckhaven", "deckhaven-uninstall", "CARDS", "uninstall.dat"):
            if not os.path.exists(destination + name):
                fail(f"{name} is missing from {destination}")
        with open(destination + "Duzodazev.CFG", "rb") as f:
            settings = f.read()
        if len(settings) != 18 or settings[6] != 1:
            fail(f"the settings file is {settings!r}, not 18 bytes with the language byte 1")

        menu = os.path.join(data, "applications", "Deckhaven")
        for entry in (os.path.join(home, "Desktop", "Deckhaven.desktop"),
                      os.path.join(menu, "Deckhaven.desktop"),
                      os.path.join(menu, "UnInstall Deckhaven.desktop")):
            entry_validate(entry)

        # The installed game as its desktop entry starts it, for a few frames.
        started = entry_exec(os.path.join(home, "Desktop", "Deckhaven.desktop"))
        if started != destination + "deckhaven":
            fail(f"the desktop entry starts {started!r}")
        run = subprocess.run([started, "--window", "--frames", "30"], cwd=destination, env=env,
                             stdout=subprocess.PIPE, timeout=60, check=False)
        if run.returncode != 0 or b"Programm erfolgreich beendet" not in run.stdout:
            fail(f"the installed game ended with {run.returncode}: {run.stdout!r}")

        removed = subprocess.run([destination + "deckhaven-uninstall"], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
        if removed.returncode != 0 or listing(home) != before:
            fail("the uninstaller did not leave the home as it was:\n" +
                 removed.stdout.decode("latin-1"))
    finally:
        if game is not None and game.poll() is None:
            game.kill()
            game.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    print("install_desktop_test: installed, started from its desktop entry, uninstalled")


if __name__ == "__main__":
    main()
