#!/usr/bin/env python3
"""The Windows driver under wine answers exactly as the Linux driver: the
same input gives the same bytes out.

  same_answers.py --prefix DIR --dlls DIRS --linux DRIVER --windows DRIVER.exe --generator make_driver_input.py

Inputs: the generated lines (every rule, every failure kind, random lines)
and a few raw byte sequences a Windows C run time in text mode would
mangle: CRLF line ends, a Ctrl+Z byte, a final line without newline.
Then the option command lines: the same output and exit status, and the
same message (standard error is a text stream on Windows: CRLF there).
"""

import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_run  # noqa: E402

# Large exponents included: the arithmetic is our own, not the C library's.
GENERATOR_ARGS = ["--seed", "20261216", "--count", "3000"]

START = (b'{"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", '
         b'"belt": 0, "beltText": "HTD-3M", "teeth": "16"}')
# fmt: off
RAW_INPUTS = {
    "crlf line ends":       START + b"\r\n" + START + b"\r\n",
    "ctrl-z inside a line": START[:-1] + b', "x": "\x1a"}\n' + START + b"\n",
    "ctrl-z alone":         b"\x1a\n" + START + b"\n",
    "cr alone":             START + b"\r" + START + b"\n",
    "no final newline":     START + b"\n" + START,
    "bytes above 127":      b'{"steps": "\xc3\xa4\xff"}\n' + START + b"\n",
}
# fmt: on


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--dlls", default="")
    parser.add_argument("--linux", required=True)
    parser.add_argument("--windows", required=True)
    parser.add_argument("--generator", required=True)
    args = parser.parse_args()

    env = wine_run.wine_env(args.prefix, [d for d in args.dlls.split(":") if d])
    wine_run.ensure_prefix(args.prefix, env)
    generated = subprocess.run([sys.executable, args.generator] + GENERATOR_ARGS, check=True,
                               stdout=subprocess.PIPE).stdout
    inputs = {"generated": generated, **RAW_INPUTS}

    failures = 0
    for name, data in inputs.items():
        linux = subprocess.run([args.linux], input=data, stdout=subprocess.PIPE, check=True).stdout
        windows = subprocess.run([wine_run.WINE, args.windows], input=data, stdout=subprocess.PIPE,
                                 env=env, check=False).stdout
        lines = data.count(b"\n") + (0 if data.endswith(b"\n") else 1)
        if not linux or linux.count(b"\n") != lines:
            answers = linux.count(b"\n")
            print(f"{name}: the Linux driver gave {answers} answers to {lines} lines")
            failures += 1
        elif windows != linux:
            a, b = linux.splitlines(keepends=True), windows.splitlines(keepends=True)
            first = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
            print(f"{name}: answers differ from line {first + 1} "
                  f"({len(b)} Windows lines, {len(a)} Linux lines)")
            print("  input:  ", data.splitlines()[first][:300] if first < len(data.splitlines()) else b"")
            print("  linux:  ", a[first][:300] if first < len(a) else b"<none>")
            print("  windows:", b[first][:300] if first < len(b) else b"<none>")
            failures += 1
        else:
            print(f"{name}: {lines} lines, identical answers")

    listed = subprocess.run([sys.executable, args.generator, "--command-lines"], check=True,
                            stdout=subprocess.PIPE, text=True).stdout
    for command_line in map(json.loads, listed.splitlines()):
        linux = subprocess.run([args.linux, *command_line], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
        windows = subprocess.run([wine_run.WINE, args.windows, *command_line], stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        want = (linux.returncode, linux.stdout, linux.stderr)
        have = (windows.returncode, windows.stdout, windows.stderr.replace(b"\r\n", b"\n"))
        if have != want:
            print(f"{' '.join(command_line)}: differs")
            print("  linux:  ", want)
            print("  windows:", have)
            failures += 1
        else:
            print(f"{' '.join(command_line)}: identical")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
