#!/usr/bin/python3
"""Same answers everywhere: the batch driver of this build and the host's
x86-64 driver get the same generated input (every rule, every kind of
failure, thousands of random lines) and must answer byte for byte alike.

Usage: same_answers.py HOST_DRIVER -- COMMAND...   (COMMAND starts this build's driver)
"""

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


def main(argv):
    if len(argv) < 4 or argv[2] != "--":
        sys.exit(__doc__)
    host, target = [argv[1]], argv[3:]
    with tempfile.TemporaryDirectory(prefix="talvero-same-") as scratch:
        input_path = os.path.join(scratch, "in.jsonl")
        with open(input_path, "wb") as out:
            subprocess.run([sys.executable, os.path.join(HERE, "make_driver_input.py"), "--seed", str(SEED),
                            "--count", str(COUNT)], stdout=out, check=True)
        with open(input_path, "rb") as f:
            lines = f.read().split(b"\n")
        expected, got = answers(host, input_path), answers(target, input_path)

    if expected == got:
        print(f"same answers: {len(lines) - 1} lines, {len(expected)} bytes identical")
        return 0
    want, have = expected.split(b"\n"), got.split(b"\n")
    differ = [i for i in range(max(len(want), len(have)))
              if i >= len(want) or i >= len(have) or want[i] != have[i]]
    print(f"FAIL {len(differ)} of {len(want) - 1} answers differ ({len(want) - 1} host, {len(have) - 1} here)")
    for i in differ[:10]:
        print(f"line {i + 1}: {lines[i][:300]!r}")
        print(f"  host: {want[i] if i < len(want) else b'(none)'!r}")
        print(f"  here: {have[i] if i < len(have) else b'(none)'!r}")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
