#!/usr/bin/env python3
"""The real Windows window under wine with the Windows platform plugin, on
a private X server with a window manager: it opens in the show state it is
started with, its error box is captioned after the executable's name, and
its designed layout scales with the screen density (screenshots saved).

  window_test.py --prefix DIR --dlls DIRS --program Talvero.exe --shots DIR
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import wine_run  # noqa: E402
from checks import check, exit_status  # noqa: E402
from xsession import XServer  # noqa: E402

# fmt: off
SHOW_STATES = [
    # start option, expected X state
    ([],       "normal"),
    (["/min"], "minimised"),
    (["/max"], "maximised"),
]
CAPTIONS = [
    # executable name,    error-box caption
    ("TALVERO.EXE",       "Talvero"),
    ("cncrechner.v2.exe", "cncrechner"),
]
DENSITIES = [96, 144, 192]
# fmt: on
# Every window a program of this test opens: the main window and the boxes.
WINDOW_NAMES = ["Talvero"] + [caption for _, caption in CAPTIONS]


def close_all(x, env):
    """Ends every program of the prefix, and waits until their windows are
    gone too: the X server drops a killed program's windows only once it
    has seen its connection close, and a window on its way out must not be
    taken for the next program's (under load, keys typed into the last
    run's dying window never reach the new one)."""
    wine_run.restart_server(env)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and any(x.windows(name) for name in WINDOW_NAMES):
        time.sleep(0.1)


def drawn(x, window):
    """The window shows its form: Qt has painted it, so its event loop runs
    and the focus is where the form puts it (before the first paint the
    window is one colour)."""
    data = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], env=x.env(), check=False,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    pixels = data[header.end():] if header else b""
    return len(set(pixels[i:i + 3] for i in range(0, len(pixels), 3))) > 1


def wait_until_drawn(x, window, timeout=60):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if drawn(x, window):
            return True
        time.sleep(0.2)
    return False


def state_of(x, window):
    if "Iconic" in x.prop(window, "WM_STATE"):
        return "minimised"
    net = x.prop(window, "_NET_WM_STATE")
    if "_NET_WM_STATE_MAXIMIZED_VERT" in net and "_NET_WM_STATE_MAXIMIZED_HORZ" in net:
        return "maximised"
    return "normal"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--dlls", default="")
    parser.add_argument("--program", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)

    work = tempfile.mkdtemp(prefix="talvero-window-")
    base = wine_run.private_prefix_env(args.prefix, [d for d in args.dlls.split(":") if d], work)
    try:
        with XServer(window_manager=True) as x, wine_run.persistent_server(x.env(base)):
            env = x.env(base)
            for option, expected in SHOW_STATES:
                subprocess.run([wine_run.WINE, "start"] + option + [wine_run.windows_path(args.program)], env=env,
                               check=False)
                window = x.wait_for_window("Talvero", visible=False)
                time.sleep(2)
                check(f"start {' '.join(option) or '(plain)'}: {expected}",
                      window is not None and state_of(x, window) == expected)
                close_all(x, env)

            for name, caption in CAPTIONS:
                copy = os.path.join(work, name)
                shutil.copy(args.program, copy)
                subprocess.Popen([wine_run.WINE, copy], env=env, stdin=subprocess.DEVNULL)
                main_window = x.wait_for_window("Talvero")
                if main_window and wait_until_drawn(x, main_window):
                    x.run("xdotool", "windowactivate", "--sync", main_window, check=False)
                    # Focus starts on the microstepping selector: Tab to the
                    # motor steps, replace them, Tab on to "Rechnen" and press it.
                    x.run("xdotool", "key", "--delay", "100", "Tab", "x", *["Tab"] * 8, "space", check=False)
                box = x.wait_for_window(caption, timeout=30, exclude=(main_window,))
                if not check(f"{name}: error box captioned {caption}", box is not None):
                    x.run("import", "-window", "root", os.path.join(args.shots, f"no-box-{name}.png"), check=False)
                close_all(x, env)

            for dpi in DENSITIES:
                subprocess.run([wine_run.WINE, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                                "/t", "REG_DWORD", "/d", str(dpi), "/f"], env=env, check=False,
                               stdout=subprocess.DEVNULL)
                close_all(x, env)
                subprocess.Popen([wine_run.WINE, args.program], env=env, stdin=subprocess.DEVNULL)
                window = x.wait_for_window("Talvero")
                if window is None:
                    check(f"{dpi} dpi: window mapped", False)
                    continue
                time.sleep(2)
                width, height, _ = x.geometry(window)
                scale = dpi / 96
                check(f"{dpi} dpi: client {width}x{height} for {450 * scale:.0f}x{284 * scale:.0f}",
                      abs(width - 450 * scale) <= 2 and abs(height - 284 * scale) <= 2)
                x.run("import", "-window", window, os.path.join(args.shots, f"window-{dpi}dpi.png"), check=False)
                close_all(x, env)
    finally:
        wine_run.stop_server(base)
        shutil.rmtree(work, ignore_errors=True)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
