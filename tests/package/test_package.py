#!/usr/bin/python3
"""The Debian package: built by CPack, unpacked into a scratch root, its
files where a desktop looks for them and valid, its dependencies right,
and the unpacked program opens its window on a private X server.

Usage: test_package.py BUILD_DIR
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from session import Session, X11  # noqa: E402

APP_ID = "org.talvero.Talvero"
EXPECTED = [
    "usr/bin/Talvero",
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
] + [f"usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in (16, 22, 24, 32, 48, 64, 128, 256)]

failures = []
passes = []


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + (f": {detail}" if detail and not ok else ""))
    (passes if ok else failures).append(what)


def run(*cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


def main(build_dir):
    with tempfile.TemporaryDirectory(prefix="talvero-deb-") as scratch:
        made = run("cpack", "--config", os.path.join(build_dir, "CPackConfig.cmake"), "-G", "DEB", "-B", scratch)
        check("cpack builds the package", made.returncode == 0, made.stdout[-2000:])
        arch = run("dpkg", "--print-architecture").stdout.strip()
        deb = os.path.join(scratch, f"talvero_1.0.0.0_{arch}.deb")
        check("package file name", os.path.exists(deb), str(os.listdir(scratch)))
        if failures:
            return 1

        fields = {f: run("dpkg-deb", "-f", deb, f).stdout.strip() for f in ("Package", "Version", "Depends")}
        check("package name", fields["Package"] == "talvero", fields["Package"])
        check("version 1.0.0.0", fields["Version"] == "1.0.0.0", fields["Version"])
        depends = [d.split()[0] for d in fields["Depends"].split(", ")]
        for needed in ("fonts-wine", "libqt6widgets6", "libqt6gui6", "libc6"):
            check(f"depends on {needed}", needed in depends, fields["Depends"])

        root = os.path.join(scratch, "root")
        check("unpacks", run("dpkg", "-x", deb, root).returncode == 0)
        for path in EXPECTED:
            check(f"installs {path}", os.path.isfile(os.path.join(root, path)))
        desktop = run("desktop-file-validate", os.path.join(root, EXPECTED[1]))
        check("desktop entry valid", desktop.returncode == 0 and desktop.stdout.strip() == "", desktop.stdout)
        meta = run("appstreamcli", "validate", "--no-net", os.path.join(root, EXPECTED[2]))
        check("metainfo valid", meta.returncode == 0, meta.stdout)
        check("metainfo release 1.0.0.0", 'version="1.0.0.0"' in open(os.path.join(root, EXPECTED[2])).read())

        with Session(os.path.join(root, EXPECTED[0])) as session, X11(session.env["DISPLAY"]) as x:
            x.watch_top_level_maps()
            app = session.start_program()
            window = x.wait_top_level_map(timeout=30)
            check("installed program maps its window", app.poll() is None)
            wm_class = run("xprop", "-id", str(window), "WM_CLASS", env=session.env).stdout
            check("window class matches the desktop entry", '"Talvero"' in wm_class, wm_class)
            deadline = time.monotonic() + 10  # the icon follows right after the window
            while True:
                icon = run("xprop", "-id", str(window), "_NET_WM_ICON", env=session.env).stdout
                if "Icon" in icon or time.monotonic() > deadline:
                    break
                time.sleep(0.05)
            check("window shows the icon", "Icon" in icon, icon[:200])
            x.close_window(window)
            check("installed program ends when closed", app.wait(timeout=10) == 0)

    print(f"{len(passes)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
