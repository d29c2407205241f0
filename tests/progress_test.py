#!/usr/bin/env python3
"""turing-grade's progress line: on a terminal, a line on standard error that rewrites itself once
the work has gone on for a second, and is taken away before any other line; into a file, nothing
of it. The machines count for ever, and a signal ends them once the test has seen what it needs.

Usage: tests/progress_test.py BUILD_DIR
"""
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import check  # noqa: E402

GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")
# Counts for ever on the tape "x", never repeating itself: no proof ends it.
COUNTER = ("00, ,<,ret\ninc,0,1,ret\ninc, ,1,ret\ninc,1,0,c\nc,0,>,inc\n"
           "ret,1,<,ret\nret,0,<,ret\nret,x,>,inc\n")
CAP = 1 << 20
PATIENCE = 60
STOPPED = b"turing-grade: stopped by SIGTERM with 0 of 3 machines' results written: they are not complete\n"


def start(directory, error):
    def defaults():
        signal.signal(signal.SIGTERM, signal.SIG_DFL)
    return subprocess.Popen([GRADE, "-j", "1", "--steps", "100000000000", "--cases", "cases.txt",
                             "m0", "m1", "m2"], cwd=directory, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=error, preexec_fn=defaults)


def cpu_seconds(pid):
    """The processor time the program has used, from /proc."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


with tempfile.TemporaryDirectory() as directory:
    for number in range(3):
        os.mkdir(os.path.join(directory, f"m{number}"))
        with open(os.path.join(directory, f"m{number}", "src.txt"), "w") as src:
            src.write(COUNTER)
    with open(os.path.join(directory, "cases.txt"), "w") as cases:
        cases.write('"x" => limit\n')

    # On a terminal: the line comes; a signal takes it away before its own line.
    main, side = os.openpty()
    program = start(directory, side)
    os.close(side)
    seen = b""
    deadline = time.monotonic() + PATIENCE
    signalled = False
    while len(seen) < CAP and time.monotonic() < deadline:
        if not signalled and b"machines, " in seen:
            program.send_signal(signal.SIGTERM)
            signalled = True
        ready, _, _ = select.select([main], [], [], 0.1)
        try:
            data = os.read(main, 4096) if ready else b""
        except OSError:  # the program has ended and closed the terminal
            break
        if ready and not data:
            break
        seen += data
    if not signalled:
        program.kill()
    program.wait(timeout=PATIENCE)
    check(signalled, f"no progress line: {seen[:200]!r}")
    pieces = seen.replace(b"\r\n", b"\n").split(b"\r")  # the terminal ends its lines with CR LF
    shown = [piece.decode() for piece in pieces[1:-1] if piece.strip()]
    check(shown and all(re.fullmatch(r"turing-grade: 0 of 3 machines, \d+ s *", line)
                        for line in shown), shown)
    check(not pieces[-2].strip() and pieces[-1] == STOPPED, f"not taken away: {seen[-200:]!r}")

    # Into a file: once the work has gone on for well over a second, nothing but the signal's line.
    with tempfile.TemporaryFile() as error:
        program = start(directory, error)
        deadline = time.monotonic() + PATIENCE
        while cpu_seconds(program.pid) < 1.5 and time.monotonic() < deadline:
            time.sleep(0.05)
        program.send_signal(signal.SIGTERM)
        program.wait(timeout=PATIENCE)
        error.seek(0)
        check(error.read() == STOPPED, "a progress line into a file")
print("the progress line shows on a terminal and is taken away, and never into a file")
