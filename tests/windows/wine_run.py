#!/usr/bin/env python3
"""Runs a Windows program of this build under wine, headless.

  wine_run.py --prefix DIR [--dlls DIR:DIR...] [--x-server [--system-tahoma]] [--] PROGRAM [ARGS...]
  wine_run.py --prefix DIR          only creates the prefix

--x-server runs the program on a private X server with a window manager,
for the Windows platform plugin, in a prefix of its own (DIR-display, made
as a copy of DIR); otherwise it has no display at all. A wine prefix's desktop takes the
display of its first program: a windowed program in the prefix the
headless tests share would get no windows. --system-tahoma makes that
prefix (DIR-tahoma) a Windows with Tahoma of its own, as a real one has:
the Tahoma-metric font in its Fonts folder (wine has no Tahoma there).

Used as the build's CMAKE_CROSSCOMPILING_EMULATOR, so every test of the
suite runs this way. wine64 may exit 0 when the program never started, so
the exit status alone proves nothing: a GoogleTest run must report its pass
line, and a Qt Test program (whose stdout stays empty under wine) writes its
log to a file that is read back and printed here.
"""

import argparse
import fcntl
import os
import re
import shutil
import subprocess
import sys
import tempfile

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"


def windows_path(path):
    """The path as a Windows program sees it through wine's Z: drive."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wine_env(prefix, dll_dirs, display=False):
    env = {k: v for k, v in os.environ.items() if not k.startswith("QT_")}
    # wine passes no QT_* variable on; WINEQT_X reaches the program as QT_X.
    for k, v in os.environ.items():
        if k.startswith("QT_"):
            env["WINE" + k] = v
    env.update(
        WINEPREFIX=os.path.abspath(prefix),
        WINEARCH="win64",
        WINEDEBUG="-all",
        WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=",  # no Mono or Gecko prompt, no host menu entries
        WINEPATH=";".join(windows_path(d) for d in dll_dirs),
    )
    if not display:
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
    return env


TAHOMA_METRIC_FONTS = ["/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"]


def ensure_prefix(prefix, env, fonts=(), template=None):
    """Creates the wine prefix once, as a copy of the prefix template where
    one is given (a copy takes a second, wineboot about twenty), with fonts
    in its Fonts folder; parallel tests wait for the first."""
    os.makedirs(os.path.dirname(os.path.abspath(prefix)), exist_ok=True)
    with open(os.path.abspath(prefix) + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(os.path.join(prefix, "system.reg")):
            if template:
                shutil.rmtree(prefix, ignore_errors=True)  # what a failed attempt left
                shutil.copytree(template, prefix, symlinks=True)
            else:
                subprocess.run([WINE, "wineboot", "--init"], env=env, check=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                subprocess.run([WINESERVER, "-w"], env=env, check=False)
            if not os.path.exists(os.path.join(prefix, "system.reg")):
                sys.exit(f"wine_run: could not create the wine prefix {prefix}")
        for font in fonts:
            shutil.copy(font, os.path.join(prefix, "drive_c", "windows", "Fonts"))


def is_qt_test(program):
    with open(program, "rb") as f:
        return b"Qt6Test.dll" in f.read()


def run_qt_test(cmd, env):
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "log.txt")
        status = subprocess.run([cmd[0], cmd[1], "-o", windows_path(log) + ",txt"] + cmd[2:],
                                env=env, check=False).returncode
        if not os.path.exists(log):
            print("wine_run: the Qt Test program wrote no log", file=sys.stderr)
            return 1
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
    sys.stdout.write(text)
    if not re.search(r"^Totals: \d+ passed, 0 failed", text, re.M):
        return status or 1
    return status


def run_gtest(cmd, env):
    result = subprocess.run(cmd, env=env, check=False, stdout=subprocess.PIPE)
    out = result.stdout.decode("utf-8", errors="replace")
    sys.stdout.write(out)
    if "--gtest_list_tests" in cmd:
        ok = bool(out.strip())
    else:
        ok = "[  PASSED  ]" in out and "[  FAILED  ]" not in out
    return result.returncode if ok else (result.returncode or 1)


def run(cmd, env):
    program = cmd[0]
    cmd = [WINE] + cmd
    if is_qt_test(program):
        return run_qt_test(cmd, env)
    if any(a.startswith("--gtest_") for a in cmd) or os.path.basename(program).endswith("_tests.exe"):
        return run_gtest(cmd, env)
    return subprocess.run(cmd, env=env, check=False).returncode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--dlls", default="")
    parser.add_argument("--x-server", action="store_true")
    parser.add_argument("--system-tahoma", action="store_true")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    cmd = args.command[1:] if args.command[:1] == ["--"] else args.command
    dlls = [d for d in args.dlls.split(":") if d]
    template = None
    if args.x_server:  # a copy of the headless tests' prefix
        template = os.path.abspath(args.prefix)
        ensure_prefix(template, wine_env(template, dlls))
    prefix = os.path.abspath(args.prefix) + ("-tahoma" if args.system_tahoma else "-display" if args.x_server else "")
    env = wine_env(prefix, dlls)
    ensure_prefix(prefix, env, TAHOMA_METRIC_FONTS if args.system_tahoma else (), template)
    if not cmd:
        return 0
    if args.x_server:
        from xsession import XServer  # pylint: disable=import-outside-toplevel

        with XServer(window_manager=True) as x:
            return run(cmd, x.env(env))
    return run(cmd, env)


if __name__ == "__main__":
    sys.exit(main())
