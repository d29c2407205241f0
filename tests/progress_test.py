#!/usr/bin/env python3
"""turing-grade's progress line: on a terminal, a line on standard error that rewrites itself once
the work has gone on for a second, and is taken away at the end; into a file, nothing of it.

Usage: tests/progress_test.py BUILD_DIR
"""
import os
import re
import select
import subprocess
import sys
import tempfile
import time

GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")
# Counts for ever on the tape "x", never repeating itself: each case runs to the bound on steps.
COUNTER = ("00, ,<,ret\ninc,0,1,ret\ninc, ,1,ret\ninc,1,0,c\nc,0,>,inc\n"
           "ret,1,<,ret\nret,0,<,ret\nret,x,>,inc\n")
CAP = 1 << 20


def check(condition, message):
    if not condition:
        print("FAIL:", message)
        sys.exit(1)


def grade(directory, error):
    """Grades the class, standard error on the given descriptor; gives what the terminal got."""
    machines = sorted(name for name in os.listdir(directory) if name.startswith("m"))
    return subprocess.Popen([GRADE, "-j", "1", "--steps", "3000000", "--cases", "cases.txt",
                             *machines], cwd=directory, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=error)


with tempfile.TemporaryDirectory() as directory:
    for number in range(12):
        os.mkdir(os.path.join(directory, f"m{number:02}"))
        with open(os.path.join(directory, f"m{number:02}", "src.txt"), "w") as src:
            src.write(COUNTER)
    with open(os.path.join(directory, "cases.txt"), "w") as cases:
        cases.write('"x" => limit\n')

    main, side = os.openpty()
    program = grade(directory, side)
    os.close(side)
    seen = b""
    deadline = time.monotonic() + 120
    while len(seen) < CAP and time.monotonic() < deadline:
        ready, _, _ = select.select([main], [], [], 1)
        try:
            data = os.read(main, 4096) if ready else b""
        except OSError:  # the program has ended and closed the terminal
            break
        if ready and not data:
            break
        seen += data
    check(program.wait(timeout=60) == 0, "status")
    lines = seen.split(b"\r")
    shown = [line.decode() for line in lines[1:-1] if line.strip()]
    check(shown, f"no progress line: {seen[:200]!r}")
    check(all(re.fullmatch(r"turing-grade: \d+ of 12 machines, \d+ s(, about \d+ s left)? *", line)
              for line in shown), shown)
    check(seen.endswith(b"\r") and not lines[-2].strip(), f"not taken away: {seen[-100:]!r}")

    with tempfile.TemporaryFile() as error:
        check(grade(directory, error).wait(timeout=120) == 0, "status into a file")
        error.seek(0)
        check(error.read() == b"", "a progress line into a file")
print("the progress line shows on a terminal and is taken away, and never into a file")
