#!/usr/bin/env python3
"""Driver input for the same-answers test: every rule and every kind of
failure the batch driver knows, the bytes a C run time's text mode would
change (CR LF line ends, a CR alone, Ctrl+Z inside a line and alone, bytes
above 127), then random lines, the last one without a line break.

    make_driver_input.py [--seed N] [--count N] [--no-large-exponents]
    make_driver_input.py --command-lines

Prints the lines on standard output. The same seed always gives the same
bytes, so two builds of the driver can be fed the same input and their
answers compared byte for byte. --no-large-exponents leaves out pitch texts
whose value needs a power of ten beyond 10^27 or more than 19 digits, for a
build whose arithmetic is known to differ there. --command-lines prints
instead the driver's option command lines to compare, one JSON list of
arguments per line.
"""

import argparse
import json
import random
import re
import sys

# Option command lines: answers, the window's messages, bad usage.
COMMAND_LINES = [
    ["--steps", "200", "--micro", "16x", "--belt", "GT2", "--teeth", "20"],
    ["--steps", "400", "--micro", "8x", "--screw", "1.25"],
    ["--micro=64x", "--screw=2"],
    ["--micro", "10", "--belt", "gt2", "--teeth", "255"],
    ["--screw", "1.6e10", "--micro", "256"],
    ["--micro", "q"],
    ["--screw", "1,25"],
    ["--belt", "GT5"],
    ["--teeth", "0"],
    ["--screw", "1e309"],
    ["--foo"],
    ["--steps", "1", "--steps", "2"],
    ["--teeth"],
    ["--screw", "2", "--belt", "GT2"],
    ["--help"],
    ["--version"],
    # Beyond the window: exact leads, names, inches, belts, reductions.
    ["-h"],
    ["--steps", "200", "--micro", "16x", "--screw", "TR8x8"],
    ["--steps", "200", "--micro", "16x", "--screw", "2", "--starts", "4"],
    ["--micro", "16x", "--screw", "5/16-18", "--per-inch", "--precision"],
    ["--micro", "8x", "--screw", "3/8-12 Acme"],
    ["--screw", "tr8x8(p2)"], ["--screw", "M8"], ["--screw", "m8x1"], ["--screw", "SFU1605"], ["--screw", "TR8x8(P3)"],
    ["--lead", "8", "--micro", "256"], ["--lead", "35.2", "--steps", "33", "--micro", "1x"],
    ["--lead", "1e-7"], ["--lead", "1.6e10"], ["--lead", "1e400"], ["--lead", "0"], ["--lead", "0", "--steps", "0"],
    ["--tpi", "18", "--micro", "16x"], ["--tpi", "10", "--starts", "2"], ["--tpi", "0"], ["--tpi", "1,5"],
    ["--belt", "MXL", "--teeth", "20"], ["--belt", "xl"], ["--belt", "T2.5"], ["--belt", "htd-5m"], ["--belt", "GT3"],
    ["--belt-pitch", "2.5", "--teeth", "15"], ["--belt", "MXL", "--teeth", "256"], ["--belt", "GT5", "--precision"],
    ["--micro", "16x", "--belt", "GT2", "--teeth", "20", "--ratio", "20:60"],
    ["--micro", "16x", "--screw", "5", "--ratio", "1:5,16:60"], ["--ratio", "1e-3:7.5"],
    ["--ratio", "20:0"], ["--ratio", "20"], ["--ratio", "20:60,"], ["--ratio", "-1:3"],
    # Calibration, precision, feed, firmware.
    ["--current", "80", "--calibrate", "100:98.5"], ["--current", "80", "--calibrate", "100:98.5", "--per-inch"],
    ["--micro", "16x", "--screw", "TR8x8", "--calibrate", "100:98.5", "--precision"],
    ["--current", "80", "--calibrate", "100:0"], ["--current", "0", "--precision"], ["--current", "abc", "--feed", "1"],
    ["--micro", "16x", "--belt", "GT2", "--teeth", "20", "--feed", "25000"],
    ["--micro", "16x", "--belt", "GT2", "--teeth", "20", "--feed", "25000", "--max-rate", "40000"],
    ["--micro", "16x", "--screw", "TR8x8", "--firmware", "grbl", "--axis", "X"],
    ["--micro", "16x", "--screw", "TR8x8", "--firmware", "marlin", "--axis", "e"],
    ["--micro", "16x", "--screw", "TR8x8", "--firmware", "reprap", "--axis", "U"],
    ["--micro", "16x", "--belt", "GT2", "--teeth", "20", "--ratio", "20:60,1:2", "--firmware", "klipper", "--axis", "Y"],
    ["--current", "93", "--firmware", "klipper", "--axis", "E"],
    ["--micro", "16x", "--screw", "TR8x8", "--firmware", "fluidnc", "--axis", "z"],
    # Bad usage of the new options.
    ["--steps", "--micro", "8x"], ["--lead", "8", "--tpi", "18"], ["--belt", "GT2", "--belt-pitch", "2"],
    ["--current", "80", "--teeth", "20", "--calibrate", "1:1"], ["--starts", "2"], ["--screw", "TR8x8", "--starts", "2"],
    ["--axis", "X"], ["--firmware", "grbl"], ["--firmware", "smoothie", "--axis", "X"],
    ["--firmware", "grbl", "--axis", "E"], ["--max-rate", "5"], ["--current", "80"], ["--per-inch=1"], ["-h", "-h"],
]

