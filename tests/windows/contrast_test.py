#!/usr/bin/env python3
"""The real Windows window under wine in Windows' "High Contrast Black"
colour scheme, once with the visual style on and once with it off: every
frame line, outline, radio mark and text stands out by at least 3:1 from
what it is drawn on, measured on a screenshot of the window (contrast
ratios as accessibility guidelines define them).

  contrast_test.py --prefix DIR --dlls DIRS --program Talvero.exe --form Unit1.ui --shots DIR

The scheme is what Windows writes to HKCU\\Control Panel\\Colors when the
user picks it; the visual style is wine's theme switch (winecfg's theme
against "(No theme)"), both set in a copy of the prefix. Where the parts
lie comes from the form's layout file, scaled to the window as drawn.
"""

import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import wine_run  # noqa: E402
from checks import check, exit_status  # noqa: E402
from xsession import XServer  # noqa: E402

# Windows 10's "High Contrast Black", as the registry holds it.
HIGH_CONTRAST_BLACK = {
    "ActiveBorder": "0 0 0", "ActiveTitle": "0 0 0", "AppWorkSpace": "0 0 0", "Background": "0 0 0",
    "ButtonAlternateFace": "0 0 0", "ButtonDkShadow": "255 255 255", "ButtonFace": "0 0 0",
    "ButtonHilight": "255 255 255", "ButtonLight": "255 255 255", "ButtonShadow": "128 128 128",
    "ButtonText": "255 255 255", "GradientActiveTitle": "0 0 0", "GradientInactiveTitle": "0 0 0",
    "GrayText": "63 242 63", "Hilight": "26 235 255", "HilightText": "0 0 0", "HotTrackingColor": "255 255 0",
    "InactiveBorder": "0 0 0", "InactiveTitle": "0 0 0", "InactiveTitleText": "255 255 255",
    "InfoText": "255 255 255", "InfoWindow": "0 0 0", "Menu": "0 0 0", "MenuBar": "0 0 0",
    "MenuHilight": "26 235 255", "MenuText": "255 255 255", "Scrollbar": "0 0 0", "TitleText": "255 255 255",
    "Window": "0 0 0", "WindowFrame": "255 255 255", "WindowText": "255 255 255",
}

# fmt: off
CASES = [
    # name,               ThemeManager\ThemeActive
    ("visual style on",  "1"),
    ("visual style off", "0"),
]
PARTS = [
    # what is measured,           control,        how (see measure)
    ("frame line",                "GroupBox1",    "frame"),
    ("frame line",                "RadioGroup1",  "frame"),
    ("frame line",                "GroupBox2",    "frame"),
    ("frame line",                "GroupBox3",    "frame"),
    ("caption",                   "GroupBox1",    "caption"),
    ("label text",                "Label2",       "label"),
    ("field outline",             "Edit1",        "outline"),
    ("selector outline",          "ComboBox2",    "outline"),
    ("result box outline",        "Memo1",        "outline"),
    ("button outline",            "Button1",      "outline"),
    ("field text",                "Edit1",        "text"),
    ("selector text",             "ComboBox2",    "selector text"),
    ("selector arrow",            "ComboBox2",    "arrow"),
    ("button text",               "Button1",      "text"),
    ("unchecked radio circle",    "RadioButton1", "circle"),
    ("checked radio mark",        "RadioButton2", "mark"),
]
# fmt: on
DESIGNED_WIDTH = 450  # the form's client width at 96 dpi
NEEDED = 3.0


def luminance(rgb):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4

    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def form_geometry(path):
    """Each named widget's rectangle (x, y, width, height) in the form, from
    the layout file (positions there are relative to the parent)."""
    rects = {}

    def walk(node, ox, oy):
        for child in node.findall("widget"):
            rect = child.find("property[@name='geometry']/rect")
            x, y, w, h = (int(rect.find(k).text) for k in ("x", "y", "width", "height"))
            rects[child.get("name")] = (ox + x, oy + y, w, h)
            walk(child, ox + x, oy + y)

    walk(ET.parse(path).getroot().find("widget"), 0, 0)
    return rects


class Shot:
    """A screenshot of one window, its pixels as (r, g, b)."""

    def __init__(self, x, window):
        data = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], env=x.env(), check=True,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        if not header:
            raise RuntimeError("import gave no 8-bit PPM of the window")
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.pixels = data[header.end():]
        self.data = data

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def region(self, x, y, w, h):
        return [self.at(px, py) for py in range(max(y, 0), min(y + h, self.height))
                for px in range(max(x, 0), min(x + w, self.width))]


def strongest(pixels, against):
    return max((contrast(p, against) for p in pixels), default=1.0)


def most_common(pixels):
    return collections.Counter(pixels).most_common(1)[0][0]


