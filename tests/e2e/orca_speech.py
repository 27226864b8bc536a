#!/usr/bin/python3
"""What a blind user hears: Debian's screen reader Orca reads the real
Talvero window, in German, and what reaches the speech synthesizer is
checked.

The window runs on a private X server with a window manager (session.py);
Orca runs on the same private accessibility bus and speaks through a
private speech-dispatcher whose only output module writes what it is given
to a file, one line per piece of speech: no sound card, no voice, but the
very text a German voice would read. The keyboard drives everything, as a
blind user would: the start, Tab through every field, "Rechnen" and what it
announces, Tab into a result box after it, the error box, and Orca's "read
the title" command.

Orca refuses to start beside another Orca of the same user and its own
--replace ends every Orca on the machine, so it runs in a PID namespace of
its own (unshare; a user namespace too where the user may not make one
alone), where it sees no other; the namespace ends with it. Where no
namespace can be made, it runs as it is, unless another Orca of the user
runs: then the test is skipped.

Checks wait for the speech they expect (bounded waits, no fixed pauses)
and check what matters, not Orca's wording of roles, which changes between
versions: names, the German number forms, that results are announced.

Orca interrupts what it says when it learns of a key press. Newer Orca
(48, Debian 13) reads the keys from the X server itself, beside the
window: it may learn of a key after the window has reacted to it and cut
off what it began to say about the reaction (the error box's message,
say). Here it takes the keys through the accessibility bus, as Orca 43
(Debian 12) does: Qt holds each key until Orca has seen it (for up to
100 ms), so Orca hears of a key before the window's answer. On a busy
machine Orca may answer later than that; so each key is sent once Orca has
handled the previous ones' presses (its debug log says so), and none is
left in its queue to cut off what it says about the next. Orca 48 says
that it runs before it listens for the windows' events: the window starts
once Orca's event loop runs, or its becoming active would go unnamed. And
Orca 48 keeps an object's description for a while (a cache cleared every
2 s, noted in its debug log): a result box's description changed by
"Rechnen" would be read as it was when the box was last visited, so the
step into the box waits for that cache to be cleared. Orca buffers its debug log
when it writes to a file, so it writes to a terminal (line by line) and
the test copies what comes to the log file.

Usage: orca_speech.py PATH/TO/Talvero
Exits 77 (skipped) when Orca, speech-dispatcher or the X tools are missing.
"""

import glob
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import tty

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, exit_status  # noqa: E402

SKIPPED = 77
WAIT = 60.0  # for one piece of speech, on a busy machine

# A German number form as speech-dispatcher passes it on: the comma stays,
# a blank may come before it ("33 ,333").
def german(whole, decimals):
    return whole + r"\s*,\s*" + decimals


# An English one: the point stays, a blank may come before it.
def english(whole, decimals):
    return whole + r"\s*\.\s*" + decimals


# A number standing alone, not part of a longer one ("200", not "2000").
def alone(number):
    return r"(?<![\d.,])" + number + r"(?![\d]|\s*[.,]\s*\d)"


# A decimal point between two digits as speech-dispatcher passes it on: a
# German one leaves a blank of it ("1600 000", which a German voice reads as
# a thousands separator), an English one a blank before it ("33 .333").
POINT_BETWEEN_DIGITS = r"\d(?:\s*\.\s*|\s+)\d"
COMMA_BETWEEN_DIGITS = r"\d\s*,\s*\d"


def namespace_prefix():
    """The unshare command line that gives a process a PID namespace of its
    own here, or None."""
    for extra in ([], ["--user", "--map-root-user"]):
        cmd = ["unshare", *extra, "--pid", "--fork", "--mount-proc", "--kill-child", "--"]
        try:
            if subprocess.run(cmd + ["true"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=30).returncode == 0:
                return cmd
        except (OSError, subprocess.TimeoutExpired):
            pass
    return None


def other_orcas():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], stdout=subprocess.PIPE, text=True)
    return found.stdout.split()