START = {"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt",
         "belt": 0, "beltText": "HTD-3M", "teeth": "16"}

STEPS = ["200", "400", "0", "1", "65535", "65536", "-1", " 200", "200 ", "+200", "-0", "$C8", "x10", "0XfF",
         "0x", "$", "", "   ", "+", "2147483647", "2147483648", "-2147483648", "-2147483649", "FFFFFFFF",
         "$FFFFFFFF", "$100000000", "0000000000200", "2\t", "abc", "2 00", "1e3", "2.0"]
MICRO = [(0, "1x"), (1, "2x"), (2, "4x"), (3, "8x"), (4, "16x"), (5, "32x"), (-1, "64x"), (-1, "128x"),
         (-1, "256x"), (-1, "257x"), (-1, "10"), (-1, "0x"), (-1, "x"), (-1, ""), (-1, "8X"), (-1, " 8x"),
         (6, "?"), (-7, "?"), (-1, "abc")]
PITCH = ["1.25", "2", "3", "8", "0", ".", "-1.25", " 1.25 ", "1,25", "1.25\t", "", "   ", "+.5", "-.", "e5",
         "1e", "1e+", "2E-", "1e-7", "1.6e10", "1e309", "1.7976931348623157e308", "1.797693135e308",
         "2e-308", "4.9e-324", "2e-324", "1e-400", "1e-4950", "1e499", "1e500", "1e5000", "1e4932",
         "1.18e4932", "1.19e4932", "1e-4940", "0.05140167", "2e126", "12345678901234567890123",
         "0.000000000000000000000000000001", "1.0005", "2.0005", "2.0625", "123456789.123",
         "9999999999.9996", "0.00000001", "0e999", "-0", "1..2", "1.2.3", "++1", "0x10", "1_000"]
BELT = [(0, "HTD-3M"), (1, "GT2"), (-1, "htd-3m"), (-1, "gt2"), (-1, "T5"), (-1, ""), (2, "?"), (-1, "Zähne")]
TEETH = ["16", "20", "0", "255", "256", "272", "-1", "$10", " 16", "16 ", "", "x", "1.5", "4294967296"]
INVALID = ["{not json", "", "[1, 2]", "42", "\"text\"", "null", "{}",
           '{"steps": 200, "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, '
           '"beltText": "", "teeth": "16"}',
           '{"steps": "200", "micro": 3.5, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, '
           '"beltText": "", "teeth": "16"}',
           '{"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "chain", "belt": 0, '
           '"beltText": "", "teeth": "16"}',
           '{"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, '
           '"beltText": ""}',
           '{"steps": "20\\u0000", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, '
           '"beltText": "", "teeth": "16"}']
