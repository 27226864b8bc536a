#!/usr/bin/python3
"""Same answers everywhere: the batch driver of this build and a reference
driver (a host build's) get the same generated input (every rule, every
kind of failure, the bytes a text-mode stream would change, thousands of
random lines) and must answer byte for byte alike; so must their option
command lines (output, messages, exit status).

Usage: same_answers.py [--stderr-crlf] REFERENCE -- COMMAND...

COMMAND starts this build's driver (through its emulator). --stderr-crlf:
this build's standard error is a text stream with CR LF line ends (Windows),
so its messages are compared with their line ends made LF.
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


def command_line_differences(reference, target, stderr_crlf):
    """The option command lines on which the two drivers differ."""
    listed = subprocess.run([sys.executable, os.path.join(HERE, "make_driver_input.py"), "--command-lines"],
                            stdout=subprocess.PIPE, check=True, text=True).stdout
    differ = 0
    for args in map(json.loads, listed.splitlines()):
        want, have = (subprocess.run(command + args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE) for command in (reference, target))
        have_stderr = have.stderr.replace(b"\r\n", b"\n") if stderr_crlf else have.stderr
        if (want.returncode, want.stdout, want.stderr) != (have.returncode, have.stdout, have_stderr):
            differ += 1
            print(f"FAIL {' '.join(args)}")
            print(f"  reference: {want.returncode} {want.stdout!r} {want.stderr!r}")
            print(f"  here:      {have.returncode} {have.stdout!r} {have.stderr!r}")
    if not differ:
        print(f"same answers: {len(listed.splitlines())} command lines")
    return differ


def main(argv):
    stderr_crlf = argv[1:2] == ["--stderr-crlf"]
    if stderr_crlf:
        argv = argv[:1] + argv[2:]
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
    command_lines_differ = command_line_differences(reference, target, stderr_crlf)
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
