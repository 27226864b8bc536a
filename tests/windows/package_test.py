#!/usr/bin/env python3
"""The two Windows artifacts under wine, in a prefix of their own.

The portable zip, unpacked into a folder of its own (as onto a USB stick):
its driver answers, its help names the manual that lies beside it as HTML,
its output and messages redirected into one file end every line with LF,
and its window opens, with nothing from the build tree. The installer: its
pages speak German on a German Windows and English on another (a
screenshot of the German first page is kept), a silent install puts the
programs, the manuals, the Start-menu entry and the uninstall record in
place and leaves the user's PATH alone, the installed programs answer and
open, and a silent uninstall leaves nothing of it; installed with /PATH it
adds its folder to the user's PATH once, and its uninstaller takes exactly
that entry out again.

  package_test.py --zip talvero-<version>-win64.zip --setup talvero-<version>-win64-setup.exe --version <version>
                  --shots DIR
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import wine_run  # noqa: E402
from checks import check, exit_status  # noqa: E402
from xsession import XServer  # noqa: E402

KEY = r"[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Talvero]"
START = ('{"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, '
         '"beltText": "HTD-3M", "teeth": "16"}')
# fmt: off
DRIVER_LINES = [
    (START,
     '{"memo1":["33.333 step/mm"],"memo2":["Steps/Umdrehung: 1600.000","mm/Umdrehung: 48.000"]}'),
    (START.replace('"belt", "belt": 0', '"screw", "belt": 0'),
     '{"memo1":["1280.000 step/mm"],"memo2":["Steps/Umdrehung: 1600.000","mm/Umdrehung: 1.250"]}'),
    (START.replace('"1.25"', '"1,25"'),
     '{"error":"\'1,25\' ist kein gültiger Gleitkommawert","cleared":false}'),
]
# Wine takes the system's language from LC_ALL where the host lacks that
# locale. The first page's caption names the page in the installer's language.
INSTALLER_LANGUAGES = [
    # LC_ALL,       first page's caption,                        screenshot
    ("de_DE.UTF-8", "Installation von Talvero: Zielverzeichnis", "installer-de.png"),
    ("fr_FR.UTF-8", "Talvero Setup: Installation Folder",        None),
]
# fmt: on


def registry_section(prefix, header, hive="system.reg"):
    """The values of one key of the machine registry (or of the user's,
    hive user.reg), as wine saved it."""
    with open(os.path.join(prefix, hive), encoding="utf-8", errors="replace") as f:
        text = f.read()
    start = text.find("\n" + header)
    if start < 0:
        return None
    body = text[start + 1:].split("\n\n", 1)[0]
    return dict(re.findall(r'^"([^"]+)"=(.*)$', body, re.M))


def user_path(prefix):
    """The user's PATH as the registry holds it (None: no such value)."""
    value = (registry_section(prefix, "[Environment]", "user.reg") or {}).get("Path")
    if value is None:
        return None
    return re.sub(r"^str\(2\):", "", value).strip('"').replace("\\\\", "\\")


