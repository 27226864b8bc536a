#!/usr/bin/python3
"""Instructions per iteration of the calculation and of its baseline.

Runs calc_bench's BM_Calculate_StartupExample and
BM_Baseline_FromCharsToChars under valgrind --tool=callgrind and prints, for
each, the instructions one iteration of its loop executes (everything the
benchmark times: the work, building and dropping its result, the loop),
and the ratio. An iteration is counted by a call it makes exactly once:
talvero::calculate, and std::from_chars for the pitch.

  calc_instructions.py BUILD_DIR
"""

import os
import re
import subprocess
import sys
import tempfile

BENCHMARKS = {  # benchmark: the call made once per iteration
    "BM_Calculate_StartupExample": "talvero::calculate(",
    "BM_Baseline_FromCharsToChars": "std::from_chars(char const*, char const*, double&",
}


def functions(path):
    """Per function name: its own instructions, and per callee (calls, inclusive)."""
    names = {}
    own = {}
    edges = {}
    current = callee = None
    calls = 0
    pending_call = False

    def name_of(ref):
        match = re.match(r"\((\d+)\)(?: (.*))?", ref)
        if not match:
            return ref
        if match.group(2) is not None:
            names[match.group(1)] = match.group(2)
        return names[match.group(1)]

    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("fn="):
                current = name_of(line[3:])
                own.setdefault(current, 0)
            elif line.startswith(("cfn=", "cfi=", "cfl=")):
                if line.startswith("cfn="):
                    callee = name_of(line[4:])
            elif line.startswith("calls="):
                calls = int(line[6:].split()[0])
                pending_call = True
            elif line[:1].isdigit() or line[:1] in "+-*":
                parts = line.split()
                cost = int(parts[1]) if len(parts) > 1 else 0
                if pending_call:
                    edge = edges.setdefault(current, {}).setdefault(callee, [0, 0])
                    edge[0] += calls
                    edge[1] += cost
                    pending_call = False
                elif current is not None:
                    own[current] += cost
    return own, edges


def main(build_dir):
    program = os.path.join(build_dir, "bin", "calc_bench")
    with tempfile.TemporaryDirectory(prefix="talvero-calc-") as scratch:
        out = os.path.join(scratch, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", program,
                        "--benchmark_filter=" + "|".join(BENCHMARKS), "--benchmark_min_time=0.2"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        own, edges = functions(out)
    per_iteration = {}
    for benchmark, marker in BENCHMARKS.items():
        body = [name for name in own if re.search(rf"\b{benchmark}\(", name)]
        if len(body) != 1:
            sys.exit(f"{benchmark}: found {body}")
        calls = edges.get(body[0], {})
        inclusive = own[body[0]] + sum(cost for _, cost in calls.values())
        iterations = sum(n for callee, (n, _) in calls.items() if callee.startswith(marker))
        if iterations == 0:
            sys.exit(f"{benchmark}: no call of {marker}")
        per_iteration[benchmark] = inclusive / iterations
        print(f"{benchmark:30s} {per_iteration[benchmark]:8.1f} instructions per iteration ({iterations} iterations)")
    ratio = per_iteration["BM_Calculate_StartupExample"] / per_iteration["BM_Baseline_FromCharsToChars"]
    print(f"ratio                          {ratio:8.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
