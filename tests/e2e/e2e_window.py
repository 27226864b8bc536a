#!/usr/bin/python3
"""End-to-end check of the real Talvero window.

Starts bin/Talvero on a private X server, drives it with the keyboard and
the mouse through that server (xdotool), as a user would, and reads what
the window shows through the desktop accessibility interface (AT-SPI):
the start-up state, a calculation, a preset and an error box; then, in a
second run, the keyboard focus, the radio tab stop, the mouse wheel,
typing with a drop-down list open and what the lists report as selected.
A window manager runs, as on a desktop; a third run has none, as in a
kiosk session: there the window takes the keyboard at start and again
after an error box.

Usage: e2e_window.py PATH/TO/Talvero
(e2e_window.py --without-window-manager PATH/TO/Talvero: the third run alone)
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check_equal, exit_status  # noqa: E402
from session import X11, Session  # noqa: E402

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402


def wait_for(condition, what, timeout=10.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise TimeoutError(what)


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role, name=None):
    for node in descendants(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    raise LookupError(f"no {role} {name!r}")


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def has_state(node, state):
    return node.getState().contains(state)


def click(session, node):
    """Clicks the middle of node through the X server."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    session.xdotool("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2))
    session.xdotool("click", "1")


def labelled(root, label):
    """The control that the label with this caption names (its buddy)."""
    for node in descendants(root):
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                if any(relation.getTarget(i).name == label for i in range(relation.getNTargets())):
                    return node
    raise LookupError(f"nothing labelled {label!r}")


def spoken_name(node):
    """The name a screen reader gives the control, as Orca finds it: the
    labels of its first labelled-by relation that are not its own frames,
    else its own name."""
    for relation in node.getRelationSet():
        if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
            continue
        ancestors = []
        parent = node.parent
        while parent is not None:
            ancestors.append(parent)
            parent = parent.parent
        labels = [relation.getTarget(i) for i in range(relation.getNTargets())]
        names = [label.name for label in labels if label not in ancestors]
        if names:
            return " ".join(names)
        break
    return node.name


def focused_objects(app):
    """Every object of the application that reports the keyboard focus, by
    role and name (a push button is "button", as AT-SPI names it since
    Debian 13; Debian 12's says "push button")."""
    return [f"{n.getRoleName().replace('push button', 'button')} {n.name!r}" for n in descendants(app)
            if has_state(n, pyatspi.STATE_FOCUSED)]


def error_boxes(app):
    """The application's error boxes on the screen."""
    return [n for n in app if n is not None and n.getRole() == pyatspi.ROLE_ALERT
            and has_state(n, pyatspi.STATE_SHOWING)]


def selector_with_entry(root, entry):
    """The selector whose list holds this entry (whatever it is named)."""
    for node in descendants(root):
        if node.getRole() == pyatspi.ROLE_COMBO_BOX and any(
                item.getRole() == pyatspi.ROLE_LIST_ITEM and item.name == entry for item in descendants(node)):
            return node
    raise LookupError(f"no selector with entry {entry!r}")


def selector_text(selector):
    return text_of(next(n for n in descendants(selector) if n.getRole() == pyatspi.ROLE_TEXT))


def focused_on(node):
    return has_state(node, pyatspi.STATE_FOCUSED) or any(
        has_state(n, pyatspi.STATE_FOCUSED) for n in descendants(node) if n.getRole() == pyatspi.ROLE_TEXT)


def settles(what, read, expected, timeout=5.0):
    """Checks that read() reaches expected (input takes a moment to arrive)."""
    try:
        wait_for(lambda: read() == expected, what, timeout)
    except TimeoutError:
        pass
    check_equal(what, read(), expected)


def stays(what, read, expected, settle=0.5):
    """Checks that read() is still expected once the input had time to act."""
    time.sleep(settle)
    check_equal(what, read(), expected)


