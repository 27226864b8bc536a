"""Debian's hardening-check (devscripts) on a program: each line of its
report is a check of its own, passed when it says "yes", or "unknown" for
the fortified functions when the program calls none that could be.

    check_hardening(packaged_path, name, unstripped_path)

Three verdicts cannot be decided from the binary, and there the options
each compile unit was built with (from the unstripped program's debug
information) decide instead:
- stack-clash probes: hardening-check finds them in x86-64 code only, and
  only where a function's frame exceeds a page (none of ours does);
- control-flow protection: hardening-check reads x86-64 CET's property
  note, which the linker sets only when every object linked has it, and
  Debian's own start files (Scrt1.o, crti.o, crtn.o) do not: no Debian
  program has it (hardening-check /usr/bin/ls says the same); on other
  architectures -fcf-protection does not exist;
- fortified functions: "no, only unprotected functions found" when the
  program calls memcpy, memmove, memset, read or readlink only where the
  destination's size is not known when compiling, or the length is known
  to fit it, so that there is nothing to fortify; and glibc's fortified
  printf family needs GCC's __builtin_va_arg_pack in C++, which clang does
  not have (the program's .comment names the compilers that built it).
Where the program has no debug information (a Release build) or its
compiler recorded no options in it (clang), the build's objects decide
control-flow protection (each object built with it carries the property
note) and the other two are skipped, saying why: nothing in the program
tells. A build type that does not
optimise fortifies nothing (glibc's checks need the optimiser): with
fortified=False that verdict is skipped too.
Debian 13's hardening-check also reports AArch64's branch protection (BTI
and PAC, -mbranch-protection) for programs of every architecture: an
x86-64 program has none to have.
"""

import os
import re
import subprocess

from checks import check, skip

# The calls that _FORTIFY_SOURCE checks only where the compiler knows the
# destination's size and not the length (a length known to fit needs no
# check: the driver's readlink of /proc/self/exe into a buffer of its own).
SIZE_DEPENDENT = {"memcpy", "memmove", "memset", "read", "readlink"}
# The variadic calls glibc fortifies only where the compiler has
# __builtin_va_arg_pack (in C++).
VA_ARG_PACK = {"printf", "fprintf", "sprintf", "snprintf", "dprintf", "asprintf", "syslog", "wprintf", "fwprintf",
               "swprintf"}


def unfortifiable(unstripped):
    """The calls no compiler that built the program could have fortified
    where they stand."""
    comment = subprocess.run(["readelf", "-p", ".comment", unstripped], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True, errors="replace").stdout
    return SIZE_DEPENDENT | (VA_ARG_PACK if "clang version" in comment else set())


def compile_units(unstripped):
    """The producers of the program's C++ compile units (ours: the C and
    C++ run time brings none), or a reason why its options cannot be read."""
    sections = subprocess.run(["readelf", "-S", "-W", unstripped], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, errors="replace").stdout
    if ".debug_info" not in sections:
        return None, "the program has no debug information to read the compile options from"
    dump = subprocess.run(["readelf", "--debug-dump=info", unstripped], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True, errors="replace").stdout
    producers = []
    for unit in re.split(r"\(DW_TAG_compile_unit\)", dump)[1:]:
        header = unit.split("Abbrev Number", 1)[0]
        producer = re.search(r"DW_AT_producer\s*:\s*(?:\([^)]*\):\s*)?(.*)", header)
        language = re.search(r"DW_AT_language\s*:\s*\S+\s*\((.*)\)", header)
        if producer and language and "C++" in language.group(1):
            producers.append(producer.group(1).strip())
    if not producers:
        return None, "the debug information holds no C++ compile unit"
    if not any(word.startswith("-") for p in producers for word in p.split()):
        return None, f"its compiler recorded no options in the debug information ({producers[0]})"
    return producers, ""


def compiled_with(producers, option):
    """The compile units not built with option."""
    return [p for p in producers if not any(w == option or w.startswith(option + "=") for w in p.split())]


def without_cet_note(build_dir):
    """The build's objects (under build_dir) without x86-64 CET's property
    note, or None when there are none."""
    objects = [os.path.join(folder, name) for folder, _, names in os.walk(build_dir) for name in names
               if name.endswith(".o")]
    if not objects:
        return None
    return [o for o in objects if not re.search(r"^\s+Properties: x86 feature: IBT, SHSTK", subprocess.run(
        ["readelf", "-n", o], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout, re.M)]


def check_hardening(path, name, unstripped, x86_64=True, fortified=True, build_dir=None):
    """fortified: whether the build type fortifies (it optimises); build_dir:
    the build tree whose objects the program is linked from."""
    report = subprocess.run(["hardening-check", "--verbose", path], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True).stdout
    lines = dict(re.findall(r"^ (\S[^:]*): (.*)$", report, re.M))
    unprotected = set(re.findall(r"^\tunprotected: (\S+)$", report, re.M))
    check(f"{name}: hardening-check reports", bool(lines), report)
    producers, unreadable = compile_units(unstripped)
    # The option each verdict is decided by where the binary cannot tell.
    decided_by = {
        "Stack clash protection": "-fstack-clash-protection",
        "Branch Protection": None if x86_64 else "-mbranch-protection",
        "Control flow integrity": "-fcf-protection" if x86_64 else None,
    }
    for feature, verdict in lines.items():
        ok = verdict.startswith("yes")
        if feature == "Fortify Source functions" and not ok:
            if not fortified:
                skip(f"{name}: {feature}",
                     f"{verdict}; the build type fortifies nothing (it does not optimise, or its flags turn it off)")
                continue
            allowed = unfortifiable(unstripped)
            ok = verdict == "unknown, no protectable libc functions used" or (
                verdict == "no, only unprotected functions found!" and unprotected <= allowed)
            verdict += f" (unprotected: {sorted(unprotected)}; unfortifiable here: {sorted(allowed)})"
        elif feature in decided_by and not ok:
            option = decided_by[feature]
            if option == "-fcf-protection" and producers is None and build_dir:
                missing = without_cet_note(build_dir)
                if missing is not None:
                    check(f"{name}: {feature}: the build's objects have control-flow protection", not missing,
                          f"{verdict}; {unreadable}; objects without it: {missing[:1]}")
                    continue
            if option and producers is None:
                skip(f"{name}: {feature}", f"{verdict}; {unreadable}")
                continue
            missing = compiled_with(producers, option) if option else []
            ok, verdict = not missing, f"{verdict}; compile units without the option: {missing[:1]}"
        check(f"{name}: {feature}", ok, verdict)
