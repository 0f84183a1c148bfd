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

Every desktop entry written must pass desktop-file-validate without a word. Then the cases a
player meets when the first try goes wrong, each in a fresh HOME:

- an offered destination too long for the line (a long home folder) is refused on Enter, with
  the dialog's refusal line, and nothing is installed anywhere;
- a destination where not even "uninstall.dat" can be written is refused and the dialog stays
  open: another destination typed then is installed; a player who leaves after such a refusal
  ends the program with the error line and status 1;
- a destination with "%" is refused; one typed with an umlaut (code page 437 on the line) is a
  folder whose UTF-8 name has that umlaut, its entries are valid UTF-8 and one of them starts
  the game through GLib's launcher ("gio launch", where installed);
- folders the installation had to create (above the destination, the desktop and applications
  folders) are recorded in the order they were made, and the uninstaller removes them.

  install_headless_test.py DRIVER UNINSTALLER FOLDER   (FOLDER holds CARDS and deckhaven.png)"""
import os
import shutil
import subprocess
import sys
import tempfile

# The English flag on the parchment of the first-start dialog, in screen coordinates.
ENGLISH_FLAG = (362, 202)
# The game's own files beside the settings file, which the installer records before they exist.
PLAYER_FILES = ("Deckhaven.ini",)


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


def entry_keys(path):
    """The keys of an entry's [Desktop Entry] group, as written."""
    with open(path, encoding="utf-8") as entry:
        return dict(line.rstrip("\n").split("=", 1) for line in entry if "=" in line)


def entry_validate(path):
    """desktop-file-validate must accept the entry without an error or a warning."""
    checked = subprocess.run(["desktop-file-validate", path], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, check=False)
    if checked.returncode != 0 or checked.stdout.strip():
        fail(f"desktop-file-validate objects to {path}:\n" + checked.stdout.decode("utf-8",
                                                                                  "replace"))
    keys = entry_keys(path)
    if keys.get("Comment") in (None, keys.get("Name")):
        fail(f"{path} has no Comment of its own: {keys}")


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


def distribution(scratch, folder, uninstaller):
    """A folder laid out like the distribution, without a settings file."""
    dist = os.path.join(scratch, "dist")
    os.makedirs(os.path.join(dist, "UTILS"))
    shutil.copytree(os.path.join(folder, "CARDS"), os.path.join(dist, "CARDS"))
    shutil.copy(os.path.join(folder, "deckhaven.png"), dist)
    shutil.copy(uninstaller, os.path.join(dist, "UTILS", "deckhaven-uninstall"))
    return dist


def first_start(driver, dist, env, lines):
    """The driver run on the script's lines (str, or bytes for code page 437 text); its exit
    status and output."""
    script = b"".join((line if isinstance(line, bytes) else line.encode()) + b"\n"
                      for line in lines)
    run = subprocess.run([driver], input=script, cwd=dist, env=env, stdout=subprocess.PIPE,
                         check=False)
    return run.returncode, run.stdout.decode("latin-1")


def typed_destination(driver, uninstaller, folder, scratch):
    home = os.path.join(scratch, "home")
    data = os.path.join(home, "data")
    for made in ("Desktop", "data/applications", "games"):
        os.makedirs(os.path.join(home, made))
    dist = distribution(scratch, folder, uninstaller)
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=data, XDG_CONFIG_HOME=home + "/config")
    before = listing(home)

    # Typed over the offered "<home>/data/Deckhaven/", which is one character shorter.
    destination = os.path.join(home, "games", "Deckhaven") + "/"
    status, out = first_start(driver, dist, env, [
        f"click {ENGLISH_FLAG[0]} {ENGLISH_FLAG[1]}", "state", "type " + destination,
        "key Enter", "wait 100"])
    if status != 0:
        fail(f"the driver ended with {status}")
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
        entry_validate(entry)

    with open(os.path.join(destination, "uninstall.dat"), "rb") as f:
        recorded = records(f.read())
    expected = (["deckhaven", ""] + ["CARDS/" + c for c in cards] + ["CARDS/"] +
                ["deckhaven-uninstall", "deckhaven.png", "Duzodazev.CFG"] +
                [n for name in PLAYER_FILES for n in (name, name + ".tmp")] +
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


def long_default(driver, uninstaller, folder, scratch):
    """A home folder so long that the offered "<home>/.local/share/Deckhaven/" passes the 100
    characters of the line: "<home>/.local/share/" alone is exactly 100."""
    base = os.path.join(scratch, "h")
    home = os.path.join(base, "x" * (100 - len(base + "//.local/share/")))
    os.makedirs(home)
    dist = distribution(scratch, folder, uninstaller)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config")
    env.pop("XDG_DATA_HOME", None)
    before = listing(base)
    status, out = first_start(driver, dist, env, [
        f"shot {scratch}/offered.bmp", "key Enter", "wait 100", "state",
        f"shot {scratch}/refused.bmp"])
    if status != 0 or "screen: dialog first-start" not in out:
        fail(f"Enter on an offer longer than the line did not keep the dialog open ({status}):\n"
             + out)
    if listing(base) != before:
        fail("an offer longer than the line installed into "
             f"{sorted(set(listing(base)) - set(before))}")
    with open(f"{scratch}/offered.bmp", "rb") as offered, \
            open(f"{scratch}/refused.bmp", "rb") as refused:
        if offered.read() == refused.read():
            fail("the refusal of the long offer drew nothing on the dialog")


def record_refused(driver, uninstaller, folder, scratch):
    """A destination whose "uninstall.dat" is a folder: the record cannot be written."""
    home = os.path.join(scratch, "home")
    blocked = os.path.join(home, "blocked", "Deckhaven") + "/"
    chosen = os.path.join(home, "chosen!", "Deckhaven") + "/"  # as long, typed over it
    os.makedirs(blocked + "uninstall.dat")
    dist = distribution(scratch, folder, uninstaller)
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data",
               XDG_CONFIG_HOME=home + "/config")
    before = listing(home)

    # The player leaves after the refusal: nothing was installed, and the program says so.
    status, out = first_start(driver, dist, env, [
        "type " + blocked, "key Enter", "wait 100", "state"])
    if "screen: dialog first-start" not in out:
        fail("the dialog closed although nothing could be installed:\n" + out)
    if status != 1 or "Fehler : Ein Fehler ist aufgetreten\r\n" not in out or \
            "erfolgreich" in out:
        fail(f"an installation that installed nothing ended with {status}:\n" + out)
    if listing(home) != before:
        fail(f"the refused installation left {sorted(set(listing(home)) ^ set(before))}")

    # The player types another destination over the refused one.
    status, out = first_start(driver, dist, env, [
        "type " + blocked, "key Enter", "wait 100", "key Home", "type " + chosen, "key Enter",
        "wait 100"])
    if status != 0 or "erfolgreich" not in out:
        fail(f"the second destination did not install ({status}):\n" + out)
    for name in ("deckhaven", "uninstall.dat", "Duzodazev.CFG"):
        if not os.path.exists(chosen + name):
            fail(f"{name} is missing from the second destination")
    if os.listdir(blocked) != ["uninstall.dat"]:
        fail(f"the refused destination holds {os.listdir(blocked)}")


