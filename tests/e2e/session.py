"""A private X server, and on it a desktop session for driving the real
Talvero window.

XServer starts an X server (Xvfb), optionally a window manager (openbox)
on it, and reads its windows with the X tools; the Windows tests run the
program under wine on one. Session adds a D-Bus session bus with the
accessibility bus on it and the program; the caller drives it with xdotool
and reads it through AT-SPI. Everything started here is stopped on exit.

Keyboard focus between windows, activation after a popup and focus reasons
are the window manager's part of the real input path: checks of focus and
of the drop-down lists need one. Without it, the program's top-level window
is a direct child of the root window (what X11.wait_top_level_map expects).
"""

import ctypes
import ctypes.util
import os
import shutil
import subprocess
import tempfile
import time


class X11:
    """The few Xlib calls the checks need, through ctypes."""

    SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
    MAP_NOTIFY = 19
    CLIENT_MESSAGE = 33

    class _ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class _Map(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                    ("override_redirect", ctypes.c_int)]

    class _Event(ctypes.Union):
        pass

    _Event._fields_ = [("type", ctypes.c_int), ("xclient", _ClientMessage), ("xmap", _Map),
                       ("pad", ctypes.c_long * 24)]

    def __init__(self, display):
        lib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        lib.XPending.argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.lib = lib
        self.dpy = lib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.lib.XCloseDisplay(self.dpy)
        return False

    def watch_top_level_maps(self):
        self.lib.XSelectInput(self.dpy, self.lib.XDefaultRootWindow(self.dpy), self.SUBSTRUCTURE_NOTIFY_MASK)
        self.lib.XFlush(self.dpy)

    def wait_top_level_map(self, timeout=30.0):
        """After watch_top_level_maps: blocks until a top-level window maps."""
        deadline = time.monotonic() + timeout
        event = self._Event()
        while time.monotonic() < deadline:
            while self.lib.XPending(self.dpy):
                self.lib.XNextEvent(self.dpy, ctypes.byref(event))
                if event.type == self.MAP_NOTIFY and not event.xmap.override_redirect:
                    return event.xmap.window
            time.sleep(0.0002)
        raise TimeoutError("no window mapped")

    def close_window(self, window):
        event = self._Event()
        event.xclient.type = self.CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.lib.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = self.lib.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        self.lib.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(event))
        self.lib.XFlush(self.dpy)


def start_window_manager(env, scratch):
    """Starts openbox on env's DISPLAY with Debian's stock configuration (not
    the user's) and returns its process once it manages the screen. One that
    exits at once is started a second time; what both said is reported."""
    said = []
    for attempt in range(2):
        log_path = os.path.join(scratch, f"openbox-{attempt}.log")
        with open(log_path, "wb") as log:
            wm = subprocess.Popen(["openbox", "--sm-disable"], stdin=subprocess.DEVNULL, stdout=log,
                                  stderr=subprocess.STDOUT,
                                  env=dict(env, XDG_CONFIG_HOME=os.path.join(scratch, "config")))
        # Ready once it has announced itself on the root window; a busy
        # machine may take a while.
        deadline = time.monotonic() + 60
        xprop = None
        while time.monotonic() < deadline and wm.poll() is None:
            xprop = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if "window id" in xprop.stdout:
                return wm
            time.sleep(0.05)
        state = "timed out" if wm.poll() is None else "exit status %d" % wm.returncode
        wm.kill()
        wm.wait()
        with open(log_path, errors="replace") as log:
            said.append(f"{state}, openbox said: {log.read().strip() or 'nothing'}, "
                        f"xprop said: {xprop.stdout.strip() if xprop else 'nothing'}")
        if state == "timed out":
            break
    raise RuntimeError("the window manager did not start: " + "; ".join(said))


def stop(processes):
    """Stops processes, the last started first."""
    for p in reversed(processes):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


class XServer:
    """Xvfb on a display of its own, optionally with openbox managing it."""

    def __init__(self, window_manager=False, size="1280x1024x24"):
        self.procs = []
        self.scratch = tempfile.mkdtemp(prefix="talvero-x-")
        try:
            read_fd, write_fd = os.pipe()
            self.procs.append(subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size, "-nolisten", "tcp"],
                pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            os.close(write_fd)
            with os.fdopen(read_fd) as r:
                number = r.readline().strip()
            if not number:
                raise RuntimeError("Xvfb did not start")
            self.display = ":" + number
            if window_manager:
                self.procs.append(start_window_manager(self.env(), self.scratch))
        except BaseException:
            self.close()  # no X server is left running
            raise

    def env(self, base=None):
        env = dict(os.environ if base is None else base)
        env["DISPLAY"] = self.display
        return env

    def close(self):
        stop(self.procs)
        self.procs = []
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

    def wait_for_window(self, name, visible=True, timeout=90, exclude=(), poll=0.5):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = [w for w in self.windows(name, visible) if w not in exclude]
            if found:
                return found[0]
            time.sleep(poll)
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


class Session:
    def __init__(self, program, size="800x600x24", window_manager=False):
        self.program = program
        self.size = size
        self.window_manager = window_manager
        self.x = None
        self.procs = []
        self.env = dict(os.environ)
        self.tmp = tempfile.mkdtemp(prefix="talvero-session-")
        self.messages = os.path.join(self.tmp, "program-stderr.txt")

    # -- set-up ---------------------------------------------------------
    def __enter__(self):
        try:
            return self._start()
        except BaseException:
            self.__exit__()  # nothing started is left running
            raise

    def _start(self):
        self.x = XServer(self.window_manager, self.size)
        self.env = self.x.env(self.env)
        self.env["XDG_RUNTIME_DIR"] = self.tmp
        os.chmod(self.tmp, 0o700)

        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=self.env)
        self.procs.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()

        launcher = "/usr/libexec/at-spi-bus-launcher"
        self.procs.append(subprocess.Popen([launcher, "--launch-immediately"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(0.5)
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.env["QT_ACCESSIBILITY"] = "1"
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.env["NO_AT_BRIDGE"] = "0"
        # pyatspi in this process talks to the same private bus.
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[key] = self.env[key]
        return self

    def start_program(self, *args):
        """Starts the program; what it writes to stderr goes to a file
        (program_messages reads it): a pipe nobody reads fills up and stops
        the program at its next warning."""
        with open(self.messages, "wb") as err:
            self.app = subprocess.Popen([self.program, *args], env=self.env, stdout=subprocess.DEVNULL, stderr=err)
        self.procs.append(self.app)
        return self.app

    def program_messages(self):
        """What the program wrote to stderr so far."""
        try:
            with open(self.messages, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def __exit__(self, *exc):
        stop(self.procs)
        if self.x:
            self.x.close()
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    # -- X helpers --------------------------------------------------------
    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True,
                              stdout=subprocess.PIPE, text=True, timeout=30).stdout.strip()

    def wait_window(self, name, timeout=20):
        window = self.x.wait_for_window(name, timeout=timeout, poll=0.05)
        if window is None:
            raise TimeoutError("no window named " + name)
        return window

    def close_window(self, window):
        """Asks the window to close, as a window manager's close button does."""
        with X11(self.env["DISPLAY"]) as x:
            x.close_window(int(window))

    def screenshot(self, window, path):
        subprocess.run(["import", "-window", window, path], env=self.env, check=True, timeout=30)