def measure(shot, rect, how, rects, scale):
    """The contrast of a part against what it is drawn on."""
    x, y, w, h = (round(v * scale) for v in rect)
    window = shot.at(1, 1)  # the form's own background, outside every frame
    inset = round(4 * scale)
    if how == "frame":  # the left line, half-way down, against the window
        return strongest(shot.region(x - 1, y + h // 2, 4, 1), window)
    if how == "outline":  # the top edge's middle, against the window around it
        return strongest(shot.region(x + w // 2, y - 1, 1, 4), window)
    if how in ("label", "caption"):  # text on the window
        return strongest(shot.region(x, y, w, h if how == "label" else round(13 * scale)), window)
    if how in ("text", "selector text", "arrow"):
        # text (or the arrow) against the fill it is drawn on: the
        # commonest colour inside the control
        arrow = round(13 * scale) + inset
        if how == "text":
            inner = (x + inset, y + inset, w - 2 * inset, h - 2 * inset)
        elif how == "selector text":
            inner = (x + inset, y + inset, w - arrow - inset, h - 2 * inset)
        else:
            inner = (x + w - arrow, y + inset, arrow - inset, h - 2 * inset)
        pixels = shot.region(*inner)
        return strongest(pixels, most_common(pixels))
    # Radio buttons: the indicator is the square at the button's left.
    side = min(h, round(16 * scale))
    top = y + (h - side) // 2
    if how == "circle":
        return strongest(shot.region(x, top, side, side), window)
    # The checked mark against the inside of the unchecked circle, at the
    # indicator's centre.
    ux, uy, _, uh = (round(v * scale) for v in rects["RadioButton1"])
    found = [(px, py) for py in range(side) for px in range(side)
             if contrast(shot.at(ux + px, uy + (uh - side) // 2 + py), window) > 1.5]
    if not found:
        return 1.0
    cx = (min(p[0] for p in found) + max(p[0] for p in found)) // 2
    cy = (min(p[1] for p in found) + max(p[1] for p in found)) // 2
    fill = shot.at(ux + cx, uy + (uh - side) // 2 + cy)
    return strongest(shot.region(x + cx - 1, top + cy - 1, 3, 3), fill)


def drawn(shot, rects, scale):
    """The window shows its form: the first label's text stands out from
    the window's background (before Qt paints, the window is one colour)."""
    x, y, w, h = (round(v * scale) for v in rects["Label2"])
    window = shot.at(1, 1)
    return any(p != window for p in shot.region(x, y, w, h))


def settled_shot(x, window, rects, timeout=120):
    """A screenshot of the window drawn, taken once two in a row agree on
    every measured part (a repaint in between shows as a difference); None
    when the window is not drawn in time."""
    deadline = time.monotonic() + timeout
    previous = None
    while time.monotonic() < deadline:
        shot = Shot(x, window)
        scale = shot.width / DESIGNED_WIDTH
        if drawn(shot, rects, scale):
            values = [measure(shot, rects[name], how, rects, scale) for _, name, how in PARTS]
            if values == previous:
                return shot, values
            previous = values
        time.sleep(0.2)
    return None, None


def set_scheme(env, work, theme_active):
    reg = os.path.join(work, "scheme.reg")
    with open(reg, "w", encoding="utf-8") as f:
        f.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Colors]\n")
        f.writelines(f'"{k}"="{v}"\n' for k, v in HIGH_CONTRAST_BLACK.items())
        f.write("\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager]\n")
        f.write(f'"ThemeActive"="{theme_active}"\n')
    subprocess.run([wine_run.WINE, "regedit", "/S", wine_run.windows_path(reg)], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wine_run.restart_server(env)  # the next program reads the colours afresh


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--dlls", default="")
    parser.add_argument("--program", required=True)
    parser.add_argument("--form", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    rects = form_geometry(args.form)

    work = tempfile.mkdtemp(prefix="talvero-contrast-")
    base = wine_run.private_prefix_env(args.prefix, [d for d in args.dlls.split(":") if d], work)
    try:
        with XServer(window_manager=True) as x, wine_run.persistent_server(x.env(base)):
            env = x.env(base)
            # The pointer in the screen's far corner, away from the window:
            # no control drawn hovered, no tooltip over a measured part.
            width, height = x.run("xdotool", "getdisplaygeometry").split()
            x.run("xdotool", "mousemove", str(int(width) - 1), str(int(height) - 1))
            for case, theme_active in CASES:
                set_scheme(env, work, theme_active)
                stale = x.windows("Talvero")  # the last case's window, on its way out
                subprocess.Popen([wine_run.WINE, args.program], env=env, stdin=subprocess.DEVNULL)
                window = x.wait_for_window("Talvero", exclude=stale)
                shot, values = settled_shot(x, window, rects) if window else (None, None)
                if not check(f"{case}: window drawn", shot is not None):
                    wine_run.restart_server(env)
                    continue
                name = "high-contrast-" + case.replace(" ", "-") + ".png"
                subprocess.run(["convert", "ppm:-", os.path.join(args.shots, name)], input=shot.data, check=False)
                for (what, control, _), ratio in zip(PARTS, values):
                    check(f"{case}: {control} {what} {ratio:.2f}:1", ratio >= NEEDED, f"below {NEEDED}:1")
                wine_run.restart_server(env)  # ends the program
    finally:
        wine_run.stop_server(base)
        shutil.rmtree(work, ignore_errors=True)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
