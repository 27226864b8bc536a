#!/usr/bin/python3
"""Start-up of the real window against a bare Qt window with the same widgets.

What is measured is what the user sees: from exec to the window's first
frame, i.e. its first expose handled and the whole form painted and handed
to the window system. The probe plugin (first_frame.cpp), which only this
benchmark loads into the programs, notes that moment.

  startup_bench.py BUILD_DIR [--runs N] [--counts N] [--keep DIR]
  startup_bench.py --wine BUILD_WIN_DIR [--runs N]

Linux: on a private Xvfb display with a D-Bus session (no window manager,
no screen reader), starts Talvero and bare_window in turn, RUNS times each
(default 30) after one warm-up run each, and prints the medians of exec to
first frame and of Qt's start (the application object being made) to
first frame, the peak memory (VmHWM 0.3 s later) and the ratios Talvero /
bare. With --counts N it then runs each program N times under
valgrind --tool=callgrind, ending it at the first frame, and prints the
instructions executed (their median) and the ratio; --keep DIR keeps the
callgrind files for callgrind_annotate.

--wine: the same wall-clock comparison of Talvero.exe and bare_window.exe of
a Windows build under wine, on a private Xvfb display, in a wine prefix of
the build tree kept warm (a persistent wine server, one warm-up run each).

BUILD_DIR's Talvero, bare_window and the probe are built first if needed.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "windows"))
from session import Session, stop  # noqa: E402

PROGRAMS = ("Talvero", "bare_window")


def build(build_dir):
    subprocess.run(["cmake", "--build", build_dir, "-j", "2", "--target", *PROGRAMS, "first_frame"],
                   check=True, stdout=subprocess.DEVNULL)


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def wait_for_frame(path, proc, timeout=60):
    """The probe's two time stamps (ns since the epoch) once written: Qt's
    start (the probe loaded) and the first frame."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            with open(path) as f:
                text = f.read()
            if text.endswith("\n"):
                loaded, frame = text.split()
                return int(loaded), int(frame)
        except FileNotFoundError:
            pass
        if proc.poll() is not None:
            raise RuntimeError(f"{proc.args} ended with {proc.returncode} before its first frame")
        time.sleep(0.002)
    raise TimeoutError(f"{proc.args}: no first frame")


def one_run(command, env, frame_file, memory=True):
    """Exec to first frame and Qt's start to first frame in ms, and the
    peak memory in KiB (or 0)."""
    if os.path.exists(frame_file):
        os.remove(frame_file)
    start = time.time_ns()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        loaded, frame = wait_for_frame(frame_file, proc)
        peak = 0
        if memory:
            time.sleep(0.3)
            peak = peak_kib(proc.pid)
    finally:
        stop([proc])
    return (frame - start) / 1e6, (frame - loaded) / 1e6, peak


def wall_clock(commands, env, frame_file, runs, memory=True):
    spans = {"exec": "exec to first frame", "qt": "Qt's start to first frame"}
    times = {name: {span: [] for span in spans} for name in commands}
    peaks = {name: [] for name in commands}
    for name, command in commands.items():  # warm the caches, not measured
        one_run(command, env, frame_file, memory)
    for _ in range(runs):
        for name, command in commands.items():
            from_exec, from_qt, peak = one_run(command, env, frame_file, memory)
            times[name]["exec"].append(from_exec)
            times[name]["qt"].append(from_qt)
            peaks[name].append(peak)
    talvero, bare = commands
    for span, title in spans.items():
        for name in commands:
            line = f"{name:12s} {title:26s} {statistics.median(times[name][span]):7.1f} ms"
            print(line + f" (quartiles {' '.join(f'{q:.1f}' for q in statistics.quantiles(times[name][span], n=4))})")
        ratio = statistics.median(times[talvero][span]) / statistics.median(times[bare][span])
        print(f"{'ratio':12s} {title:26s} {ratio:7.3f}")
    if memory:
        for name in commands:
            print(f"{name:12s} {'peak memory':26s} {statistics.median(peaks[name]) / 1024:7.1f} MiB")
        print(f"{'ratio':12s} {'peak memory':26s} {statistics.median(peaks[talvero]) / statistics.median(peaks[bare]):7.3f}")
    print(f"({runs} interleaved runs each)")