def code_page(driver, uninstaller, folder, scratch):
    """Typed in code page 437 as the line holds it: "%" is refused, an umlaut is a UTF-8 name."""
    home = os.path.join(scratch, "home")
    os.makedirs(home)
    # Both as long as the offered "<home>/data/Deckhaven/", so that each covers the line.
    percent = os.path.join(home, "Karten zu 100%") + "/"
    umlaut = os.path.join(home, "Späle und mehr") + "/"
    dist = distribution(scratch, folder, uninstaller)
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data",
               XDG_CONFIG_HOME=home + "/config")
    status, out = first_start(driver, dist, env, [
        b"type " + percent.encode("cp437"), b"key Enter", b"wait 100", b"state",
        b"key Home", b"type " + umlaut.encode("cp437"), b"key Enter", b"wait 100"])
    if status != 0 or "screen: dialog first-start" not in out:
        fail(f"the first start ended with {status}:\n" + out)
    if os.path.exists(percent):
        fail("a destination with \"%\" was installed into")
    if "Späle und mehr".encode() not in os.listdir(home.encode()) or \
            not os.path.exists(umlaut + "deckhaven"):
        fail(f"the home holds {os.listdir(home.encode())}, not the folder \"Späle und mehr\" in "
             "UTF-8")
    entry = os.path.join(home, "Desktop", "Deckhaven.desktop")
    for written in (entry, os.path.join(home, "data/applications/Deckhaven/Deckhaven.desktop"),
                    os.path.join(home, "data/applications/Deckhaven/UnInstall Deckhaven.desktop")):
        entry_validate(written)
    if entry_exec(entry) != umlaut + "deckhaven":
        fail(f"the desktop entry starts {entry_exec(entry)!r}")
    # GLib's launcher, as a desktop starts the entry: the installed copy runs as the game.
    if shutil.which("gio") is None:
        print("install_headless_test: gio is not installed; the entry was not launched")
        return
    launched = subprocess.run(["gio", "launch", entry], env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60,
                              check=False)
    said = launched.stdout.decode("latin-1")
    if launched.returncode != 0 or "Info   : Programm erfolgreich beendet" not in said:
        fail(f"gio launch {entry} ended with {launched.returncode}:\n{said}")


def created_folders(driver, uninstaller, folder, scratch):
    """Nothing of the way there exists: not the folders above the destination, not the desktop,
    not the applications folder."""
    home = os.path.join(scratch, "home")
    os.makedirs(home)
    destination = os.path.join(home, "new", "deeper", "Deckhaven") + "/"
    dist = distribution(scratch, folder, uninstaller)
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data",
               XDG_CONFIG_HOME=home + "/config")
    before = listing(home)
    status, out = first_start(driver, dist, env, ["type " + destination, "key Enter", "wait 100"])
    if status != 0 or not os.path.exists(destination + "deckhaven"):
        fail(f"the installation into {destination} ended with {status}:\n" + out)
    real = os.path.realpath(home) + "/"
    with open(destination + "uninstall.dat", "rb") as f:
        recorded = records(f.read())
    above = [real + "new/", real + "new/deeper/"]
    if recorded[:2] != above:
        fail(f"uninstall.dat begins with {recorded[:3]}, not the folders above {above}")
    made = [home + "/Desktop/", home + "/data/", home + "/data/applications/"]
    entry = home + "/Desktop/Deckhaven.desktop"
    if made[0] not in recorded or made[1:] != recorded[recorded.index(made[1]):][:2] or \
            not recorded.index(made[0]) < recorded.index(made[1]) < recorded.index(entry):
        fail(f"the desktop and applications folders are not recorded before the entries: "
             f"{recorded}")
    removed = subprocess.run([destination + "deckhaven-uninstall"], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
    if removed.returncode != 0 or listing(home) != before:
        fail(f"the uninstaller left {sorted(set(listing(home)) ^ set(before))}:\n" +
             removed.stdout.decode("latin-1"))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    driver, uninstaller, folder = (os.path.abspath(a) for a in sys.argv[1:])
    for case in (typed_destination, long_default, record_refused, code_page, created_folders):
        scratch = tempfile.mkdtemp(prefix="deckhaven-install-")
        try:
            case(driver, uninstaller, folder, scratch)
        finally:
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