def orca_keeps_descriptions():
    """Whether the installed Orca keeps the descriptions it read for a
    while (Orca 48 does, 43 does not), read from its source: its
    generator's cache of descriptions."""
    import importlib.util
    orca = importlib.util.find_spec("orca")
    for folder in (orca.submodule_search_locations or []) if orca else []:
        try:
            with open(os.path.join(folder, "generator.py"), errors="replace") as f:
                return "CACHED_DESCRIPTION" in f.read()
        except FileNotFoundError:
            pass
    return False


def missing_tools():
    missing = [tool for tool in ("orca", "speech-dispatcher", "Xvfb", "openbox", "xdotool", "xprop",
                                 "dbus-daemon", "unshare", "pgrep") if not shutil.which(tool)]
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        missing.append("at-spi-bus-launcher")
    if not glob.glob("/usr/lib/speech-dispatcher-modules/sd_generic"):
        missing.append("speech-dispatcher's generic module")
    if not glob.glob("/usr/lib/*/speech-dispatcher/spd_libao.so"):
        missing.append("speech-dispatcher's libao output (speech-dispatcher-audio-plugins)")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append("pyatspi")
    return missing


class Speech:
    """What the synthesizer was given, one line per piece."""

    def __init__(self, path):
        self.path = path
        self.start = 0

    def pieces(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return [line.rstrip("\n") for line in f]
        except FileNotFoundError:
            return []

    def mark(self):
        """What is said from now on is the next step's."""
        self.start = len(self.pieces())

    def said(self):
        return " ".join(self.pieces()[self.start:])

    def wait(self, *patterns, timeout=WAIT):
        """Waits until everything said since the mark holds the patterns,
        in this order; returns what was said, or None after the timeout."""
        deadline = time.monotonic() + timeout
        while True:
            said = self.said()
            at = 0
            for pattern in patterns:
                found = re.compile(pattern).search(said, at)
                if not found:
                    break
                at = found.end()
            else:
                return said
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)


