#!/usr/bin/python3
"""Start-up of the real window against a bare Qt window with the same widgets.

On a private Xvfb display, starts each program in turn (interleaved, RUNS
times each), measures the time from exec to its window being mapped and
its peak memory (VmHWM once the window is up), and prints medians and the
ratios Talvero / bare. Target: both ratios at most 1.10.

Usage: startup_bench.py BIN_DIR [RUNS]
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from session import Session, X11  # noqa: E402


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def one_run(session, program):
    with X11(session.env["DISPLAY"]) as x:
        x.watch_top_level_maps()
        start = time.perf_counter()
        proc = subprocess.Popen([program], env=session.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = x.wait_top_level_map()
        elapsed = time.perf_counter() - start
        time.sleep(0.3)  # let it finish painting before reading the peak
        memory = peak_kib(proc.pid)
        x.close_window(window)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    return elapsed, memory


def main(bin_dir, runs):
    programs = {"Talvero": os.path.join(bin_dir, "Talvero"), "bare": os.path.join(bin_dir, "bare_window")}
    times = {name: [] for name in programs}
    memory = {name: [] for name in programs}
    with Session(programs["Talvero"]) as session:
        for name, path in programs.items():  # warm the file cache, not measured
            one_run(session, path)
        for _ in range(runs):
            for name, path in programs.items():
                t, m = one_run(session, path)
                times[name].append(t)
                memory[name].append(m)
    for name in programs:
        print(f"{name:8s} map {statistics.median(times[name]) * 1000:7.1f} ms   "
              f"peak {statistics.median(memory[name]) / 1024:6.1f} MiB")
    time_ratio = statistics.median(times["Talvero"]) / statistics.median(times["bare"])
    memory_ratio = statistics.median(memory["Talvero"]) / statistics.median(memory["bare"])
    print(f"ratio    map {time_ratio:.3f}   peak {memory_ratio:.3f}   (target <= 1.10)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 15))