def wheel_over(session, node, notches):
    """Turns the mouse wheel over the middle of node (negative: up)."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    session.xdotool("mousemove", "--sync", str(box.x + box.width // 3), str(box.y + box.height // 2))
    for _ in range(abs(notches)):
        session.xdotool("click", "5" if notches > 0 else "4")


def find_window(session):
    app = wait_for(lambda: application("Talvero"), "Talvero on the accessibility bus")
    window = wait_for(lambda: next((w for w in app if w is not None and w.name == "Talvero"), None),
                      "the window")
    return app, window


def open_window(session):
    """Starts the program, focuses its window and finds it on the
    accessibility bus: (X window id, application, window)."""
    session.start_program()
    window_id = session.wait_window("Talvero")
    session.xdotool("windowfocus", "--sync", window_id)
    return (window_id, *find_window(session))


class TextInsertions:
    """The texts the window tells as inserted, each with the object it tells
    it of, from the moment it is made on: a screen reader's view of a
    change of text. Taken from the bus when read."""

    def __init__(self):
        self.told = []
        pyatspi.Registry.registerEventListener(self._heard, "object:text-changed:insert")

    def _heard(self, event):
        self.told.append((event.source, event.any_data))

    def since(self, count, source):
        """What was told of source after the first count insertions. The
        question to the window goes after everything it told before it
        answered, so each change it made before is in by then."""
        source.queryText().characterCount
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        return [text for at, text in self.told[count:] if at == source]

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._heard, "object:text-changed:insert")


def check_stepping_tells_the_selector(session, micro, insertions):
    """Up, Down and the wheel tell the new entry once, as the focused
    selector's own inserted text: a screen reader that follows the focused
    object alone (Orca 48) passes over a change told of the text part."""
    for what, step, told in (("Down", lambda: session.xdotool("key", "--clearmodifiers", "Down"), "32x"),
                             ("Up", lambda: session.xdotool("key", "--clearmodifiers", "Up"), "16x"),
                             ("the wheel", lambda: wheel_over(session, micro, 1), "32x"),
                             ("the wheel up", lambda: wheel_over(session, micro, -1), "16x")):
        count = len(insertions.told)
        step()
        settles(what + " steps the microstepping selector", lambda: selector_text(micro), told)
        check_equal(what + " tells the new entry once, as the selector's", insertions.since(count, micro), [told])


def check_keyboard_focus_and_selectors(session):
    """The focus, the radio tab stop, the wheel and the open list, through
    the real X input path, in a fresh window."""
    insertions = TextInsertions()
    window_id, app, window = open_window(session)
    micro = selector_with_entry(window, "32x")
    thread = selector_with_entry(window, "TR12x3")
    steps = find(window, pyatspi.ROLE_TEXT, "Motor Steps pro Umdrehung")
    pitch = find(window, pyatspi.ROLE_TEXT, "Steigung")
    screw = find(window, pyatspi.ROLE_RADIO_BUTTON, "Gewinde")
    belt = find(window, pyatspi.ROLE_RADIO_BUTTON, "Zahnriemen")

    def key(*keys):
        session.xdotool("key", "--clearmodifiers", *keys)

    # The start focus highlights the selector's text: typing replaces it.
    wait_for(lambda: focused_on(micro), "focus on the microstepping selector")
    session.xdotool("type", "--delay", "30", "16")
    settles("typing at start replaces the text", lambda: selector_text(micro), "16x")
    check_stepping_tells_the_selector(session, micro, insertions)
    insertions.close()

    # Arrows over the unchecked radio button leave the checked one the tab stop.
    key("Tab", "Tab")
    settles("Tab reaches the checked radio", lambda: focused_on(belt), True)
    key("Up")
    settles("Up reaches the unchecked radio", lambda: focused_on(screw), True)
    key("Up", "Up")
    settles("arrows back to the motor steps", lambda: focused_on(steps), True)
    key("Tab")
    settles("Tab after the arrows reaches the checked radio", lambda: focused_on(belt), True)
    key("Up", "Up", "Tab")
    settles("Tab from the frame reaches the checked radio", lambda: focused_on(belt), True)
    key("Up", "shift+Tab")
    settles("Shift+Tab from the unchecked radio skips the frame", lambda: focused_on(steps), True)
    check_equal("moving the focus checked nothing", has_state(belt, pyatspi.STATE_CHECKED), True)

    # The wheel over a selector without the focus changes nothing.
    wheel_over(session, thread, 1)
    stays("wheel without focus keeps the thread", lambda: selector_text(thread), "M8 (1.25)")
    check_equal("wheel without focus keeps the pitch", text_of(pitch), "1.25")
    check_equal("wheel without focus takes no focus", focused_on(steps), True)

    # Typing with the list open goes into the text, with completion and the handler.
    key("Tab", "Tab", "Tab")
    settles("Tab to the thread selector", lambda: focused_on(thread), True)
    key("F4")
    wait_for(lambda: any(has_state(n, pyatspi.STATE_SHOWING) for n in descendants(thread)
                         if n.getRole() == pyatspi.ROLE_LIST), "the thread list open")
    session.xdotool("type", "--delay", "30", "T")
    settles("typing with the list open completes", lambda: selector_text(thread), "TR10x2")
    settles("typing with the list open runs the thread handler", lambda: text_of(pitch), "2")
    key("Escape")
    stays("closing the list keeps the typed entry", lambda: selector_text(thread), "TR10x2")

    # A focused selector steps with the wheel: a pick like any other.
    settles("the thread selector keeps the focus", lambda: focused_on(thread), True)
    wheel_over(session, thread, 1)
    settles("wheel on the focused selector steps", lambda: selector_text(thread), "TR12x3")
    settles("wheel pick runs the thread handler", lambda: text_of(pitch), "3")

    check_list_selection(session, app, window, micro, thread)

    session.close_window(window_id)
    check_equal("the second run ends when closed", session.app.wait(timeout=10), 0)


def list_items(selector, state):
    """The entries of the selector's list in this state."""
    return [n.name for n in descendants(selector) if n.getRole() == pyatspi.ROLE_LIST_ITEM and has_state(n, state)]