class Voices:
    """speech-dispatcher and Orca, each in a PID namespace of its own."""

    def __init__(self, session, scratch, prefix, language="de"):
        self.language = language  # of the voice, of Orca and of the desktop
        self.prefix = prefix  # the PID namespace's unshare, or []
        self.session = session
        self.scratch = scratch
        self.procs = []
        self.speech = Speech(os.path.join(scratch, "spoken.txt"))
        self.orca_log = os.path.join(scratch, "orca-debug.txt")
        self.log_terminal = None  # (the terminal's master end, its other end, its copier)
        self.env = dict(session.env)
        # Everything Orca and the dispatcher keep stays in the scratch folder.
        self.env.update({
            "HOME": scratch, "XDG_CONFIG_HOME": os.path.join(scratch, "config"),
            "XDG_DATA_HOME": os.path.join(scratch, "data"), "XDG_CACHE_HOME": os.path.join(scratch, "cache"),
            "GSETTINGS_BACKEND": "memory", "LANG": "C.UTF-8", "LANGUAGE": language,
            "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(scratch, "speechd.sock"),
            # The keys through the bus (see above): for Orca 48; Orca 43
            # takes them there anyway.
            "ATSPI_USE_LEGACY_DEVICE": "1",
        })
        self.env.pop("LC_ALL", None)

    def _namespaced(self, cmd, log):
        with open(os.path.join(self.scratch, log), "wb") as out:
            proc = subprocess.Popen([*self.prefix, *cmd], env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=subprocess.STDOUT)
        self.procs.append(proc)
        return proc

    def start(self):
        self._start_dispatcher()
        self._start_orca()

    def _start_dispatcher(self):
        conf = os.path.join(self.scratch, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        # Output goes nowhere: libao's null device.
        with open(os.path.join(self.scratch, ".libao"), "w") as f:
            f.write("default_driver=null\n")
        with open("/etc/speech-dispatcher/speechd.conf", errors="replace") as system:
            symbols = [line for line in system if line.startswith("SymbolsPreproc")]
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('AddModule "text" "sd_generic" "text.conf"\nDefaultModule text\nAudioOutputMethod "libao"\n'
                    'LogLevel 2\n' + "".join(symbols))
        # The generic module runs this for every piece of speech, with the
        # text in $DATA (it escapes what the shell would take).
        with open(os.path.join(conf, "modules", "text.conf"), "w") as f:
            f.write(f"GenericExecuteSynth \"printf '%s\\\\n' '$DATA' >> {self.speech.path}\"\n"
                    'GenericMaxChunkLength 100000\n'
                    f'AddVoice "{self.language}" "MALE1" "{self.language}"\n'
                    f'GenericLanguage "{self.language}" "{self.language}" "utf-8"\n')
        sock = os.path.join(self.scratch, "speechd.sock")
        dispatcher = self._namespaced(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
                                       "--communication-method", "unix_socket", "--socket-path", sock,
                                       "--log-dir", self.scratch], "speechd.txt")
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline and dispatcher.poll() is None:
            try:
                with socket.socket(socket.AF_UNIX) as s:
                    s.connect(sock)
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("speech-dispatcher did not start: " + self._log("speechd.txt"))

    def _start_orca(self):
        prefs = os.path.join(self.scratch, "orca")
        os.makedirs(prefs)
        # A voice of the language; Orca's key echo off, so that only the window speaks.
        settings = {
            "general": {"enableKeyEcho": False,
                        "voices": {"default": {"established": True,
                                               "family": {"name": "MALE1", "lang": self.language, "dialect": "",
                                                          "variant": None}}}},
            "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {}}},
            "pronunciations": {}, "keybindings": {},
        }
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump(settings, f)
        orca = self._namespaced(["orca", "--user-prefs", prefs, "--debug-file", self._start_log_terminal()],
                                "orca.txt")
        # Orca says that it runs, and then (Orca 48: only after that) it
        # listens for the windows' events and starts taking them: a window
        # that became active before would never be named.
        if self.speech.wait(r"\S", timeout=WAIT) is None:
            raise RuntimeError("Orca said nothing (%s): %s" % (
                "running" if orca.poll() is None else "exit status %d" % orca.returncode, self._log("orca.txt")))
        deadline = time.monotonic() + WAIT
        while not any(self.LISTENING.search(line) for line in self._debug_lines()):
            if time.monotonic() > deadline or orca.poll() is not None:
                raise RuntimeError("Orca does not take events: " + self._log("orca.txt"))
            time.sleep(0.05)

    # Orca 43's and 48's words as their event loops start.
    LISTENING = re.compile(r"ORCA: Starting (ATSPI registry|Atspi main event loop)")

    def _start_log_terminal(self):
        """A terminal for Orca's debug log, copied to orca_log as it comes;
        returns the path Orca writes to."""
        master, other = os.openpty()
        tty.setraw(other)  # the lines as they are written

        def copy():
            with open(self.orca_log, "wb") as log:
                while True:
                    try:
                        chunk = os.read(master, 65536)
                    except OSError:  # the terminal's other end closed
                        return
                    if not chunk:
                        return
                    log.write(chunk)
                    log.flush()

        copier = threading.Thread(target=copy, daemon=True)
        copier.start()
        self.log_terminal = (master, other, copier)
        return os.ttyname(other)

    def _stop_log_terminal(self):
        if self.log_terminal:
            master, other, copier = self.log_terminal
            os.close(other)  # Orca has ended: the copier reads what is left, then the end
            copier.join(timeout=WAIT)
            os.close(master)
            self.log_terminal = None

    def _log(self, name):
        try:
            with open(os.path.join(self.scratch, name), errors="replace") as f:
                return f.read().strip()[-2000:] or "nothing"
        except FileNotFoundError:
            return "nothing"

    CACHE_CLEARED = "GENERATOR: Clearing cache."

    def _debug_lines(self):
        try:
            with open(self.orca_log, errors="replace") as f:
                return f.readlines()
        except FileNotFoundError:
            return []

    def cache_clearings(self):
        """How often Orca has cleared what it keeps of objects so far."""
        return sum(self.CACHE_CLEARED in line for line in self._debug_lines())

    def wait_cache_cleared(self, since):
        """Waits until Orca has cleared its cache once more after since (a
        count from cache_clearings), where this Orca keeps one; returns
        whether it did."""
        if not orca_keeps_descriptions():
            return True
        deadline = time.monotonic() + WAIT
        while self.cache_clearings() <= since:
            if time.monotonic() > deadline:
                return False
            time.sleep(0.05)
        return True

    KEY_PRESSED = "^^^^^ PROCESS ATSPI_KEY_PRESSED_EVENT"

    def key_presses(self):
        """How many key presses Orca has handled so far."""
        return sum(line.startswith(self.KEY_PRESSED) for line in self._debug_lines())

    def wait_keys_handled(self, since, count):
        """Waits until Orca has handled count more key presses than since
        (a count from key_presses); returns whether it did."""
        deadline = time.monotonic() + WAIT
        while self.key_presses() < since + count:
            if time.monotonic() > deadline:
                return False
            time.sleep(0.05)
        return True

    # The text, then its voice (or a list of voices).
    SPEECH_OUTPUT = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?:\[?\{|None|$)")

    def orca_said_after_press(self, count):
        """What Orca sent to be spoken (its debug log) after its count-th key
        press and before the next one: all it said about what that key did,
        once the next key has been handled (Orca handles events one at a
        time, in order)."""
        said, presses = [], 0
        for line in self._debug_lines():
            if line.startswith(self.KEY_PRESSED):
                presses += 1
                if presses > count:
                    break
            elif presses == count:
                found = self.SPEECH_OUTPUT.search(line)
                if found:
                    said.append(found.group(1))
        return " ".join(said)

    def orca_said_since_press(self, count):
        """What Orca sent to be spoken (its debug log) after its count-th key
        press, up to now."""
        said, presses = [], 0
        for line in self._debug_lines():
            if line.startswith(self.KEY_PRESSED):
                presses += 1
            elif presses >= count:
                found = self.SPEECH_OUTPUT.search(line)
                if found:
                    said.append(found.group(1))
        return " ".join(said)

    def orca_output(self):
        """Orca's own record of what it sent, for a failure's report."""
        try:
            with open(self.orca_log, errors="replace") as f:
                return [line.strip() for line in f if "SPEECH OUTPUT" in line]
        except FileNotFoundError:
            return []

    def stop(self):
        from session import stop
        stop(self.procs)
        self.procs = []
        self._stop_log_terminal()


class Listener:
    """Presses keys and checks what was said about them."""

    def __init__(self, session, voices):
        self.session = session
        self.speech = voices.speech
        self.voices = voices
        self.transcript = []  # (check, what was said for it), in order
        self.presses = 0  # the key presses Orca has handled, as of the last key sent

    def press(self, *keys, mark=True):
        """Presses keys; what is said from then on is theirs, or with mark
        False, it is added to what was said since the last mark."""
        self._keys(sum(len(key.split("+")) for key in keys), "key", "--clearmodifiers", *keys, mark=mark)

    def type(self, text):
        self._keys(len(text), "type", "--delay", "40", text)

    def _keys(self, count, *xdotool, mark=True):
        """Sends count keys, then waits until Orca has handled each one's
        press: a key Orca learns of late (Qt holds a key for it only so
        long) would cut off what it says about the window's answer to the
        next one."""
        since = self.voices.key_presses()
        if mark:
            self.speech.mark()
        self.session.xdotool(*xdotool)
        if not self.voices.wait_keys_handled(since, count):
            check("Orca handles the keys " + " ".join(xdotool[1:]), False,
                  "Orca handled %d of %d" % (self.voices.key_presses() - since, count))
        self.presses = since + count

    def heard_once_after(self, what, presses, pattern):
        """Checks that Orca said pattern once about what the keys up to
        the presses-th did (a count from self.presses, taken before the
        next key, which must have been pressed since)."""
        said = self.voices.orca_said_after_press(presses)
        self.transcript.append((what, said))
        self.heard_times(what, said, pattern, 1)

    def hears(self, what, *patterns):
        """Checks that the speech since the last key holds the patterns in
        order; returns what was said."""
        said = self.speech.wait(*patterns)
        check(what, said is not None, "expected %s, heard %r" % (" ... ".join(patterns), self.speech.said()))
        self.transcript.append((what, said if said is not None else self.speech.said()))
        return said or ""

    def not_heard(self, what, said, pattern):
        check(what, not re.search(pattern, said), "heard %r in %r" % (pattern, said))

    def heard_times(self, what, said, pattern, times):
        found = len(re.findall(pattern, said))
        check(what, found == times, "heard %r %d times, not %d, in %r" % (pattern, found, times, said))


def listen(listener, session):
    hears, press, not_heard = listener.hears, listener.press, listener.not_heard

    # The start: the window, then the focused microstepping selector with its value.
    listener.speech.mark()
    session.start_program()
    window = session.wait_window("Talvero")
    session.xdotool("windowfocus", "--sync", window)
    hears("the start names the window and the focused microstepping selector with its value",
          "Talvero", "Microstepping", r"8x", "Faktoren")
    # Orca's "read the title" (Insert+KP_Enter) in the main window.
    press("Insert+KP_Enter")
    hears("Orca reads the window's title", "Talvero")

    # Tab into each field: its name, as the label beside it says, then its
    # whole value (before its description, which may quote the value too).
    press("Tab")
    hears("Tab: the motor steps field by its label", "Motor Steps pro Umdrehung")
    hears("Tab: the motor steps field's whole value, 200", "Motor Steps pro Umdrehung", alone("200"), "Vollschritte")
    press("Tab")
    said = hears("Tab: the belt drive, in the group Antriebsart", "Antriebsart", "Zahnriemen",
                 "Riemenprofil und Zähnezahl")
    not_heard("the radio buttons are not in the group Achsendaten", said, "Achsendaten")
    press("Tab")
    hears("Tab: the pitch field by its label", "Steigung", "TR8x8")
    hears("Tab: the pitch field's whole value, 1.25", "Steigung", alone(english("1", "25")), "Weg in mm")
    press("Tab")
    said = hears("Tab: the thread selector by its name", "Gewinde", "setzt die Steigung")
    thread = r"M8\b.{0,40}?1\s*\.\s*25"  # "M8 (1.25)", its brackets said in words
    before_name, _, after_name = said.partition("Gewinde")
    check("Tab into the thread selector: its highlighted value is told once before its name",
          len(re.findall(thread, before_name)) <= 1, "heard %r" % said)
    listener.heard_times("Tab into the thread selector: its value once with its name", after_name.split("setzt")[0],
                         thread, 1)
    press("Tab")
    hears("Tab: the belt profile selector by its label", r"\bArt\b", "pro Zahn")
    press("Tab")
    said = hears("Tab: the teeth field by both its labels", "Zähne am Pully", "üblich sind")
    not_heard("the teeth field is not just 'Pully'", said.split("Zähne am Pully")[0], r"\bPully\b")
    hears("Tab: the teeth field's whole value, 16", "Zähne am Pully", alone("16"), "Zähne des Pulleys")
    press("Tab")
    hears("Tab: the GRBL box by its frame's caption", "GRBL-Parameter")
    press("Tab")
    hears("Tab: the EstlCAM box by its frame's caption", "EstlCAM Parameter")
    press("Tab")
    hears("Tab: Rechnen", "Rechnen", "aus den Achsendaten")

    # Rechnen: what the boxes now hold is announced, in German number forms.
    clearings = listener.voices.cache_clearings()
    press("Return")
    said = hears("Rechnen announces the results in German number forms", "GRBL-Parameter", german("33", "333"),
                 "EstlCAM Parameter", german("1600", "000"), german("48", "000"))
    for wrong in (r"33\.?333", r"1600\.?000", r"48\.?000\b"):
        not_heard("the announcement has no number a German voice reads a thousand times too large", said, wrong)

    # Tab into a result box after Rechnen: its lines, first line first, as a
    # German voice reads them right; Down then reads the second line. Orca
    # has forgotten the boxes' descriptions from before Rechnen first.
    check("Orca clears what it kept of the boxes from before Rechnen",
          listener.voices.wait_cache_cleared(clearings))
    press("shift+Tab")
    said = hears("Shift+Tab into the EstlCAM box reads its first line in German number form", "EstlCAM Parameter",
                 r"Steps\b.*?Umdrehung", german("1600", "000"))
    not_heard("Shift+Tab into the EstlCAM box: no decimal point between digits", said, POINT_BETWEEN_DIGITS)
    into_estlcam = listener.presses
    press("Down")
    said = hears("Down in the EstlCAM box reads its second line: the caret started on the first",
                 r"mm\b.*?Umdrehung", german("48", "000"))
    not_heard("Down in the EstlCAM box: no decimal point between digits", said, POINT_BETWEEN_DIGITS)
    listener.heard_once_after("Shift+Tab into the EstlCAM box: its first value heard once", into_estlcam,
                              german("1600", "000"))
    press("shift+Tab")
    said = hears("Shift+Tab into the GRBL box reads its line in German number form", "GRBL-Parameter",
                 german("33", "333"))
    not_heard("Shift+Tab into the GRBL box: no decimal point between digits", said, POINT_BETWEEN_DIGITS)
    into_grbl = listener.presses

    # The error box: a decimal comma in the pitch, then Rechnen.
    for name in ("Zähne am Pully", r"\bArt\b", "Gewinde", "Steigung"):
        press("shift+Tab")
        hears("Shift+Tab back to " + name, name)
        if name == "Zähne am Pully":
            listener.heard_once_after("Shift+Tab into the GRBL box: its value heard once", into_grbl,
                                      german("33", "333"))
    listener.type("1,25")
    for _ in range(6):
        press("Tab")
    hears("Tab to Rechnen", "Rechnen")
    press("Return")
    hears("the error box is read as it opens: its caption, its message and OK", "Talvero",
          r"1\s*,\s*25.*ist kein gültiger Gleitkommawert", "OK")
    press("Return")
    hears("OK closes the box and the focus is back on Rechnen", "Rechnen")

    # The microstepping selector: Down steps to the next entry, told once;
    # opening the list names the list, not the window again, nor does
    # closing it.
    for _ in range(3):
        press("Tab")
    # Its description read to the end first: a busy Orca (48) may pass over
    # a change that comes while it is still reading.
    hears("Tab to the microstepping selector", "Microstepping", "Faktoren.*256")
    # What Down makes the window tell comes before what the next Down makes
    # it tell: the 16x Orca says before it says 32x is all the first said,
    # as Orca's own record has it (a piece still on its way to the voice
    # when the next key cuts it off would be missing from what the voice
    # got). Each release reads the new entry from the selector's own change
    # of text: the selector is what has the focus (Orca 48 drops a change
    # that comes from an unfocused part of it).
    press("Down")
    down = listener.presses
    hears("Down in the microstepping selector: the next entry", alone("16x"))
    press("Down", mark=False)
    hears("Down again: the entry after it", alone("16x"), alone("32x"))
    said = listener.voices.orca_said_since_press(down)
    second = re.search(alone("32x"), said)
    first_down = said[:second.start()] if second else said
    listener.transcript.append(("Orca said for Down, up to the next entry", first_down))
    listener.heard_times("Down in the microstepping selector tells the next entry once", first_down,
                         alone("16x"), 1)
    not_heard("Down in the microstepping selector tells no stale part of the text (the x the caret passed)",
              first_down, r"(?<!\w)x\b")
    press("alt+Down")
    hears("Alt+Down opens the list on the entry", alone("32x"))
    press("Escape", mark=False)
    said = hears("Esc closes the list, back on the selector", "Microstepping", alone("32x"))
    not_heard("opening and closing the list does not name the window again", said, "Talvero")
    not_heard("closing the list does not name the frame around the selector again", said, "Achsendaten")

    # A result too large for the fixed form: the line as shown ("4E010"),
    # then the description with the power of ten in words. ShapeOko Z
    # keeps the pitch, here 1e-8.
    for _ in range(3):
        press("Tab")
    hears("Tab to the pitch field", "Steigung")
    listener.type("1e-8")
    for _ in range(8):
        press("Tab")
    hears("Tab to ShapeOko Z", "ShapeOko Z", "die Steigung bleibt")
    clearings = listener.voices.cache_clearings()
    press("Return")
    hears("ShapeOko Z announces the power of ten in words", "GRBL-Parameter", r"4 mal 10 hoch 10\b")
    check("Orca clears what it kept of the boxes from before ShapeOko Z",
          listener.voices.wait_cache_cleared(clearings))
    # Each step heard to its end: a key that cuts off speech still on its
    # way can make the dispatcher drop some of what is said after it.
    for what, heard in ((r"ShapeOko X\b", "und rechnet"), ("Rechnen", "aus den Achsendaten"),
                        ("EstlCAM Parameter", german("400", "000"))):
        press("shift+Tab")
        hears("Shift+Tab back to " + what, what, heard)
    press("shift+Tab")
    hears("Shift+Tab into the GRBL box: the power of ten in words after the line", "GRBL-Parameter",
          r"4\s*E\s*0?10", r"4 mal 10 hoch 10\b")

    session.close_window(window)
    check("the program ends when its window is closed", session.app.wait(timeout=30) == 0)


def listen_in_english(listener, session):
    """An English desktop: the results are told with the decimal point,
    the line a screen reader reads in a result box too."""
    hears, press, not_heard = listener.hears, listener.press, listener.not_heard
    listener.speech.mark()
    session.start_program()
    window = session.wait_window("Talvero")
    session.xdotool("windowfocus", "--sync", window)
    hears("the English start names the window and the microstepping selector", "Talvero", "Microstepping")
    press("shift+Tab")
    press("shift+Tab")
    hears("Shift+Tab twice: ShapeOko X/Y", r"ShapeOko X\b")  # an English voice says the slash
    clearings = listener.voices.cache_clearings()
    press("Return")
    said = hears("ShapeOko X/Y announces the results with the decimal point", r"GRBL\b", english("33", "333"),
                 "EstlCAM Parameter", english("1600", "000"), english("48", "000"))
    not_heard("the English announcement has no decimal comma", said, COMMA_BETWEEN_DIGITS)
    check("Orca clears what it kept of the boxes from before the preset",
          listener.voices.wait_cache_cleared(clearings))
    press("shift+Tab")
    hears("Shift+Tab: Rechnen", "Rechnen")
    press("shift+Tab")
    said = hears("Shift+Tab into the EstlCAM box reads its first line with the decimal point", "EstlCAM Parameter",
                 r"Steps\b.*?Umdrehung", english("1600", "000"))
    not_heard("the English EstlCAM box has no decimal comma", said, COMMA_BETWEEN_DIGITS)
    into_estlcam = listener.presses
    press("Down")
    said = hears("Down in the EstlCAM box reads its second line with the decimal point", r"mm\b.*?Umdrehung",
                 english("48", "000"))
    not_heard("the English second line has no decimal comma", said, COMMA_BETWEEN_DIGITS)
    listener.heard_once_after("Shift+Tab into the English EstlCAM box: its first value heard once", into_estlcam,
                              english("1600", "000"))
    session.close_window(window)
    check("the English run ends when its window is closed", session.app.wait(timeout=30) == 0)


def main(program):
    missing = missing_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return SKIPPED
    prefix = namespace_prefix()
    if prefix is None:
        if other_orcas():
            print("skipped: another Orca of this user runs, and no PID namespace can be made to start one beside it")
            return SKIPPED
        prefix = []
    from session import Session
    with Session(program, window_manager=True) as session:
        # A German desktop, then an English one: the program reads the
        # language the desktop speaks from LANGUAGE, as Orca does.
        for language, run in (("de", listen), ("en", listen_in_english)):
            session.env["LANGUAGE"] = language
            scratch = tempfile.mkdtemp(prefix="talvero-orca-")
            voices = Voices(session, scratch, prefix, language)
            listener = None
            try:
                voices.start()
                listener = Listener(session, voices)
                run(listener, session)
            finally:
                # What was heard for each check, for the record.
                if listener:
                    print("Heard (%s):" % language)
                    for what, said in listener.transcript:
                        print("  %s:\n    %r" % (what, said))
                if exit_status_pending():
                    print("Orca said (%s):\n  " % language + "\n  ".join(voices.orca_output()[-80:]))
                    print("Talvero wrote:\n  " + "\n  ".join(session.program_messages().splitlines()[-20:]))
                voices.stop()
                shutil.rmtree(scratch, ignore_errors=True)
            if exit_status_pending():
                break
    return exit_status()


def exit_status_pending():
    """Whether a check failed so far."""
    from checks import failures
    return bool(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
