#!/usr/bin/python3
"""Makes the README screenshot from the real window: start-up values after
"Rechnen". Usage: screenshot.py PATH/TO/Talvero OUTPUT.png"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import Session  # noqa: E402


def main(program, output):
    with Session(program) as session:
        session.start_program()
        window = session.wait_window("Talvero")
        session.xdotool("windowfocus", "--sync", window)
        for _ in range(9):  # Tab from the microstepping selector to "Rechnen"
            session.xdotool("key", "Tab")
        session.xdotool("key", "Return")
        time.sleep(0.5)
        session.screenshot(window, output)
        session.close_window(window)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
