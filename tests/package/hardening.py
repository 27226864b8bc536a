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
  program calls memcpy, memmove or memset only where the destination's
  size is not known when compiling, so that there is nothing to fortify.
Debian 13's hardening-check also reports AArch64's branch protection (BTI
and PAC, -mbranch-protection) for programs of every architecture: an
x86-64 program has none to have.
"""

import re
import subprocess

from checks import check

# The calls that _FORTIFY_SOURCE checks only where the compiler knows the
# destination's size.
SIZE_DEPENDENT = {"memcpy", "memmove", "memset"}


def compiled_with(unstripped, option):
    """The compile units of our C++ code not built with option."""
    dump = subprocess.run(["readelf", "--debug-dump=info", unstripped], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True, errors="replace").stdout
    producers = [p for p in re.findall(r"DW_AT_producer\s*:\s*(?:\(indirect string[^)]*\):\s*)?(.*)", dump)
                 if "C++" in p]
    if not producers:
        return ["(no compile units)"]
    return [p for p in producers if not any(w == option or w.startswith(option + "=") for w in p.split())]


def check_hardening(path, name, unstripped, x86_64=True):
    report = subprocess.run(["hardening-check", "--verbose", path], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True).stdout
    lines = dict(re.findall(r"^ (\S[^:]*): (.*)$", report, re.M))
    unprotected = set(re.findall(r"^\tunprotected: (\S+)$", report, re.M))
    check(f"{name}: hardening-check reports", bool(lines), report)
    for feature, verdict in lines.items():
        ok = verdict.startswith("yes")
        if feature == "Fortify Source functions" and not ok:
            ok = verdict == "unknown, no protectable libc functions used" or (
                verdict == "no, only unprotected functions found!" and unprotected <= SIZE_DEPENDENT)
            verdict += f" (unprotected: {sorted(unprotected)})"
        elif feature == "Stack clash protection" and not ok:
            missing = compiled_with(unstripped, "-fstack-clash-protection")
            ok, verdict = not missing, f"{verdict}; compile units without the option: {missing[:1]}"
        elif feature == "Branch Protection" and not ok:
            missing = [] if x86_64 else compiled_with(unstripped, "-mbranch-protection")
            ok, verdict = not missing, f"{verdict}; compile units without the option: {missing[:1]}"
        elif feature == "Control flow integrity" and not ok:
            missing = compiled_with(unstripped, "-fcf-protection") if x86_64 else []
            ok, verdict = not missing, f"{verdict}; compile units without the option: {missing[:1]}"
        check(f"{name}: {feature}", ok, verdict)
