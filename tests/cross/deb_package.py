#!/usr/bin/python3
"""The cross-built Debian package: built by CPack into a scratch folder,
named and marked for its architecture, and its Depends name the package of
every shared library its programs load (readelf NEEDED, looked up in the
sysroot's package database), besides the font the window is laid out for;
both programs are hardened as Debian's own (hardening-check; see
tests/package/hardening.py).

Usage: deb_package.py BUILD_DIR SYSROOT DEB_ARCH MULTIARCH VERSION
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "package"))
from checks import check, exit_status, failures  # noqa: E402
from hardening import check_hardening  # noqa: E402


def run(*cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


def elf_files(root):
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            if not os.path.islink(path):
                with open(path, "rb") as f:
                    if f.read(4) == b"\x7fELF":
                        yield path


def machine(path):
    """The machine an ELF file is built for, as readelf names it."""
    return re.search(r"Machine:\s+(.+)", run("readelf", "-h", path).stdout).group(1).strip()


def main(build_dir, sysroot, arch, multiarch, version):
    libraries = ("usr/lib/" + multiarch, "lib/" + multiarch)
    # The sysroot's C library names the machine the programs must be built for.
    libc = next(p for p in (os.path.join(sysroot, d, "libc.so.6") for d in libraries) if os.path.exists(p))
    target = machine(libc)
    with tempfile.TemporaryDirectory(prefix="talvero-cross-deb-") as scratch:
        made = run("cpack", "--config", os.path.join(build_dir, "CPackConfig.cmake"), "-G", "DEB", "-B", scratch)
        check("cpack builds the package", made.returncode == 0, made.stdout[-3000:])
        deb = os.path.join(scratch, f"talvero_{version}_{arch}.deb")
        check("package file name", os.path.exists(deb), str(os.listdir(scratch)))
        if failures:
            return 1
        check(f"architecture {arch}", run("dpkg-deb", "-f", deb, "Architecture").stdout.strip() == arch)
        depends_field = run("dpkg-deb", "-f", deb, "Depends").stdout.strip()
        depends = {d.split()[0].split(":")[0] for d in depends_field.split(", ") if d}
        check("depends on fonts-wine", "fonts-wine" in depends, depends_field)

        root = os.path.join(scratch, "root")
        check("unpacks", run("dpkg-deb", "-x", deb, root).returncode == 0)
        binaries = list(elf_files(root))
        check("holds the program", os.path.join(root, "usr/bin/Talvero") in binaries, str(binaries))
        env = dict(os.environ, DPKG_ADMINDIR=os.path.join(sysroot, ".dpkg"))
        for binary in binaries:
            check(f"{os.path.basename(binary)} is built for {target}", machine(binary) == target, machine(binary))
            needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", run("readelf", "-d", binary).stdout)
            check(f"{os.path.basename(binary)} needs libraries", bool(needed))
            for soname in needed:
                found = [os.path.join(sysroot, d, soname) for d in libraries]
                found = [p for p in found if os.path.exists(p)]
                owner = run("dpkg-query", "--search", *found, env=env).stdout if found else ""
                packages = {m.split(":")[0] for m in re.findall(r"^(\S+?): /", owner, re.M)}
                check(f"{soname} comes from a sysroot package", bool(packages), owner)
                check(f"{soname}: Depends names {', '.join(sorted(packages))}", bool(packages & depends), depends_field)
            name = os.path.basename(binary)
            check_hardening(binary, name, os.path.join(build_dir, "bin", name), x86_64=arch == "amd64")
    return exit_status()


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
