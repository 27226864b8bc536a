#!/usr/bin/python3
"""Starts an installed Talvero once on a private X server: its window maps,
it is still up a while later, and it ends with status 0 when the window is
closed as a window manager's close button does.

Usage: window_once.py PROGRAM [SECONDS]   (PROGRAM may be a wrapper script)
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from session import Session, X11  # noqa: E402


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    # Under the emulator start-up takes seconds, not milliseconds.
    wait = float(argv[2]) if len(argv) == 3 else 30.0
    with Session(argv[1]) as session, X11(session.env["DISPLAY"]) as x:
        x.watch_top_level_maps()
        app = session.start_program()
        try:
            window = x.wait_top_level_map(timeout=wait)
        except TimeoutError:
            app.terminate()
            print(f"FAIL no window within {wait:.0f} s: {app.communicate(timeout=10)[1][-2000:]}")
            return 1
        time.sleep(2)
        if app.poll() is not None:
            print(f"FAIL the program ended by itself ({app.returncode}): {app.stderr.read()[-2000:]}")
            return 1
        name = subprocess.run(["xprop", "-id", str(window), "WM_CLASS"], env=session.env,
                              stdout=subprocess.PIPE, text=True).stdout.strip()
        if '"Talvero"' not in name:
            print(f"FAIL the mapped window is not Talvero's: {name}")
            return 1
        x.close_window(window)
        status = app.wait(timeout=wait)
        if status != 0:
            print(f"FAIL exit status {status} after closing: {app.stderr.read()[-2000:]}")
            return 1
    print("window: mapped, stayed up, closed with status 0")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