def check_programs(folder, env, what):
    """The driver in folder answers, and the window in folder opens and closes."""
    data = "".join(line + "\n" for line, _ in DRIVER_LINES).encode()
    out = subprocess.run([wine_run.WINE, os.path.join(folder, "talvero-axiscalc.exe")], input=data,
                         stdout=subprocess.PIPE, env=env, check=False).stdout
    check(f"{what} driver answers", out.decode("utf-8", "replace") == "".join(a + "\n" for _, a in DRIVER_LINES))
    # Windows has no manual pages: the help names the HTML manual beside
    # the program, which is the manual page's text.
    help_text = subprocess.run([wine_run.WINE, os.path.join(folder, "talvero-axiscalc.exe"), "--help"],
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, env=env, check=False).stdout
    check(f"{what} help names talvero-axiscalc.html", b"talvero-axiscalc.html" in help_text, help_text[-300:])
    for page, title in (("talvero-axiscalc.html", "TALVERO-AXISCALC(1)"), ("Talvero.html", "TALVERO(1)")):
        path = os.path.join(folder, page)
        html = open(path, encoding="utf-8").read() if os.path.isfile(path) else ""
        check(f"{what} {page} is the manual", f"<title>{title}</title>" in html and "DESCRIPTION" in html)
    # Results and a warning, as `> out.txt 2>&1` gives them: one file, every
    # line ending with LF alone.
    with tempfile.TemporaryFile() as both:
        subprocess.run([wine_run.WINE, os.path.join(folder, "talvero-axiscalc.exe"), "--micro", "16x", "--screw",
                        "TR8x8", "--feed", "6000"], stdin=subprocess.DEVNULL, stdout=both, stderr=both, env=env,
                       check=False)
        both.seek(0)
        written = both.read()
    check(f"{what} output and messages in one file end their lines with LF ({written!r})",
          written.count(b"\n") == 5 and b"\r" not in written and b"warning" in written)
    # Each program here starts once the server of the one before is gone (see
    # wine_run.py): the window takes a display the driver had not.
    subprocess.run([wine_run.WINESERVER, "-w"], env=env, check=False)

    with XServer() as x:
        window = subprocess.Popen([wine_run.WINE, os.path.join(folder, "Talvero.exe")], env=x.env(env),
                                  stdin=subprocess.DEVNULL)
        check(f"{what} window mapped", x.wait_for_window("Talvero") is not None)
        subprocess.run([wine_run.WINE, "taskkill", "/im", "Talvero.exe"], env=x.env(env), check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window.wait(timeout=60)
        except subprocess.TimeoutExpired:
            window.kill()
            check(f"{what} window closes on WM_CLOSE", False)
        subprocess.run([wine_run.WINESERVER, "-w"], env=env, check=False)


def check_portable(archive, scratch, env):
    # A folder with a blank and a non-ASCII letter in its name, far from the build.
    folder = os.path.join(scratch, "USB Stick", "Fräse")
    with zipfile.ZipFile(archive) as z:
        names = z.namelist()
        z.extractall(folder)
    top = {n.split("/", 1)[0] for n in names}
    check(f"zip holds one folder ({sorted(top)})", len(top) == 1)
    extra = [n for n in names if not n.endswith(("/", ".exe", ".dll", ".qm", ".ttf", ".html"))]
    check(f"zip holds only programs, DLLs, translations, the font and the manuals (also: {extra})", not extra)
    check_programs(os.path.join(folder, top.pop()), env, "portable")


def check_installer_pages(setup, env, shots):
    """The installer's first page, by the system's language; nothing installed."""
    with XServer() as x:
        for lc_all, caption, shot in INSTALLER_LANGUAGES:
            run_env = x.env(dict(env, LC_ALL=lc_all))
            subprocess.Popen([wine_run.WINE, setup], env=run_env, stdin=subprocess.DEVNULL)
            window = x.wait_for_window(caption, timeout=60)
            check(f"installer under {lc_all}: first page captioned {caption!r}", window is not None)
            if window and shot:
                time.sleep(2)  # drawn
                x.run("import", "-window", window, os.path.join(shots, shot), check=False)
            subprocess.run([wine_run.WINESERVER, "-k"], env=env, check=False, stderr=subprocess.DEVNULL)
            subprocess.run([wine_run.WINESERVER, "-w"], env=env, check=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", required=True)
    parser.add_argument("--setup", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)

    prefix = tempfile.mkdtemp(prefix="talvero-install-")
    env = wine_run.wine_env(os.path.join(prefix, "wine"), [])
    prefix = env["WINEPREFIX"]
    wineserver = [wine_run.WINESERVER, "-w"]
    try:
        wine_run.ensure_prefix(prefix, env)
        check_portable(args.zip, os.path.dirname(prefix), env)
        check_installer_pages(args.setup, env, args.shots)

        # A PATH of the user's own, which a plain install leaves alone.
        own_path = r"C:\Tools;D:\bin"
        subprocess.run([wine_run.WINE, "reg", "add", r"HKCU\Environment", "/v", "Path", "/t", "REG_EXPAND_SZ", "/d",
                        own_path, "/f"], env=env, check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(wineserver, env=env, check=False)
        subprocess.run([wine_run.WINE, args.setup, "/S"], env=env, check=False)
        subprocess.run(wineserver, env=env, check=False)  # all done, registry saved

        inst = os.path.join(prefix, "drive_c", "Program Files", "Talvero")
        menu = os.path.join(prefix, "drive_c", "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                            "Talvero.lnk")
        for name in ("Talvero.exe", "talvero-axiscalc.exe", "uninstall.exe", "Qt6Widgets.dll",
                     os.path.join("platforms", "qwindows.dll")):
            check(f"installed {name}", os.path.isfile(os.path.join(inst, name)))
        check("Start-menu entry", os.path.isfile(menu))
        record = registry_section(prefix, KEY) or {}
        check(f"uninstall record DisplayName {record.get('DisplayName')}", record.get("DisplayName") == '"Talvero"')
        check(f"DisplayVersion {record.get('DisplayVersion')}", record.get("DisplayVersion") == f'"{args.version}"')
        check(f"Publisher {record.get('Publisher')}", bool(record.get("Publisher", "").strip('"')))
        size_kb = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(inst) for f in fs) // 1024
        estimated = int(record.get("EstimatedSize", "dword:0").split(":")[1], 16)
        check(f"EstimatedSize {estimated} KB for {size_kb} KB", abs(estimated - size_kb) <= size_kb // 10 + 16)
        check("UninstallString", "uninstall.exe" in record.get("UninstallString", ""))
        check(f"PATH left alone ({user_path(prefix)})", user_path(prefix) == own_path)

        # The installed programs, alone: no DLL path of the build tree.
        check_programs(inst, env, "installed")

        # The uninstaller copies itself away and runs from there: wait for all.
        subprocess.run([wine_run.WINE, os.path.join(inst, "uninstall.exe"), "/S"], env=env, check=False)
        subprocess.run(wineserver, env=env, check=False)
        left = [os.path.join(d, f) for d, _, fs in os.walk(inst) for f in fs] if os.path.exists(inst) else []
        check(f"install folder removed (left: {left})", not os.path.exists(inst))
        check("Start-menu entry removed", not os.path.exists(menu))
        check("uninstall record removed", registry_section(prefix, KEY) is None)
        check(f"PATH still the user's own ({user_path(prefix)})", user_path(prefix) == own_path)

        # With /PATH: the folder at the end of the user's PATH, once however
        # often it is installed, and taken out again by the uninstaller.
        folder = r"C:\Program Files\Talvero"
        for _ in range(2):
            subprocess.run([wine_run.WINE, args.setup, "/S", "/PATH"], env=env, check=False)
            subprocess.run(wineserver, env=env, check=False)
        check(f"PATH with the folder once ({user_path(prefix)})", user_path(prefix) == own_path + ";" + folder)
        subprocess.run([wine_run.WINE, os.path.join(inst, "uninstall.exe"), "/S"], env=env, check=False)
        subprocess.run(wineserver, env=env, check=False)
        check(f"PATH without the folder after uninstalling ({user_path(prefix)})", user_path(prefix) == own_path)
        check("install folder removed after the PATH install", not os.path.exists(inst))
    finally:
        wine_run.stop_server(env)
        shutil.rmtree(os.path.dirname(prefix), ignore_errors=True)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