def check_list_selection(session, app, window, micro, thread):
    """The list selects the selector's entry, or none for a text that names
    none, however it opened or closed; a closed list holds no focus."""
    def key(*keys):
        session.xdotool("key", "--clearmodifiers", *keys)

    def others_focused():
        return [n.name or n.getRoleName() for n in descendants(window) if has_state(n, pyatspi.STATE_FOCUSED)
                and n not in (micro, thread) and not (n.getRole() == pyatspi.ROLE_TEXT and n.parent in (micro, thread))]

    click(session, micro)
    settles("the microstepping selector focused by a click", lambda: focused_on(micro), True)
    check_equal("the list selects the entry before it opens", list_items(micro, pyatspi.STATE_SELECTED), [selector_text(micro)])
    shown = selector_text(micro)
    key("alt+Down")
    wait_for(lambda: any(has_state(n, pyatspi.STATE_SHOWING) for n in descendants(micro)
                         if n.getRole() == pyatspi.ROLE_LIST), "the microstepping list open")
    key("Down")
    settles("Down moves in the open list", lambda: len(list_items(micro, pyatspi.STATE_SELECTED)) == 1 and
            list_items(micro, pyatspi.STATE_SELECTED) != [shown], True)
    check_equal("in the open list only its entry is focused", focused_objects(app),
                ["list item " + repr(list_items(micro, pyatspi.STATE_SELECTED)[0])])
    key("Escape")
    stays("Esc keeps the text", lambda: selector_text(micro), shown)
    check_equal("Esc: the list selects the shown entry", list_items(micro, pyatspi.STATE_SELECTED), [shown])
    check_equal("Esc: no hidden entry focused", list_items(micro, pyatspi.STATE_FOCUSED), [])
    check_equal("Esc: the focus is the selector's alone", others_focused(), [])

    key("ctrl+a")
    session.xdotool("type", "--delay", "30", "q")
    settles("a text that names no entry", lambda: selector_text(micro), "q")
    check_equal("no entry: the list selects none", list_items(micro, pyatspi.STATE_SELECTED), [])
    key("Tab")
    settles("Tab from the selector", lambda: focused_on(micro), False)
    check_equal("Tab: the list selects none", list_items(micro, pyatspi.STATE_SELECTED), [])
    check_equal("Tab: no hidden entry focused", list_items(micro, pyatspi.STATE_FOCUSED), [])

    click(session, thread)
    settles("the thread selector focused by a click", lambda: focused_on(thread), True)
    key("ctrl+a")
    session.xdotool("type", "--delay", "30", "q")
    settles("a thread that names no entry", lambda: selector_text(thread), "q")
    key("F4")
    wait_for(lambda: any(has_state(n, pyatspi.STATE_SHOWING) for n in descendants(thread)
                         if n.getRole() == pyatspi.ROLE_LIST), "the thread list open")
    stays("opened on no entry: none selected", lambda: list_items(thread, pyatspi.STATE_SELECTED), [])
    check_equal("opened on no entry: none highlighted", list_items(thread, pyatspi.STATE_FOCUSED), [])
    key("Escape")
    stays("closed on no entry: none selected", lambda: list_items(thread, pyatspi.STATE_SELECTED), [])
    check_equal("closed on no entry: none focused", list_items(thread, pyatspi.STATE_FOCUSED), [])


