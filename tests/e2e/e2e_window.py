#!/usr/bin/python3
"""End-to-end check of the real Talvero window.

Starts bin/Talvero on a private X server, drives it with the keyboard and
the mouse through that server (xdotool), as a user would, and reads what
the window shows through the desktop accessibility interface (AT-SPI):
the start-up state, a calculation, a preset and an error box.

Usage: e2e_window.py PATH/TO/Talvero
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import Session  # noqa: E402

import pyatspi  # noqa: E402

failures = []


def check(what, actual, expected):
    if actual != expected:
        failures.append(f"{what}: expected {expected!r}, got {actual!r}")
        print(f"FAIL {what}: expected {expected!r}, got {actual!r}")
    else:
        print(f"ok   {what}")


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
        if node.getRoleName() == role and (name is None or node.name == name):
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


def main(program):
    with Session(program, window_manager=True) as session:
        session.start_program()
        window_id = session.wait_window("Talvero")
        session.xdotool("windowfocus", "--sync", window_id)
        app = wait_for(lambda: application("Talvero"), "Talvero on the accessibility bus")
        window = wait_for(lambda: next((w for w in app if w is not None and w.name == "Talvero"), None),
                          "the window")

        # Start-up state.
        steps = find(window, "text", "Motor Steps pro Umdrehung")
        pitch = find(window, "text", "Steigung")
        teeth = find(window, "text", "Zähne am Pully")
        micro = labelled(window, "Microstepping")
        grbl = find(window, "text", "GRBL-Parameter")
        estlcam = find(window, "text", "EstlCAM Parameter")
        check("motor steps", text_of(steps), "200")
        check("pitch", text_of(pitch), "1.25")
        check("teeth", text_of(teeth), "16")
        check("microstepping", micro.name, "8x")
        check("belt profile", labelled(window, "Art").name, "HTD-3M")
        check("belt drive checked", has_state(find(window, "radio button", "Zahnriemen"), pyatspi.STATE_CHECKED), True)
        check("lead screw unchecked", has_state(find(window, "radio button", "Gewinde"), pyatspi.STATE_CHECKED), False)
        check("GRBL box empty", text_of(grbl), "")
        check("EstlCAM box empty", text_of(estlcam), "")
        focused = wait_for(lambda: any(has_state(n, pyatspi.STATE_FOCUSED) for n in descendants(micro)) or
                           has_state(micro, pyatspi.STATE_FOCUSED), "focus on the microstepping selector")
        check("focus on microstepping selector", bool(focused), True)

        # A calculation from the keyboard: Tab to the motor steps, type 400, click "Rechnen".
        session.xdotool("key", "--clearmodifiers", "Tab")
        session.xdotool("type", "--delay", "20", "400")
        wait_for(lambda: text_of(steps) == "400", "typed motor steps")
        click(session, find(window, "push button", "Rechnen"))
        wait_for(lambda: text_of(grbl) != "", "GRBL result")
        check("GRBL after Rechnen", text_of(grbl), "66.667 step/mm\n")
        check("EstlCAM after Rechnen", text_of(estlcam), "Steps/Umdrehung: 3200.000\nmm/Umdrehung: 48.000\n")

        # A preset.
        click(session, find(window, "push button", "ShapeOko Z"))
        wait_for(lambda: text_of(grbl).startswith("320"), "Z preset result")
        check("GRBL after ShapeOko Z", text_of(grbl), "320.000 step/mm\n")
        check("lead screw after ShapeOko Z", has_state(find(window, "radio button", "Gewinde"), pyatspi.STATE_CHECKED), True)
        check("motor steps after ShapeOko Z", text_of(steps), "200")

        # An error box: a decimal comma in the pitch.
        click(session, pitch)
        session.xdotool("key", "--clearmodifiers", "ctrl+a")
        session.xdotool("type", "--delay", "20", "1,25")
        wait_for(lambda: text_of(pitch) == "1,25", "typed pitch")
        click(session, find(window, "push button", "Rechnen"))
        box_id = session.wait_window("Talvero")  # the box carries the application title
        box = wait_for(lambda: next((w for w in app if w is not None and w.getRoleName() in ("dialog", "alert")),
                                    None), "the error box")
        check("error box caption", box.name, "Talvero")
        labels = [n.name for n in descendants(box) if n.getRoleName() == "label"]
        check("error box text", "'1,25' ist kein gültiger Gleitkommawert." in labels, True)
        check("error box buttons", [n.name for n in descendants(box) if n.getRoleName() == "push button"], ["OK"])
        check("boxes kept", text_of(grbl), "320.000 step/mm\n")
        session.xdotool("key", "--clearmodifiers", "Return")
        wait_for(lambda: not any(w is not None and w.getRoleName() in ("dialog", "alert") for w in app),
                 "the error box to close")
        check("window still open", session.app.poll(), None)
        del box_id

        # Closing the window ends the program.
        session.close_window(window_id)
        check("program ends when closed", session.app.wait(timeout=10), 0)

    if failures:
        print(f"0 passed, {len(failures)} failed")
        return 1
    print("end-to-end: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
