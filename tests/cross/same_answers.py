#!/usr/bin/python3
"""Same answers everywhere: the batch driver of this build and a reference
driver (a host build's) get the same generated input (every rule, every
kind of failure, the bytes a text-mode stream would change, thousands of
random lines) and must answer byte for byte alike; so must their option
command lines (output, messages, exit status).

Usage: same_answers.py [--manual-file NAME] REFERENCE -- COMMAND...

COMMAND starts this build's driver (through its emulator). Standard error
is compared byte for byte too: its lines end with LF alone everywhere.
--manual-file: this build's help sends the reader to the manual file NAME
instead of the manual page, in its one line that says where the manual is;
every other line of the help is the reference's.
"""

import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SEED, COUNT = 20261216, 5000


def answers(command, input_path):
    with open(input_path, "rb") as stdin:
        run = subprocess.run(command, stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if run.returncode != 0:
        sys.exit(f"{command[-1]} exited with {run.returncode}: {run.stderr.decode(errors='replace')[-2000:]}")
    return run.stdout


def same_help_but_the_manual(want, have, manual_file):
    """The help of a build whose manual is a file: the reference's, but for
    the one line that names the manual, which names manual_file."""
    want_lines, have_lines = want.split(b"\n"), have.split(b"\n")
    if len(want_lines) != len(have_lines):
        return False
    differ = [(w, h) for w, h in zip(want_lines, have_lines) if w != h]
    return len(differ) == 1 and manual_file.encode() in differ[0][1] and manual_file.encode() not in differ[0][0]


def command_line_differences(reference, target, manual_file):
    """The option command lines on which the two drivers differ."""
    listed = subprocess.run([sys.executable, os.path.join(HERE, "make_driver_input.py"), "--command-lines"],
                            stdout=subprocess.PIPE, check=True, text=True).stdout
    differ = 0
    for args in map(json.loads, listed.splitlines()):
        want, have = (subprocess.run(command + args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE) for command in (reference, target))
        if manual_file and args in (["--help"], ["-h"]):
            same = (want.returncode, want.stderr) == (have.returncode, have.stderr) and \
                same_help_but_the_manual(want.stdout, have.stdout, manual_file)
        else:
            same = (want.returncode, want.stdout, want.stderr) == (have.returncode, have.stdout, have.stderr)
        if not same:
            differ += 1
            print(f"FAIL {' '.join(args)}")
            print(f"  reference: {want.returncode} {want.stdout!r} {want.stderr!r}")
            print(f"  here:      {have.returncode} {have.stdout!r} {have.stderr!r}")
    if not differ:
        print(f"same answers: {len(listed.splitlines())} command lines")
    return differ


def main(argv):
    manual_file = None
    if argv[1:2] == ["--manual-file"]:
        manual_file = argv[2]
        argv = argv[:1] + argv[3:]
    if len(argv) < 4 or argv[2] != "--":
        sys.exit(__doc__)
    reference, target = [argv[1]], argv[3:]
    with tempfile.TemporaryDirectory(prefix="talvero-same-") as scratch:
        input_path = os.path.join(scratch, "in.jsonl")
        with open(input_path, "wb") as out:
            subprocess.run([sys.executable, os.path.join(HERE, "make_driver_input.py"), "--seed", str(SEED),
                            "--count", str(COUNT)], stdout=out, check=True)
        with open(input_path, "rb") as f:
            lines = f.read().split(b"\n")
        expected, got = answers(reference, input_path), answers(target, input_path)

    # One answer a line, the last one (no line break) included: else the
    # comparison below would prove nothing about the lines left out.
    answered = expected.count(b"\n")
    if answered != len(lines):
        print(f"FAIL the reference driver gave {answered} answers to {len(lines)} lines")
        return 1
    command_lines_differ = command_line_differences(reference, target, manual_file)
    if expected == got:
        print(f"same answers: {len(lines)} lines, {len(expected)} bytes identical")
        return 1 if command_lines_differ else 0
    want, have = expected.split(b"\n"), got.split(b"\n")
    differ = [i for i in range(max(len(want), len(have)))
              if i >= len(want) or i >= len(have) or want[i] != have[i]]
    print(f"FAIL {len(differ)} of {len(want) - 1} answers differ ({len(want) - 1} reference, {len(have) - 1} here)")
    for i in differ[:10]:
        print(f"line {i + 1}: {lines[i][:300] if i < len(lines) else b'(none)'!r}")
        print(f"  reference: {want[i] if i < len(want) else b'(none)'!r}")
        print(f"  here:      {have[i] if i < len(have) else b'(none)'!r}")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
