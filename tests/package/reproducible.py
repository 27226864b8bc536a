#!/usr/bin/python3
"""The packaging step gives the same bytes wherever and whenever it runs:
two copies of the build tree, in folders of different names and depths and
made a few seconds apart (their files dated by the copy), each run the step
into a folder of its own; the artifacts it makes (those its SHA256SUMS
lists, and SHA256SUMS) must be byte for byte alike. diffoscope, where installed, shows what
differs.

Usage: reproducible.py BUILD_DIR -- STEP...

STEP is the packaging command; {build} in it stands for the copy of the
build tree, {out} for the folder the artifacts go to.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, exit_status  # noqa: E402

# What no packaging step reads: objects, libraries, earlier packages, the
# state of tests that may be running beside this one (Qt's runtime folder,
# wine prefixes, screenshots).
SKIP = shutil.ignore_patterns("CMakeFiles", "*.o", "*.obj", "*.a", "_CPack_Packages", "Testing", "wineprefix*",
                              "xdg-runtime", "*.deb", "*.zip", "*-setup.exe", "SHA256SUMS", "screenshots",
                              "*_autogen")


def copy_build_tree(build_dir, copy):
    """A copy of the build tree that CMake's and CPack's scripts take for
    the original: the build tree's path in them becomes the copy's. Only
    the whole path is replaced, not the start of a longer name (a build tree
    /b is no part of /bin)."""
    shutil.copytree(build_dir, copy, ignore=SKIP, symlinks=True, copy_function=shutil.copy)
    whole = re.compile(re.escape(build_dir) + r"(?![^/\s\"';:)\]>])")
    for folder, _, files in os.walk(copy):
        for name in files:
            if name.endswith(".cmake") or name == "CMakeCache.txt":
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="surrogateescape") as f:
                    text = f.read()
                if build_dir in text:
                    with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
                        f.write(whole.sub(lambda _: copy, text))


def artifacts(out):
    """The artifacts the step made in out, by name: SHA256SUMS and what it lists."""
    sums = os.path.join(out, "SHA256SUMS")
    if not os.path.exists(sums):
        return {}
    with open(sums, encoding="utf-8") as f:
        names = [line.split("  ", 1)[1] for line in f.read().splitlines() if "  " in line]
    return {name: os.path.join(out, name) for name in ["SHA256SUMS"] + names}


def main(argv):
    if len(argv) < 4 or argv[2] != "--":
        sys.exit(__doc__)
    build_dir, step = os.path.realpath(argv[1]), argv[3:]
    with tempfile.TemporaryDirectory(prefix="talvero-reproducible-") as scratch:
        made = []
        for copy in (os.path.join(scratch, "a", "build"), os.path.join(scratch, "second", "copy", "of-the-tree")):
            if made:
                time.sleep(2)  # another second in every time the step might take from the clock
            copy_build_tree(build_dir, copy)
            out = copy + "-out"
            os.makedirs(out)
            command = [a.replace("{build}", copy).replace("{out}", out) for a in step]
            run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if not check(f"packaging step in {copy}", run.returncode == 0, run.stdout[-3000:]):
                return exit_status()
            made.append(artifacts(out))
        first, second = made
        check("the step made artifacts and their SHA256SUMS", len(first) > 1, str(first))
        check("the same files from both copies", sorted(first) == sorted(second), f"{sorted(first)} {sorted(second)}")
        for name in sorted(set(first) & set(second)):
            with open(first[name], "rb") as a, open(second[name], "rb") as b:
                same = a.read() == b.read()
            check(f"{name}: the same bytes", same)
            if not same and shutil.which("diffoscope"):
                subprocess.run(["diffoscope", "--text", "-", first[name], second[name]], check=False)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