def instructions(command, env, out):
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", *command],
                   env=dict(env, TALVERO_FIRST_FRAME_EXIT="1"), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    with open(out) as f:
        for line in f:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    raise RuntimeError(f"{out}: no instruction count")


def counts(commands, env, runs, keep):
    found = {name: [] for name in commands}
    for i in range(runs):
        for name, command in commands.items():
            found[name].append(instructions(command, env, os.path.join(keep, f"callgrind.{name}.{i}")))
    for name in commands:
        print(f"{name:12s} exec to first frame {statistics.median(found[name]) / 1e6:8.2f} M instructions "
              f"({', '.join(f'{n / 1e6:.2f}' for n in found[name])})")
    talvero, bare = (statistics.median(found[name]) for name in commands)
    print(f"ratio        instructions {talvero / bare:.4f}   ({runs} runs each under callgrind)")


def linux(args, scratch):
    commands = {name: [os.path.join(args.build_dir, "bin", name)] for name in PROGRAMS}
    frame_file = os.path.join(scratch, "frame")
    with Session(commands["Talvero"][0]) as session:
        env = dict(session.env)
        # A desktop without a screen reader: the session's accessibility
        # bus is there, but nothing asks for the accessibility tree.
        for key in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY"):
            env.pop(key, None)
        env.update(QT_QPA_GENERIC_PLUGINS="firstframe", TALVERO_FIRST_FRAME=frame_file,
                   QT_PLUGIN_PATH=os.path.join(os.path.abspath(args.build_dir), "bench-plugins"))
        wall_clock(commands, env, frame_file, args.runs)
        if args.counts:
            keep = args.keep or scratch
            os.makedirs(keep, exist_ok=True)
            counts(commands, env, args.counts, keep)


def wine(args, scratch):
    import wine_run  # pylint: disable=import-outside-toplevel
    from xsession import XServer  # pylint: disable=import-outside-toplevel

    build_dir = os.path.abspath(args.build_dir)
    with open(os.path.join(build_dir, "bench", "wine-dll-path")) as f:
        dlls = [d for d in f.read().strip().split(":") if d]
    commands = {name: [wine_run.WINE, os.path.join(build_dir, "bin", name + ".exe")] for name in PROGRAMS}
    frame_file = os.path.join(scratch, "frame")
    prefix = os.path.join(build_dir, "wineprefix-bench")
    with XServer() as x:
        env = x.env(wine_run.wine_env(prefix, dlls, display=True))
        wine_run.ensure_prefix(prefix, env)
        env.update(WINEQT_QPA_GENERIC_PLUGINS="firstframe", TALVERO_FIRST_FRAME=wine_run.windows_path(frame_file),
                   WINEQT_PLUGIN_PATH=wine_run.windows_path(os.path.join(build_dir, "bench-plugins")))
        server = subprocess.Popen([wine_run.WINESERVER, "-p", "-f"], env=env)
        try:
            # The probe writes the file through wine, wall_clock reads it here.
            wall_clock(commands, env, frame_file, args.runs, memory=False)
        finally:
            subprocess.run([wine_run.WINESERVER, "-k"], env=env, check=False)
            server.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--counts", type=int, default=0, help="runs under callgrind, each program")
    parser.add_argument("--keep", help="folder for the callgrind files")
    parser.add_argument("--wine", action="store_true", help="BUILD_DIR is a Windows build")
    args = parser.parse_args()
    build(args.build_dir)
    scratch = tempfile.mkdtemp(prefix="talvero-startup-")
    try:
        (wine if args.wine else linux)(args, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
