#!/usr/bin/env python3
"""Every path of the source tree that the build files and the workshop's
scripts name, in their messages and comments alike, must exist: a message
that sends someone to a file that was moved away is a dead end.

    workshop/named-paths.py        (from anywhere in the checkout)

Looks at the CMake files, the presets, build.sh and workshop/; a path is a
word that starts with one of the tree's top folders (cmake/, workshop/,
tests/, ...). Words built from a variable (${...}/tests/x) or standing for
many files (*, <platform>) are not paths of the tree and are passed over.
"""
import os
import re
import subprocess
import sys

top = subprocess.run(["git", "rev-parse", "--show-toplevel"], cwd=os.path.dirname(os.path.abspath(__file__)),
                     capture_output=True, text=True, check=True).stdout.strip()
tracked = subprocess.run(["git", "ls-files"], cwd=top, capture_output=True, text=True, check=True).stdout.split()
folders = sorted({name.split("/")[0] for name in tracked if "/" in name and not name.startswith(".")})
named = re.compile(r"(?<![\w}/.$-])((?:" + "|".join(map(re.escape, folders)) + r")/[\w.+-]+(?:/[\w.+-]+)*)")

def read_by_us(name):
    base = os.path.basename(name)
    return (base == "CMakeLists.txt" or name.endswith(".cmake") or name in ("CMakePresets.json", "build.sh")
            or name.startswith("workshop/"))

dead = []
checked = 0
for name in filter(read_by_us, tracked):
    with open(os.path.join(top, name), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            for match in named.finditer(line):
                path = match.group(1).rstrip(".")
                rest = line[match.end():]
                if rest.startswith(("*", "<", "$")):
                    continue
                checked += 1
                if not os.path.exists(os.path.join(top, path)):
                    dead.append(f"{name}:{number}: {path}")
for entry in dead:
    print(f"named-paths: no such file or folder: {entry}", file=sys.stderr)
print(f"named-paths: {checked} paths named, {len(dead)} missing")
sys.exit(1 if dead else 0)
