#!/usr/bin/env python3
"""Runs a Windows program of this build under wine, headless.

  wine_run.py --prefix DIR [--dlls DIR:DIR...] [--x-server [--system-font FILE]...] [--] PROGRAM [ARGS...]
  wine_run.py --prefix DIR          only creates the prefix
  wine_run.py --prefix DIR --server start|stop
                                    starts the prefix's wine server for a whole
                                    test run, or stops it (a CTest fixture)

--x-server runs the program on a private X server with a window manager,
for the Windows platform plugin, in a prefix of its own (DIR-display, made
as a copy of DIR); otherwise it has no display at all. A wine prefix's desktop takes the
display of its first program: a windowed program in the prefix the
headless tests share would get no windows. --system-font makes that
prefix (DIR-tahoma) a Windows with Tahoma of its own, as a real one has:
the given font files (the Tahoma-metric font and its bold face) in its
Fonts folder (wine has no Tahoma there).

Used as the build's CMAKE_CROSSCOMPILING_EMULATOR, so every test of the
suite runs this way. wine64 may exit 0 when the program never started, so
the exit status alone proves nothing: a GoogleTest run must report its pass
line, and a Qt Test program (whose stdout stays empty under wine) writes its
log to a file that is read back and printed here.

Debian's wineserver wrapper starts every server with -p0: it exits the
moment its last program ends, and a program started just then finds a
server on its way out. Under load that shows as "wine client error" on the
program's standard error, and every start pays for a new server and its
system processes. So a prefix's server is made persistent for as long as
its programs run (persistent_server), its system processes started with no
test's output as theirs (a test's output pipe held open by them would keep
that test from ending), and stopped once no test uses it any more: the
prefix every test shares by the fixture's stop test (--server stop), after
the last of them.
"""

import argparse
import contextlib
import fcntl
import glob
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


def private_prefix_env(prefix, dll_dirs, work):
    """The environment of a window test: wine with a display in a copy of
    the (made) prefix inside the folder work, so that what the test writes
    into the registry stays in the copy."""
    env = wine_env(prefix, dll_dirs, display=True)
    ensure_prefix(prefix, env)
    copy = os.path.join(work, "wine")
    shutil.copytree(prefix, copy, symlinks=True)
    env["WINEPREFIX"] = copy
    return env


def start_server(env):
    """A persistent server for the prefix of env, unless one runs already,
    with its system processes up; nothing of it holds a caller's output."""
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    marker = env["WINEPREFIX"] + ".server"
    if os.path.exists(marker):
        with open(marker) as f:
            pid = int(f.read() or 0)
        if pid and os.path.exists(f"/proc/{pid}"):
            return
    subprocess.run([WINESERVER, "-w"], env=env, check=False)  # a server on its way out
    server = subprocess.Popen([WINESERVER, "-p", "-f"], env=env, start_new_session=True, **quiet)
    with open(marker, "w") as f:
        f.write(str(server.pid))
    subprocess.run([WINE, "cmd", "/c", "rem"], env=env, check=False, start_new_session=True, **quiet)


def stop_server(env):
    """Ends the prefix's server and whatever still runs in it, and removes
    the folder wine keeps the server's socket in."""
    subprocess.run([WINESERVER, "-k"], env=env, check=False, stderr=subprocess.DEVNULL)
    subprocess.run([WINESERVER, "-w"], env=env, check=False)
    marker = env["WINEPREFIX"] + ".server"
    if os.path.exists(marker):
        os.remove(marker)
    remove_server_folder(env["WINEPREFIX"])


def remove_server_folder(prefix):
    """Wine keeps a server's socket in /tmp/wine-XXXXXX/server-DEV-INODE,
    named for the prefix's device and inode, and leaves it when the server
    ends: removed here, with the wine-XXXXXX folder once it is empty."""
    if not os.path.isdir(prefix):
        return
    st = os.stat(prefix)
    name = f"server-{st.st_dev:x}-{st.st_ino:x}"
    for top in glob.glob("/tmp/wine-*"):
        shutil.rmtree(os.path.join(top, name), ignore_errors=True)
        try:
            os.rmdir(top)
        except OSError:
            pass  # another prefix's server folder is still there


def restart_server(env):
    """Ends every program of the prefix and starts its server afresh."""
    stop_server(env)
    start_server(env)


@contextlib.contextmanager
def persistent_server(env):
    """The prefix's server, persistent while the block runs."""
    start_server(env)
    try:
        yield
    finally:
        stop_server(env)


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
    parser.add_argument("--system-font", action="append", default=[])
    parser.add_argument("--server", choices=["start", "stop"])
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    cmd = args.command[1:] if args.command[:1] == ["--"] else args.command
    dlls = [d for d in args.dlls.split(":") if d]
    template = None
    if args.x_server:  # a copy of the headless tests' prefix
        template = os.path.abspath(args.prefix)
        ensure_prefix(template, wine_env(template, dlls))
    prefix = os.path.abspath(args.prefix) + ("-tahoma" if args.system_font else "-display" if args.x_server else "")
    env = wine_env(prefix, dlls)
    ensure_prefix(prefix, env, args.system_font, template)
    if args.server == "start":
        start_server(env)
    elif args.server == "stop":
        stop_server(env)
    if not cmd:
        return 0
    if args.x_server:  # a prefix of this test's own
        from xsession import XServer  # pylint: disable=import-outside-toplevel

        with XServer(window_manager=True) as x, persistent_server(x.env(env)):
            return run(cmd, x.env(env))
    return run(cmd, env)


if __name__ == "__main__":
    sys.exit(main())
