#!/usr/bin/env python3
"""The record of tests that passed, so that a rerun of `make test` leaves out what cannot have changed.

A test's inputs are everything it can read:
  - its own entry in ctest (command, environment, working folder, every other property);
  - each file or folder its command names (the program or script, the driver it plays, expected
    texts, corpora), with whatever a folder holds;
  - the programs a test program starts (the targets named in its compile definitions or added as
    its dependencies: `test-inputs.txt`, which the build writes);
  - the folders every test may read: the source tree's files other than the C++ sources and the
    CMake files (scripts, pictures, corpora, art sources, and the tests' own helpers), and the
    default art the build made or took over;
  - the installed packages and the environment's sanitizer, SDL, locale and glibc settings.
Each file counts by its path, size and time of change, as make judges it. The key of a test is the
hash of all of that. After a run, the key of each test that passed is kept in the build folder's
`test-records`; before the next run, a test whose key is the one kept is left out. A C++ source
reaches a test only through the programs built from it, whose time changes when they are linked
again. A test that failed, or never ran here, always runs again, and so does a clean build folder
(the CI's). Tests labelled `tree` check the source tree itself and always run, as do the fixtures'
set-up steps whenever a test that needs them does (ctest adds those by itself).

  test-records.py select BUILD [--all]   writes the keys of this run, prints the regular
                                         expression of the tests to leave out (nothing: run all)
  test-records.py keep BUILD JUNIT       keeps the keys of the tests that JUNIT says passed
"""
import hashlib
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

# Files that reach a test only through a program built from them.
BUILT_ONLY = re.compile(r"(\.(cpp|h|hpp|cc|cmake)|/CMakeLists\.txt)$")
# Folders that hold build outputs and caches rather than sources: at the top of the source tree,
# and anywhere (Python's compiled modules, ctest's logs).
ROOT_SKIPPED = re.compile(r"^(\.git|build.*|stage|dist|\.cache)$")
ALWAYS_SKIPPED = {"__pycache__", "Testing"}
ENVIRONMENT = re.compile(r"^(PATH|HOME|LANG|LC_\w+|TZ|DISPLAY|GLIBC_TUNABLES"
                         r"|(ASAN|LSAN|UBSAN|TSAN|SDL|GTEST|XDG|DECKHAVEN)_\w*)$")
PACKAGES = "/var/lib/dpkg/status"


def stat_line(path):
    try:
        s = os.stat(path)
    except OSError:
        return f"{path} missing\n"
    return f"{path} {s.st_size} {s.st_mtime_ns}\n"


def folder_lines(folder, source_tree):
    """Every file under the folder; of the source tree, only what no program is built from."""
    lines = []
    for at, folders, files in os.walk(folder):
        folders[:] = sorted(f for f in folders if f not in ALWAYS_SKIPPED and
                            not (source_tree and at == folder and ROOT_SKIPPED.match(f)))
        for name in sorted(files):
            path = os.path.join(at, name)
            if not (source_tree and BUILT_ONLY.search(path)):
                lines.append(stat_line(path))
    return lines


def path_lines(path):
    if os.path.isdir(path):
        return folder_lines(path, False)
    return [stat_line(path)]


def paths_in(argument):
    """The existing absolute paths an argument names (`put:NAME=/path` included)."""
    return [p for p in re.findall(r"/[^\s=:\"']+", argument) if os.path.exists(p)]


def inputs_read(build):
    """test name -> programs it starts; the folders every test reads."""
    programs, folders = {}, []
    with open(os.path.join(build, "test-inputs.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "program":
                programs[fields[1]] = [p for p in fields[2:] if p]
            elif fields[0] == "folder":
                folders.append(fields[1])
    return programs, folders


def keys_make(build):
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True,
                             capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
    programs, folders = inputs_read(build)
    shared = hashlib.sha256()
    shared.update("".join(folder_lines(folders[0], True)).encode())
    for folder in folders[1:]:
        shared.update("".join(path_lines(folder)).encode())
    shared.update(stat_line(PACKAGES).encode())
    environment = sorted(f"{k}={v}" for k, v in os.environ.items()
                         if ENVIRONMENT.match(k) and k != "DECKHAVEN_TEST_ALL")
    shared.update("\n".join(environment).encode())
    keys, always = {}, set()
    for test in tests:
        name = test["name"]
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        if "tree" in properties.get("LABELS", []) or "FIXTURES_SETUP" in properties:
            always.add(name)
        key = shared.copy()
        key.update(json.dumps({"command": test.get("command"), "properties": properties},
                              sort_keys=True).encode())
        named = [p for argument in test.get("command") or [] for p in paths_in(argument)]
        for path in named + programs.get(name, []):
            key.update("".join(path_lines(path)).encode())
        keys[name] = key.hexdigest()
    return keys, always


def records_folder(build):
    folder = os.path.join(build, "test-records")
    os.makedirs(folder, exist_ok=True)
    return folder


def select(build, run_all):
    keys, always = keys_make(build)
    folder = records_folder(build)
    pending = os.path.join(folder, "pending.json")
    with open(pending + ".new", "w", encoding="utf-8") as f:
        json.dump(keys, f)
    os.replace(pending + ".new", pending)
    left_out = []
    for name, key in keys.items():
        if run_all or name in always:
            continue
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                if f.read() == key:
                    left_out.append(name)
        except OSError:
            pass
    if left_out:
        left_out.sort()
        tests = "1 test" if len(left_out) == 1 else f"{len(left_out)} tests"
        print(f"{tests} passed before with the same inputs, left out (DECKHAVEN_TEST_ALL=1 runs "
              f"them): {' '.join(left_out)}", file=sys.stderr)
        print("^(" + "|".join(re.escape(n) for n in left_out) + ")$")


def keep(build, junit):
    folder = records_folder(build)
    with open(os.path.join(folder, "pending.json"), encoding="utf-8") as f:
        keys = json.load(f)
    # Without a readable report (a run stopped short) nothing of this run is kept.
    try:
        cases = list(ElementTree.parse(junit).getroot().iter("testcase"))
    except (OSError, ElementTree.ParseError):
        return
    for case in cases:
        name = case.get("name")
        passed = case.get("status") == "run" and case.find("failure") is None
        record = os.path.join(folder, name)
        if passed and name in keys:
            with open(record + ".new", "w", encoding="utf-8") as f:
                f.write(keys[name])
            os.replace(record + ".new", record)
        elif not passed and os.path.exists(record):
            os.remove(record)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "select":
        select(sys.argv[2], "--all" in sys.argv[3:])
    elif len(sys.argv) == 4 and sys.argv[1] == "keep":
        keep(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