def check_without_window_manager(session):
    """A bare X server, as in a kiosk session: nothing activates the window,
    and Qt's own options on the command line change nothing."""
    with X11(session.env["DISPLAY"]) as x:
        x.watch_top_level_maps()
        session.start_program("-qwindowtitle", "Foo", "-style", "windows")
        window_id = x.wait_top_level_map()
    app, window = find_window(session)
    check_equal("-qwindowtitle is no option of ours", session.xdotool("getwindowname", str(window_id)), "Talvero")
    micro = selector_with_entry(window, "32x")
    # The window took the keyboard as it opened: keys reach it with the
    # pointer beside it, not only over it.
    box = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    width, height = (int(v) for v in session.size.split("x")[:2])
    outside = (width - 5, height - 5)
    check_equal("the pointer rests outside the window", box.x + box.width < outside[0] or
                box.y + box.height < outside[1], True)
    session.xdotool("mousemove", "--sync", str(outside[0]), str(outside[1]))
    session.xdotool("type", "--delay", "30", "16")
    settles("without a window manager typing at start, the pointer elsewhere, replaces the text",
            lambda: selector_text(micro), "16x")
    # An error box, closed by Return: the window takes the keyboard back
    # (nothing else would give it back without a window manager), with the
    # focus on Rechnen, where it was: Tab and Return then run ShapeOko X/Y.
    session.xdotool("key", "Tab")
    session.xdotool("type", "x")  # motor steps "x": Rechnen fails
    for _ in range(8):
        session.xdotool("key", "Tab")
    session.xdotool("key", "Return")
    wait_for(lambda: error_boxes(app), "the error box opens")
    session.xdotool("key", "Return")
    wait_for(lambda: not error_boxes(app), "the error box closes")
    session.xdotool("key", "Tab")
    session.xdotool("key", "Return")
    grbl = next(n for n in descendants(window) if n.getRole() == pyatspi.ROLE_TEXT and n.name == "GRBL-Parameter")
    settles("without a window manager the keys reach the window after the error box",
            lambda: text_of(grbl).replace(",", "."), "33.333 step/mm\n")
    session.close_window(window_id)
    check_equal("the bare run ends when closed", session.app.wait(timeout=10), 0)


# What a screen reader is told: role, name and, for the selectors, the
# text of their text part as the value.
NAMES_ROLES_VALUES = [
    (pyatspi.ROLE_COMBO_BOX, "Microstepping", "8x"),
    (pyatspi.ROLE_COMBO_BOX, "Gewinde", "M8 (1.25)"),
    (pyatspi.ROLE_COMBO_BOX, "Art", "HTD-3M"),
    (pyatspi.ROLE_PANEL, "Achsendaten", None),
    (pyatspi.ROLE_PANEL, "Antriebsart", None),
    (pyatspi.ROLE_PANEL, "GRBL-Parameter", None),
    (pyatspi.ROLE_PANEL, "EstlCAM Parameter", None),
    (pyatspi.ROLE_RADIO_BUTTON, "Gewinde", None),
    (pyatspi.ROLE_TEXT, "Steigung", "1.25"),
]


# What a screen reader calls each input: its label, or for the teeth field
# between "Pully" and "Zähne" its name for both.
SPOKEN_NAMES = [
    (pyatspi.ROLE_TEXT, "Motor Steps pro Umdrehung"),
    (pyatspi.ROLE_COMBO_BOX, "Microstepping"),
    (pyatspi.ROLE_TEXT, "Steigung"),
    (pyatspi.ROLE_COMBO_BOX, "Gewinde"),
    (pyatspi.ROLE_COMBO_BOX, "Art"),
    (pyatspi.ROLE_TEXT, "Zähne am Pully"),
    (pyatspi.ROLE_TEXT, "GRBL-Parameter"),
    (pyatspi.ROLE_TEXT, "EstlCAM Parameter"),
]