# Lines whose bytes a text-mode stream would change: each must reach the
# driver and be answered as is.
_START = json.dumps(START).encode()
RAW = [_START + b"\r", _START + b"\r", _START[:-1] + b', "x": "\x1a"}', b"\x1a", _START + b"\r" + _START,
       b'{"steps": "\xc3\xa4\xff"}', b"\xff\xfe"]


def large_exponent(text):
    """True for a pitch whose value needs more than 19 digits or 10^27."""
    m = re.fullmatch(r" *[+-]?(\d*)\.?(\d*)(?:[eE]([+-]?)(\d*))? *", text)
    if not m:
        return False
    digits = (m.group(1) + m.group(2)).lstrip("0")
    exponent = int(m.group(4) or 0) * (-1 if m.group(3) == "-" else 1) - len(m.group(2))
    return len(digits) > 19 or abs(exponent) > 27


def line(**changes):
    fields = dict(START)
    fields.update(changes)
    return json.dumps(fields, ensure_ascii=False)


def random_pitch(rng):
    kind = rng.randrange(4)
    if kind == 0:
        return f"{rng.uniform(0.1, 20):.{rng.randrange(1, 9)}f}"
    if kind == 1:
        return f"{rng.randrange(1, 10**rng.randrange(1, 22))}e{rng.randrange(-60, 60)}"
    if kind == 2:
        return f"{rng.random():.{rng.randrange(1, 25)}f}e{rng.randrange(-330, 330)}"
    return rng.choice(PITCH)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=3000)
    parser.add_argument("--no-large-exponents", action="store_true")
    parser.add_argument("--command-lines", action="store_true")
    args = parser.parse_args()
    if args.command_lines:
        sys.stdout.write("".join(json.dumps(c) + "\n" for c in COMMAND_LINES))
        return
    keep = (lambda p: not large_exponent(p)) if args.no_large_exponents else (lambda p: True)

    out = []
    for drive in ("screw", "belt"):
        out += [line(drive=drive, steps=s) for s in STEPS]
        out += [line(drive=drive, micro=i, microText=t) for i, t in MICRO]
        out += [line(drive=drive, pitch=p) for p in PITCH if keep(p)]
    out += [line(belt=i, beltText=t) for i, t in BELT]
    out += [line(teeth=t) for t in TEETH]
    out += [line(steps="0", pitch="0", drive="screw"), line(steps="0", teeth="0"), line(steps="65536", teeth="256")]
    out += INVALID
    fixed = len(out)

    rng = random.Random(args.seed)
    while len(out) < args.count + len(INVALID):
        pitch = random_pitch(rng)
        if not keep(pitch):
            continue
        # Mostly well-formed fields, so that most random lines reach the
        # arithmetic and the formatting; now and then a bad one.
        rare = lambda: rng.random() < 0.05
        micro = rng.choice(MICRO) if rare() else rng.choice(MICRO[:9])
        belt = rng.choice(BELT) if rare() else rng.choice(BELT[:2])
        steps = rng.choice(STEPS) if rare() else str(rng.randrange(0, 65536))
        teeth = rng.choice(TEETH) if rare() else str(rng.randrange(0, 256))
        out.append(line(steps=steps, micro=micro[0], microText=micro[1], pitch=pitch,
                        drive=rng.choice(["screw", "belt"]), belt=belt[0], beltText=belt[1], teeth=teeth))
    lines = [l.encode() for l in out]
    lines[fixed:fixed] = RAW
    sys.stdout.buffer.write(b"\n".join(lines))


if __name__ == "__main__":
    main()
