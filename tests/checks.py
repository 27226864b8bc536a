"""The checks of a test script: each on a line of its own, "ok" or "FAIL",
what was checked and, when it failed, what was found; counted for the
closing line ("N passed, M failed") and the exit status. A check that this
build or host cannot decide is skipped ("skip", and why), neither passed
nor failed.

    from checks import check, check_equal, exit_status
    check("the driver answers", out == expected, out)
    check_equal("motor steps", text_of(steps), "200")
    sys.exit(exit_status())
"""

failures = []
passes = []
skips = []


def check(what, ok, detail=""):
    """Notes one check; detail is printed when it failed. Returns ok."""
    if not isinstance(what, str):
        raise TypeError(f"check(what, ok, detail): what must be the text, got {what!r}")
    print(("ok   " if ok else "FAIL ") + what + (f": {detail}" if detail and not ok else ""))
    (passes if ok else failures).append(what)
    return bool(ok)


def check_equal(what, actual, expected):
    return check(what, actual == expected, f"expected {expected!r}, got {actual!r}")


def skip(what, why):
    """Notes a check that cannot be decided here, and why."""
    print(f"skip {what}: {why}")
    skips.append(what)


def exit_status():
    print(f"{len(passes)} passed, {len(failures)} failed" + (f", {len(skips)} skipped" if skips else ""))
    return 1 if failures else 0
