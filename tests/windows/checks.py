"""The checks of a test script: each printed on a line of its own, the
failed ones counted for the exit status."""

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def exit_status():
    print(f"{len(failures)} failed")
    return 1 if failures else 0