def check_what_a_screen_reader_finds(app, window):
    """The names spoken for the inputs, the group of the radio buttons, the
    window as the application's frame."""
    for role, name in SPOKEN_NAMES:
        try:
            check_equal(f"{name!r} is spoken as {name!r}", spoken_name(find(window, role, name)), name)
        except LookupError:
            check_equal(f"a {role} named {name!r}", None, name)
    for radio in ("Gewinde", "Zahnriemen"):
        node = find(window, pyatspi.ROLE_RADIO_BUTTON, radio)
        check_equal(f"radio button {radio!r} in the frame drawn around it", (node.parent.getRoleName(), node.parent.name),
                    ("panel", "Antriebsart"))
        labels = [r.getTarget(0).name for r in node.getRelationSet()
                  if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
        check_equal(f"radio button {radio!r} labelled by its group", labels[:1], ["Antriebsart"])
    check_equal("the window is the application's frame, titled", (window.getRole(), window.name),
                (pyatspi.ROLE_FRAME, "Talvero"))


def check_names_roles_values(window):
    for role, name, value in NAMES_ROLES_VALUES:
        try:
            node = find(window, role, name)
        except LookupError:
            check_equal(f"{role} named {name!r}", None, name)
            continue
        check_equal(f"{role} named {name!r}", node.name, name)
        if value is not None:
            try:
                value_read = text_of(node)  # the selector's own, not only its text part's
            except NotImplementedError:
                value_read = None
            check_equal(f"{role} {name!r} value", value_read, value)
    check_equal("frames by their own caption", sorted(n.name for n in descendants(window) if n.getRole() == pyatspi.ROLE_PANEL),
          sorted(name for role, name, _ in NAMES_ROLES_VALUES if role == pyatspi.ROLE_PANEL))


def check_long_error_box(session, app, window):
    """A message of 99,000 characters: the box fits the screen, frame
    included, with OK in sight, and says the whole text."""
    steps = find(window, pyatspi.ROLE_TEXT, "Motor Steps pro Umdrehung")
    long_text = "ab " * 33000
    steps.queryEditableText().setTextContents(long_text)
    wait_for(lambda: steps.queryText().characterCount == len(long_text), "the long motor steps")
    click(session, find(window, pyatspi.ROLE_PUSH_BUTTON, "Rechnen"))
    box = wait_for(lambda: next((w for w in app if w is not None and w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)), None),
                   "the long error box")
    width, height = (int(v) for v in session.size.split("x")[:2])
    wait_for(lambda: box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width > 0, "the box laid out")
    time.sleep(0.3)  # the window manager places the box
    extents = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check_equal("long error box inside the screen", extents.x >= 0 and extents.y >= 0 and
          extents.x + extents.width <= width and extents.y + extents.height <= height, True)
    ok = find(box, pyatspi.ROLE_PUSH_BUTTON, "OK")
    okbox = ok.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check_equal("OK of the long error box in sight", okbox.y + okbox.height <= height and okbox.x + okbox.width <= width, True)
    labels = [n.name for n in descendants(box) if n.getRole() == pyatspi.ROLE_LABEL]
    check_equal("long error box says the whole text", f"'{long_text}' ist kein gültiger Integerwert." in labels, True)
    session.xdotool("key", "--clearmodifiers", "Return")
    wait_for(lambda: not any(w is not None and w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) for w in app),
             "the long error box to close")


