#!/usr/bin/python3
"""The bash completion of talvero-axiscalc, asked what it completes: bash
with bash-completion's own library loaded, the completion file sourced,
and for each command line the function that `complete` names for the
program called as bash calls it (COMP_WORDS, COMP_CWORD, COMP_LINE,
COMP_POINT; the program's name, the word being completed and the one
before it as arguments).

Usage: completion.py COMPLETION_FILE BELT_PROFILES

BELT_PROFILES: the program's belt profiles, blank-separated, in its order
(the build reads them from its table, as it does for the completion file).
"""

import os
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, exit_status  # noqa: E402

LIBRARY = "/usr/share/bash-completion/bash_completion"

# A command line up to the cursor (a final blank: a new word begins), and
# what the completion offers there, in its order.
CASES = [
    ("talvero-axiscalc --be", ["--belt", "--belt-pitch"]),
    ("talvero-axiscalc --micro ", ["1x", "2x", "4x", "8x", "16x", "32x"]),
    ("talvero-axiscalc --micro=1", ["1x", "16x"]),
    ("talvero-axiscalc --screw M1", ["M10", "M11", "M12", "M14", "M16", "M18"]),
    ("talvero-axiscalc --screw M2", ["M2", "M2.2", "M2.5", "M20", "M22", "M24"]),
    ("talvero-axiscalc --screw TR1", ["TR10x2", "TR12x3", "TR16x4"]),
    ("talvero-axiscalc --firmware ", ["grbl", "grblhal", "marlin", "reprap", "klipper", "fluidnc"]),
    ("talvero-axiscalc --firmware gr", ["grbl", "grblhal"]),
    ("talvero-axiscalc --firmware grbl --axis ", ["X", "Y", "Z"]),
    ("talvero-axiscalc --firmware=grblhal --axis ", ["X", "Y", "Z", "A", "B", "C"]),
    ("talvero-axiscalc --firmware klipper --axis ", ["X", "Y", "Z", "E"]),
    ("talvero-axiscalc --axis x --firmware marlin --axis ", ["X", "Y", "Z", "E"]),
    ("talvero-axiscalc --firmware reprap --axis u", ["U"]),
    ("talvero-axiscalc --axis ", ["X", "Y", "Z", "U", "V", "W", "A", "B", "C", "E"]),
    # Numbers have nothing to offer.
    ("talvero-axiscalc --steps ", []),
    ("talvero-axiscalc --lead 8", []),
    ("talvero-axiscalc --current=", []),
    # Options not given yet.
    ("talvero-axiscalc --st", ["--steps", "--starts"]),
    ("talvero-axiscalc --steps 200 --st", ["--starts"]),
    ("talvero-axiscalc --steps=200 --st", ["--starts"]),
    ("talvero-axiscalc --help --", [o for o in [
        "--steps", "--micro", "--screw", "--belt", "--teeth", "--version", "--lead", "--starts", "--tpi",
        "--belt-pitch", "--ratio", "--per-inch", "--precision", "--calibrate", "--current", "--firmware", "--axis",
        "--feed", "--max-rate"]]),
    ("talvero-axiscalc -", ["--steps", "--micro", "--screw", "--belt", "--teeth", "--help", "-h", "--version",
                            "--lead", "--starts", "--tpi", "--belt-pitch", "--ratio", "--per-inch", "--precision",
                            "--calibrate", "--current", "--firmware", "--axis", "--feed", "--max-rate"]),
    ("talvero-axiscalc --micro 16x --belt GT2 --firmware klipper --axis X --fe", ["--feed"]),
]


def completes(completion_file, line):
    """What the completion offers at the end of line, and bash's errors."""
    words = shlex.split(line) + ([""] if line.endswith(" ") else [])
    script = f"""
set -u
source {shlex.quote(LIBRARY)}
source {shlex.quote(completion_file)}
registered=$(complete -p talvero-axiscalc) || exit 3
function=${{registered#*-F }}
function=${{function%% *}}
COMP_WORDS=({" ".join(shlex.quote(w) for w in words)})
COMP_CWORD={len(words) - 1}
COMP_LINE={shlex.quote(line)}
COMP_POINT={len(line)}
COMPREPLY=()
"$function" talvero-axiscalc "${{COMP_WORDS[COMP_CWORD]}}" "${{COMP_WORDS[COMP_CWORD-1]}}"
printf '%s\\n' "${{COMPREPLY[@]}}"
"""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.environ.get("HOME", "/"), "LC_ALL": "C"}
    run = subprocess.run(["bash", "--norc", "--noprofile", "-c", script], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True, env=env, timeout=60)
    offered = [w for w in run.stdout.split("\n") if w]
    return run.returncode, offered, run.stderr


def belt_cases(belts):
    """The profiles offered after --belt: all of them, and those a start
    of a name selects, also after --belt=."""
    return [
        ("talvero-axiscalc --belt ", belts),
        ("talvero-axiscalc --belt G", [b for b in belts if b.startswith("G")]),
        ("talvero-axiscalc --belt=H", [b for b in belts if b.startswith("H")]),
    ]


def main(completion_file, belts):
    check("the build names the belt profiles (HTD-3M first, GT2 second, as the window lists them)",
          belts[:2] == ["HTD-3M", "GT2"], f"{belts}")
    for line, expected in CASES + belt_cases(belts):
        code, offered, errors = completes(completion_file, line)
        check(f"{line!r} completes {expected}", code == 0 and offered == expected and not errors,
              f"exit {code}, offered {offered}, errors {errors!r}")
    return exit_status()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(os.path.abspath(sys.argv[1]), sys.argv[2].split()))
