"""A private X server (Xvfb, optionally with openbox) for the Windows
window under wine, and the X tools that read it."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from session import start_window_manager  # noqa: E402


class XServer:
    def __init__(self, window_manager=False, size="1280x1024"):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size + "x24",
                                        "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()
        self.scratch = tempfile.mkdtemp(prefix="talvero-x-")
        self.wm = None
        if window_manager:
            try:
                self.wm = start_window_manager(self.env(), self.scratch)
            except BaseException:
                self.close()  # no X server is left running
                raise

    def env(self, base=None):
        env = dict(os.environ if base is None else base)
        env["DISPLAY"] = self.display
        return env

    def close(self):
        for p in (self.wm, self.server):
            if p:
                p.terminate()
                p.wait()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def run(self, *cmd, check=True):
        return subprocess.run(list(cmd), env=self.env(), check=check, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True).stdout

    def windows(self, name, visible=False):
        """X windows whose name is exactly name."""
        cmd = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--name", f"^{name}$"]
        return self.run(*cmd, check=False).split()

    def wait_for_window(self, name, visible=True, timeout=90, exclude=()):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = [w for w in self.windows(name, visible) if w not in exclude]
            if found:
                return found[0]
            time.sleep(0.5)
        return None

    def geometry(self, window):
        out = self.run("xwininfo", "-id", window)
        values = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return int(values["Width"]), int(values["Height"]), values.get("Map State", "")

    def prop(self, window, name):
        return self.run("xprop", "-id", window, name, check=False)