def main(program):
    with Session(program, window_manager=True) as session:
        window_id, app, window = open_window(session)

        # Start-up state.
        steps = find(window, pyatspi.ROLE_TEXT, "Motor Steps pro Umdrehung")
        pitch = find(window, pyatspi.ROLE_TEXT, "Steigung")
        teeth = find(window, pyatspi.ROLE_TEXT, "Zähne am Pully")
        micro = find(window, pyatspi.ROLE_COMBO_BOX, "Microstepping")
        grbl = find(window, pyatspi.ROLE_TEXT, "GRBL-Parameter")
        estlcam = find(window, pyatspi.ROLE_TEXT, "EstlCAM Parameter")
        check_equal("motor steps", text_of(steps), "200")
        check_equal("pitch", text_of(pitch), "1.25")
        check_equal("teeth", text_of(teeth), "16")
        check_names_roles_values(window)
        check_equal("belt drive checked", has_state(find(window, pyatspi.ROLE_RADIO_BUTTON, "Zahnriemen"), pyatspi.STATE_CHECKED), True)
        check_equal("lead screw unchecked", has_state(find(window, pyatspi.ROLE_RADIO_BUTTON, "Gewinde"), pyatspi.STATE_CHECKED), False)
        check_equal("GRBL box empty", text_of(grbl), "")
        check_equal("EstlCAM box empty", text_of(estlcam), "")
        focused = wait_for(lambda: any(has_state(n, pyatspi.STATE_FOCUSED) for n in descendants(micro)) or
                           has_state(micro, pyatspi.STATE_FOCUSED), "focus on the microstepping selector")
        check_equal("focus on microstepping selector", bool(focused), True)
        check_what_a_screen_reader_finds(app, window)
        check_equal("at start only the microstepping selector is focused", focused_objects(app),
                    ["combo box 'Microstepping'"])

        # A calculation from the keyboard: Tab to the motor steps, type 400, click "Rechnen".
        session.xdotool("key", "--clearmodifiers", "Tab")
        session.xdotool("type", "--delay", "20", "400")
        wait_for(lambda: text_of(steps) == "400", "typed motor steps")
        click(session, find(window, pyatspi.ROLE_PUSH_BUTTON, "Rechnen"))
        wait_for(lambda: text_of(grbl) != "", "GRBL result")
        check_equal("GRBL after Rechnen", text_of(grbl), "66.667 step/mm\n")
        check_equal("EstlCAM after Rechnen", text_of(estlcam), "Steps/Umdrehung: 3200.000\nmm/Umdrehung: 48.000\n")

        # A preset.
        click(session, find(window, pyatspi.ROLE_PUSH_BUTTON, "ShapeOko Z"))
        wait_for(lambda: text_of(grbl).startswith("320"), "Z preset result")
        check_equal("GRBL after ShapeOko Z", text_of(grbl), "320.000 step/mm\n")
        check_equal("lead screw after ShapeOko Z", has_state(find(window, pyatspi.ROLE_RADIO_BUTTON, "Gewinde"), pyatspi.STATE_CHECKED), True)
        check_equal("motor steps after ShapeOko Z", text_of(steps), "200")
        check_equal("microstepping after ShapeOko Z, by name", selector_text(micro), "2x")
        click(session, grbl)
        settles("in a result box only the box is focused", lambda: focused_objects(app), ["text 'GRBL-Parameter'"])

        # An error box: a decimal comma in the pitch.
        click(session, pitch)
        session.xdotool("key", "--clearmodifiers", "ctrl+a")
        session.xdotool("type", "--delay", "20", "1,25")
        wait_for(lambda: text_of(pitch) == "1,25", "typed pitch")
        click(session, find(window, pyatspi.ROLE_PUSH_BUTTON, "Rechnen"))
        box_id = session.wait_window("Talvero")  # the box carries the application title
        box = wait_for(lambda: next((w for w in app if w is not None and w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)),
                                    None), "the error box")
        check_equal("error box caption", box.name, "Talvero")
        check_equal("the error box is an alert", box.getRole(), pyatspi.ROLE_ALERT)
        check_equal("the error box is modal", has_state(box, pyatspi.STATE_MODAL), True)
        settles("in the error box only OK is focused", lambda: focused_objects(app), ["button 'OK'"])
        labels = [n.name for n in descendants(box) if n.getRole() == pyatspi.ROLE_LABEL]
        check_equal("error box text", "'1,25' ist kein gültiger Gleitkommawert." in labels, True)
        check_equal("error box buttons", [n.name for n in descendants(box) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON], ["OK"])
        check_equal("boxes kept", text_of(grbl), "320.000 step/mm\n")
        session.xdotool("key", "--clearmodifiers", "Return")
        wait_for(lambda: not any(w is not None and w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) for w in app),
                 "the error box to close")
        check_equal("window still open", session.app.poll(), None)
        del box_id
        check_long_error_box(session, app, window)

        # Closing the window ends the program.
        session.close_window(window_id)
        check_equal("program ends when closed", session.app.wait(timeout=10), 0)

        check_keyboard_focus_and_selectors(session)

    # pyatspi stays on the first session's bus: the bare run is a process of its own.
    bare = subprocess.run([sys.executable, os.path.abspath(__file__), "--without-window-manager", program])
    check_equal("the run without a window manager", bare.returncode, 0)
    return exit_status()


def main_without_window_manager(program):
    with Session(program) as session:
        check_without_window_manager(session)
    return exit_status()


if __name__ == "__main__":
    if sys.argv[1] == "--without-window-manager":
        sys.exit(main_without_window_manager(sys.argv[2]))
    sys.exit(main(sys.argv[1]))
