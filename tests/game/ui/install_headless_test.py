#!/usr/bin/env python3
"""The first start through the headless driver, end to end: a copy without a settings file in a
folder laid out like the distribution (CARDS, UTILS/deckhaven-uninstall, the icon) shows the
first-start dialog; the player presses the English flag, types a destination over the offered one
and presses Enter. Then, in a temporary HOME whose XDG variables point into it:

- the destination holds the program, the card sets, the uninstaller, the icon, an 18-byte
  settings file whose language byte says English, and "uninstall.dat" whose records name exactly
  what was made;
- the three desktop entries exist and their Exec lines, read by the Desktop Entry rules, name the
  installed programs;
- the installed copy (the driver itself, which is the program that ran) starts as the game, in
  English;
- the installed uninstaller leaves the HOME exactly as it was before.

  install_headless_test.py DRIVER UNINSTALLER FOLDER   (FOLDER holds CARDS and deckhaven.png)"""
import os
import shutil
import subprocess
import sys
import tempfile

# The English flag on the parchment of the first-start dialog, in screen coordinates.
ENGLISH_FLAG = (362, 202)


def fail(message):
    sys.exit("install_headless_test: " + message)


def listing(root):
    """Every path under root with its kind and, for files, its bytes."""
    found = {}
    for folder, folders, files in os.walk(root):
        for name in folders:
            found[os.path.relpath(os.path.join(folder, name), root)] = "folder"
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, root)] = f.read()
    return found


def exec_program(value):
    """The program an Exec value starts: the string value's escapes first, then the first quoted
    argument's (backslash before " ` $ and backslash)."""
    unescaped, i = "", 0
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value):
            unescaped += {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(
                value[i + 1], "\\" + value[i + 1])
            i += 2
        else:
            unescaped += value[i]
            i += 1
    if not unescaped.startswith('"'):
        return unescaped.split(" ")[0]
    program, i = "", 1
    while i < len(unescaped) and unescaped[i] != '"':
        if unescaped[i] == "\\" and i + 1 < len(unescaped):
            program += unescaped[i + 1]
            i += 2
        else:
            program += unescaped[i]
            i += 1
    return program


def entry_exec(path):
    if not os.path.isfile(path):
        fail(f"no desktop entry {path}")
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            if line.startswith("Exec="):
                return exec_program(line[len("Exec="):].rstrip("\n"))
    fail(f"{path} has no Exec line")


def records(data):
    texts, at = [], 0
    while at < len(data):
        length = data[at]
        text = data[at + 1:at + 1 + length]
        if length == 0 or len(text) != length or text[-1] != 0:
            fail(f"uninstall.dat breaks at byte {at}")
        texts.append(text[:-1].decode())
        at += 1 + length
    return texts


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    driver, uninstaller, folder = (os.path.abspath(a) for a in sys.argv[1:])
    scratch = tempfile.mkdtemp(prefix="deckhaven-install-")
    try:
        home = os.path.join(scratch, "home")
        data = os.path.join(home, "data")
        for made in ("Desktop", "data/applications", "games"):
            os.makedirs(os.path.join(home, made))
        dist = os.path.join(scratch, "dist")
        os.makedirs(os.path.join(dist, "UTILS"))
        shutil.copytree(os.path.join(folder, "CARDS"), os.path.join(dist, "CARDS"))
        shutil.copy(os.path.join(folder, "deckhaven.png"), dist)
        shutil.copy(uninstaller, os.path.join(dist, "UTILS", "deckhaven-uninstall"))
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=data, XDG_CONFIG_HOME=home + "/config")
        before = listing(home)

        # Typed over the offered "<home>/data/Deckhaven/", which is one character shorter.
        destination = os.path.join(home, "games", "Deckhaven") + "/"
        script = "\n".join([f"click {ENGLISH_FLAG[0]} {ENGLISH_FLAG[1]}", "state",
                            "type " + destination, "key Enter", "wait 100"]) + "\n"
        shown = subprocess.run([driver], input=script.encode(), cwd=dist, env=env,
                               stdout=subprocess.PIPE, check=False)
        if shown.returncode != 0:
            fail(f"the driver ended with {shown.returncode}")
        out = shown.stdout.decode("latin-1")
        if "screen: dialog first-start" not in out or "status: Points:" not in out:
            fail("the dialog was not shown in English after the flag was pressed:\n" + out)
        if os.path.exists(os.path.join(dist, "Duzodazev.CFG")):
            fail("the program that installed saved a settings file of its own")

        made = sorted(os.listdir(destination))
        for name in ("deckhaven", "deckhaven-uninstall", "deckhaven.png", "CARDS",
                     "Duzodazev.CFG", "uninstall.dat"):
            if name not in made:
                fail(f"{name} is missing from the destination ({made})")
        with open(os.path.join(destination, "Duzodazev.CFG"), "rb") as f:
            settings = f.read()
        if len(settings) != 18 or settings[:4] != b"vQSH" or settings[6] != 1:
            fail(f"the settings file is {settings!r}, not 18 bytes with the language byte 1")
        cards = sorted(os.listdir(os.path.join(destination, "CARDS")))
        if cards != sorted(os.listdir(os.path.join(dist, "CARDS"))):
            fail(f"the card sets copied are {cards}")

        desktop = os.path.join(home, "Desktop", "Deckhaven.desktop")
        menu = os.path.join(data, "applications", "Deckhaven")
        entries = {desktop: destination + "deckhaven",
                   os.path.join(menu, "Deckhaven.desktop"): destination + "deckhaven",
                   os.path.join(menu, "UnInstall Deckhaven.desktop"):
                       destination + "deckhaven-uninstall"}
        for entry, program in entries.items():
            if entry_exec(entry) != program:
                fail(f"{entry} starts {entry_exec(entry)!r}, not {program!r}")

        with open(os.path.join(destination, "uninstall.dat"), "rb") as f:
            recorded = records(f.read())
        expected = (["deckhaven", ""] + ["CARDS/" + c for c in cards] + ["CARDS/"] +
                    ["deckhaven-uninstall", "deckhaven.png", "Duzodazev.CFG"] +
                    list(entries) + [menu + "/"])
        if sorted(recorded) != sorted(expected) or recorded[0] != "deckhaven":
            fail(f"uninstall.dat records {recorded}, expected {expected} (in any order of the "
                 "card sets)")

        # The installed copy is the game, in English.
        game = subprocess.run([destination + "deckhaven"], input=b"key Enter\nstate\n",
                              cwd=destination, env=env, stdout=subprocess.PIPE, check=False)
        played = game.stdout.decode("latin-1")
        if game.returncode != 0 or "status: Points:" not in played or "screen: table" not in played:
            fail("the installed copy did not start as the game in English:\n" + played)

        removed = subprocess.run([destination + "deckhaven-uninstall"], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
        if removed.returncode != 0:
            fail("the uninstaller failed:\n" + removed.stdout.decode("latin-1"))
        after = listing(home)
        if after != before:
            left = sorted(set(after) ^ set(before))
            fail(f"the uninstaller left the home changed: {left}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
