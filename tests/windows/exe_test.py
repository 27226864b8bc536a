#!/usr/bin/env python3
"""What Windows reads from the two executables before either runs: the
window is a GUI program with its icon, manifest and version record, the
driver a console program; both are hardened as Windows expects of a modern
program (ASLR with high entropy, DEP, the stack protector from mingw's
libssp, no section both writable and executable) and carry no link time.

  exe_test.py --program Talvero.exe --driver talvero-axiscalc.exe --icon talvero.ico --version 1.2.3.4
"""

import argparse
import os
import struct
import sys

import pefile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, exit_status  # noqa: E402

GUI, CONSOLE = 2, 3
# fmt: off
HARDENING = [
    # DllCharacteristics flag,                    what it is
    ("IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE",    "ASLR (dynamic base)"),
    ("IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA", "high-entropy ASLR"),
    ("IMAGE_DLLCHARACTERISTICS_NX_COMPAT",       "DEP (NX compatible)"),
]
# fmt: on
WRITE_AND_EXECUTE = (pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_WRITE"] |
                     pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_EXECUTE"])

def resources(pe, kind):
    """(name or id, bytes) of each resource of one kind."""
    found = []
    directory = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for entry in directory.entries if directory else []:
        if entry.id != kind:
            continue
        for named in entry.directory.entries:
            for language in named.directory.entries:
                data = language.data.struct
                found.append((str(named.name) if named.name else named.id,
                              pe.get_data(data.OffsetToData, data.Size)))
    return found


def icon_sizes(directory, entry_size):
    """The pixel sizes an icon directory lists: an .ico file's (entries of
    16 bytes) or an icon group resource's (14 bytes); 0 stands for 256."""
    count = struct.unpack_from("<H", directory, 4)[0]
    return sorted((directory[6 + entry_size * i] or 256) for i in range(count))


def check_hardened(pe, name):
    flags = pe.OPTIONAL_HEADER.DllCharacteristics
    for flag, what in HARDENING:
        check(f"{name}: {what}", bool(flags & pefile.DLL_CHARACTERISTICS[flag]))
    # Without its relocations the loader cannot move it, whatever the flags say.
    stripped = pe.FILE_HEADER.Characteristics & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_RELOCS_STRIPPED"]
    check(f"{name}: relocations kept", not stripped and any(s.Name.rstrip(b"\0") == b".reloc" for s in pe.sections))
    imports = {(entry.dll.decode().lower(), i.name.decode()) for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])
               for i in entry.imports if i.name}
    check(f"{name}: stack protector (__stack_chk_fail from libssp-0.dll)",
          ("libssp-0.dll", "__stack_chk_fail") in imports)
    both = [s.Name.rstrip(b"\0").decode() for s in pe.sections if s.Characteristics & WRITE_AND_EXECUTE == WRITE_AND_EXECUTE]
    check(f"{name}: no section writable and executable", not both, both)
    check(f"{name}: no link time in the header", pe.FILE_HEADER.TimeDateStamp == 0, hex(pe.FILE_HEADER.TimeDateStamp))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--icon", required=True)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()
    version = args.version

    program = pefile.PE(args.program)
    check("Talvero.exe is a GUI program (no console window)", program.OPTIONAL_HEADER.Subsystem == GUI)
    check("Talvero.exe is x86-64", program.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"])

    groups = resources(program, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
    with open(args.icon, "rb") as f:
        wanted = icon_sizes(f.read(), 16)
    # Explorer and the task bar take the first icon group.
    check(f"main icon with the sizes {wanted}: {[icon_sizes(g, 14) for _, g in groups]}",
          bool(groups) and icon_sizes(groups[0][1], 14) == wanted)

    manifests = resources(program, pefile.RESOURCE_TYPE["RT_MANIFEST"])
    manifest = manifests[0][1].decode("utf-8") if manifests else ""
    check("manifest is resource 1 (the program's own)", manifests and manifests[0][0] == 1)
    check("manifest: common controls 6", 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' in manifest)
    check("manifest: the invoking user's rights", 'level="asInvoker"' in manifest)
    check(f"manifest: version {version}", f'name="org.talvero.Talvero" version="{version}"' in manifest)

    fixed = program.VS_FIXEDFILEINFO[0] if hasattr(program, "VS_FIXEDFILEINFO") else None
    as_text = lambda ms, ls: f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"  # noqa: E731
    check("file version", fixed is not None and as_text(fixed.FileVersionMS, fixed.FileVersionLS) == version)
    check("product version", fixed is not None and as_text(fixed.ProductVersionMS, fixed.ProductVersionLS) == version)
    strings, translations = {}, []
    for info in getattr(program, "FileInfo", []):
        for block in info:
            if block.Key == b"StringFileInfo":
                for table in block.StringTable:
                    strings[table.LangID] = {k.decode(): v.decode() for k, v in table.entries.items()}
            if block.Key == b"VarFileInfo":
                for var in block.Var:
                    translations += list(var.entry.values())
    check(f"string table US English, code page 1252: {list(strings)}", list(strings) == [b"040904E4"])
    table = strings.get(b"040904E4", {})
    check(f"version strings {table}",
          table.get("FileVersion") == version and table.get("ProductVersion") == version)
    check(f"translation {translations}", translations == ["0x0409 0x04e4"])

    driver = pefile.PE(args.driver)
    check("talvero-axiscalc.exe is a console program", driver.OPTIONAL_HEADER.Subsystem == CONSOLE)
    check_hardened(program, "Talvero.exe")
    check_hardened(driver, "talvero-axiscalc.exe")

    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
