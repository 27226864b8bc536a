#!/usr/bin/python3
"""The Debian package: built by CPack, lintian-clean, unpacked into a
scratch root, its files where a desktop and man look for them and valid,
its dependencies right, both programs hardened as Debian's own
(hardening-check), the license id the same everywhere, the batch driver
answering, and the unpacked program opening its window on a private
X server.

Usage: test_package.py BUILD_DIR VERSION [--optimised yes|no] [--fortified yes|no]

What the build type has (both yes unless said): --optimised no, the
programs keep code they never call; --fortified no, they call no fortified
functions (tests/package/hardening.py).
"""

import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, exit_status, failures  # noqa: E402
from hardening import check_hardening  # noqa: E402
from session import Session, X11  # noqa: E402

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
APP_ID = "org.talvero.Talvero"
DRIVER = "usr/bin/talvero-axiscalc"
COPYRIGHT = "usr/share/doc/talvero/copyright"
COMPLETION = "usr/share/bash-completion/completions/talvero-axiscalc"
# Compressed as dh_compress does it: gzip -9n.
COMPRESSED = [
    "usr/share/doc/talvero/changelog.gz",
    "usr/share/man/man1/Talvero.1.gz",
    "usr/share/man/man1/talvero-axiscalc.1.gz",
]
EXPECTED = (
    [
        "usr/bin/Talvero",
        f"usr/share/applications/{APP_ID}.desktop",
        f"usr/share/metainfo/{APP_ID}.metainfo.xml",
        f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    ]
    + [f"usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in (16, 22, 24, 32, 48, 64, 128, 256)]
    + [DRIVER, COPYRIGHT, COMPLETION]
    + COMPRESSED
)

# Lintian's info (I) and pedantic (P) tags that the package may carry, each
# with the reason it is accepted; a tag is named with the start of what
# lintian says after it. Errors and warnings are never accepted.
ACCEPTED_TAGS = {
    "hardening-no-fortify-functions": "hardening-check's verdict, checked below with what this build can fortify",
}
# Those of a build type that does not optimise: the optimiser drops code
# the programs never call.
UNOPTIMISED_TAGS = {
    "spelling-error-in-binary dimentional dimensional": "a message of nlohmann/json's BJData reader, never called",
}

DRIVER_LINE = (
    '{"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", '
    '"belt": 0, "beltText": "HTD-3M", "teeth": "16"}\n'
)
DRIVER_ANSWER = '{"memo1":["33.333 step/mm"],"memo2":["Steps/Umdrehung: 1600.000","mm/Umdrehung: 48.000"]}\n'

def run(*cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


def main(build_dir, version, optimised=True, fortified=True):
    with tempfile.TemporaryDirectory(prefix="talvero-deb-") as scratch:
        made = run("cpack", "--config", os.path.join(build_dir, "CPackConfig.cmake"), "-G", "DEB", "-B", scratch)
        check("cpack builds the package", made.returncode == 0, made.stdout[-2000:])
        arch = run("dpkg", "--print-architecture").stdout.strip()
        deb = os.path.join(scratch, f"talvero_{version}_{arch}.deb")
        check("package file name", os.path.exists(deb), str(os.listdir(scratch)))
        if failures:
            return 1

        fields = {f: run("dpkg-deb", "-f", deb, f).stdout.strip() for f in ("Package", "Version", "Depends")}
        check("package name", fields["Package"] == "talvero", fields["Package"])
        check(f"version {version}", fields["Version"] == version, fields["Version"])
        depends = [d.split()[0] for d in fields["Depends"].split(", ")]
        for needed in ("fonts-wine", "libqt6widgets6", "libqt6gui6", "libc6"):
            check(f"depends on {needed}", needed in depends, fields["Depends"])

        # Lintian warns when run as root; its tags go to standard output.
        lint = subprocess.run(
            ["lintian", "--pedantic", "--display-info", deb], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            # Its mldbm-elf-* files would stay in the temporary folder.
            env=dict(os.environ, TMPDIR=scratch)
        )
        tags = re.findall(r"^([EWIPX]): talvero(?: binary)?: (\S+.*)$", lint.stdout, re.MULTILINE)
        check("lintian runs", lint.returncode in (0, 1), lint.stderr)
        accepted = dict(ACCEPTED_TAGS, **({} if optimised else UNOPTIMISED_TAGS))
        unaccepted = []
        for severity, said in tags:
            reason = next((r for t, r in accepted.items() if said == t or said.startswith(t + " ")), None)
            if not check(f"lintian {severity}: {said}" + (f" ({reason})" if reason else ""),
                         severity in "IP" and reason is not None, lint.stdout):
                unaccepted.append(said)
        check("lintian finds no error or warning", lint.returncode == 0 and not unaccepted, lint.stdout)

        root = os.path.join(scratch, "root")
        check("unpacks", run("dpkg", "-x", deb, root).returncode == 0)
        for path in EXPECTED:
            check(f"installs {path}", os.path.isfile(os.path.join(root, path)))
        with open(os.path.join(root, COMPLETION), "rb") as installed, \
                open(os.path.join(build_dir, "packaging", "bash-completion", "talvero-axiscalc"), "rb") as made:
            check("the bash completion installed is the one the build made", installed.read() == made.read())
        for path in COMPRESSED:
            with open(os.path.join(root, path), "rb") as f:
                header = f.read(10)
            # No file name, no time stamp (-n), maximum compression (-9).
            gzip_9n = header[:4] == b"\x1f\x8b\x08\x00" and header[4:8] == bytes(4) and header[8] == 2
            check(f"{path} is gzip -9n", gzip_9n, header.hex())
        for page in ("Talvero", "talvero-axiscalc"):
            shown = run("man", "-l", os.path.join(root, f"usr/share/man/man1/{page}.1.gz"))
            named = re.search(rf"^NAME\n\s+{page} \S ", shown.stdout, re.MULTILINE)
            check(f"man page {page}(1) names its program", named is not None, shown.stdout[:300])
        for program in (EXPECTED[0], DRIVER):
            name = os.path.basename(program)
            check_hardening(os.path.join(root, program), name, os.path.join(build_dir, "bin", name),
                            fortified=fortified, build_dir=build_dir)
        driver = run(os.path.join(root, DRIVER), input=DRIVER_LINE)
        answered = driver.returncode == 0 and driver.stdout == DRIVER_ANSWER
        check("installed batch driver answers", answered, driver.stdout)
        check_license(root)
        desktop = run("desktop-file-validate", os.path.join(root, EXPECTED[1]))
        check("desktop entry valid", desktop.returncode == 0 and desktop.stdout.strip() == "", desktop.stdout)
        meta = run("appstreamcli", "validate", "--no-net", os.path.join(root, EXPECTED[2]))
        check("metainfo valid", meta.returncode == 0, meta.stdout)
        check(f"metainfo release {version}", f'version="{version}"' in open(os.path.join(root, EXPECTED[2])).read())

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

    return exit_status()


def check_license(root):
    """The license id is set once, in the top-level CMakeLists.txt; the
    copyright file, the metainfo, the README and the developers' guide say
    the same."""
    cmake = open(os.path.join(SOURCE_DIR, "CMakeLists.txt")).read()
    found = re.search(r"^set\(TALVERO_LICENSE (\S+)\)$", cmake, re.MULTILINE)
    check("license id set in CMakeLists.txt", found is not None)
    if not found:
        return
    license_id = found.group(1)
    copyright_text = open(os.path.join(root, COPYRIGHT)).read()
    licenses = re.findall(r"^License: (.*)$", copyright_text, re.MULTILINE)
    check("copyright file names the license id", licenses == [license_id, license_id], str(licenses))
    text = " ".join(open(os.path.join(SOURCE_DIR, "LICENSE")).read().split())
    check("copyright file carries the license text", text in " ".join(copyright_text.replace("\n .\n", "\n").split()))
    meta = open(os.path.join(root, EXPECTED[2])).read()
    check("metainfo names the license id", f"<project_license>{license_id}</project_license>" in meta, meta)
    # The README tells a user the license; the developers' guide says where
    # it is set.
    for name, section_title, needs_variable in (("README.md", "License", False),
                                                (os.path.join("docs", "DEVELOPING.md"), "The license", True)):
        text = open(os.path.join(SOURCE_DIR, name)).read()
        heading = re.search(r"^#+ " + re.escape(section_title) + r"\n", text, re.MULTILINE)
        section = re.split(r"\n#+ ", text[heading.end():], 1)[0] if heading else ""
        check(
            f"{name} names the license id{' and where it is set' if needs_variable else ''}",
            f"`{license_id}`" in section and (not needs_variable or "TALVERO_LICENSE" in section),
            section,
        )

if __name__ == "__main__":
    args = sys.argv[1:]
    has = {}
    while len(args) > 2 and args[-2] in ("--optimised", "--fortified") and args[-1] in ("yes", "no"):
        has[args[-2][2:]] = args[-1] == "yes"
        del args[-2:]
    if len(args) != 2:
        sys.exit(__doc__)
    sys.exit(main(*args, **has))
