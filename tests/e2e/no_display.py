#!/usr/bin/python3
"""The program started where there is no desktop at all (no X display, no
Wayland compositor): it says in German that it needs a desktop session and
ends with a plain failure status, not with Qt's abort and a core dump.

Usage: no_display.py PATH/TO/Talvero
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, check_equal, exit_status  # noqa: E402


def main(program):
    program = os.path.abspath(program)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM")}
    cases = [("no display at all", env), ("a display that does not answer", dict(env, DISPLAY=":4321"))]
    for what, case_env in cases:
        with tempfile.TemporaryDirectory(prefix="talvero-nodisplay-") as cwd:
            case_env = dict(case_env, XDG_RUNTIME_DIR=cwd)
            run = subprocess.run([program], env=case_env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True, timeout=60)
            # An abort (Qt's way out) shows as -6, SIGABRT, and dumps core.
            check_equal(f"{what}: a plain failure status, no signal", run.returncode, 1)
            first = run.stderr.splitlines()[0] if run.stderr else ""
            check(f"{what}: says first, in German, that it needs a desktop session",
                  "Talvero braucht eine Desktop-Sitzung" in first, run.stderr)
            check(f"{what}: no advice to reinstall", "Reinstalling" not in run.stderr, run.stderr)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
