#!/usr/bin/env python3
"""A termination signal ends both programs with whole lines: turing while a slow reader keeps
reading (and its note repeated on standard error), turing-grade while a run is slow or while its
output waits on a reader that does not read (whole rows, and a line that says how far it got).

Every wait is bounded by a clock and every output collected by a cap.

Usage: tests/signals_test.py BUILD_DIR
"""
import array
import csv
import fcntl
import io
import os
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import check  # noqa: E402

TURING = os.path.join(os.path.abspath(sys.argv[1]), "turing")
GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")
CAP = 64 << 20
PATIENCE = 30
F_GETPIPE_SZ = 1032


def machine(directory, name, src, tape):
    path = os.path.join(directory, name)
    os.mkdir(path)
    with open(os.path.join(path, "src.txt"), "w") as file:
        file.write(src)
    with open(os.path.join(path, "input.txt"), "w") as file:
        file.write(tape + "\n")
    return path


def start(command, directory, error):
    def defaults():
        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGPIPE):
            signal.signal(number, signal.SIG_DFL)

    return subprocess.Popen(command, cwd=directory, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=error, preexec_fn=defaults)


def read_slowly(program, piece, pause, deadline, enough=lambda out: False):
    """Reads the output a piece at a time with a pause between, to its end, the deadline, or until
    what it has read is enough."""
    out = bytearray()
    fd = program.stdout.fileno()
    while len(out) < CAP and time.monotonic() < deadline and not enough(out):
        ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        data = os.read(fd, piece)
        if not data:
            break
        out += data
        time.sleep(pause)
    return bytes(out)


def read_to_the_end(program):
    return read_slowly(program, 1 << 16, 0, time.monotonic() + PATIENCE)


def wait_for_half_a_pipe(program):
    """Waits until the pipe that carries standard output is half full: the program writes, and will
    soon wait for the reader. (A full pipe may hold a page per write, less than its capacity.)"""
    fd = program.stdout.fileno()
    capacity = fcntl.fcntl(fd, F_GETPIPE_SZ)
    held = array.array("i", [0])
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        fcntl.ioctl(fd, termios.FIONREAD, held)
        if held[0] >= capacity // 2:
            return
        time.sleep(0.001)
    check(False, "the output never filled half the pipe")


def ended(program):
    try:
        return program.wait(timeout=PATIENCE)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
        check(False, "the program went on after the signal")


def error_of(error_file):
    error_file.seek(0)
    return error_file.read().decode()


# A machine that never halts, with lines of 200 bytes; its reader takes 20 KiB a second, so the
# bytes buffered when the signal comes take longer than the second the program gives them.
with tempfile.TemporaryDirectory() as directory, tempfile.TemporaryFile() as error:
    path = machine(directory, "bounce", "00, ,a,01\n01,a, ,00\n", "b" * 200)
    program = start([TURING], path, error)
    first = read_slowly(program, 1024, 0.05, time.monotonic() + PATIENCE, lambda out: len(out) > 8192)
    program.send_signal(signal.SIGTERM)
    out = first + read_slowly(program, 1024, 0.05, time.monotonic() + PATIENCE)
    status = ended(program)
    check(status == -signal.SIGTERM, f"turing ended with {status}")
    check(out.endswith(b"\n"), f"turing's output ends inside a line: {out[-80:]!r}")
    lines = out.decode().split("\n")[1:-1]
    tapes = ["b" * 200 + "a", "b" * 200 + " "]
    for number, line in enumerate(lines):
        wanted = [tapes[number // 3 % 2], " " * 200 + "^", ""][number % 3]
        check(line == wanted, f"line {number + 2} is {line!r}")
    note = error_of(error)
    check(note.count("the machine never halts") == 2, f"the note is not repeated last: {note!r}")

# turing-grade: machines that halt at once, and one that counts for ever without a proof.
with tempfile.TemporaryDirectory() as directory:
    counter = "00, ,<,inc\ninc,1,0,l\nl,0,<,inc\ninc,0,1,r\ninc, ,1,r\nr,0,>,r\nr,1,>,r\nr, ,<,inc\n"
    machine(directory, "slow", counter, " " * 40 + "0")
    machine(directory, "fast", "00, ,<,a\na,b,c,a\na,c,#,a\n", " " + "b" * 3000)
    header = ("machine\tcase\toutcome\tsteps\thead\ttape\tverdict\treason\tname\tvisibility\tpoints"
              "\tscore\tpossible")
    arguments = [GRADE, "--format", "tsv", "--steps", "100000000000"]

    def tsv_rows(out):
        return list(csv.reader(io.StringIO(out.decode()), delimiter="\t", quoting=csv.QUOTE_NONE))

    # While the slow run goes on, the rows before it are written and the others are not.
    for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        with tempfile.TemporaryFile() as error:
            program = start(arguments + ["fast", "slow", "fast"], directory, error)
            out = read_slowly(program, 1 << 16, 0, time.monotonic() + PATIENCE,
                              lambda out: out.count(b"\n") == 2)
            program.send_signal(signal_number)
            out += read_to_the_end(program)
            status = ended(program)
            check(status == -signal_number, f"turing-grade ended with {status}")
            rows = tsv_rows(out)
            check(rows[0] == header.split("\t") and len(rows) == 2, f"rows: {out[:200]!r}")
            check(rows[1][:3] == ["fast", "0", "halt"], rows[1][:3])
            said = error_of(error)
            check(said.endswith("with 1 of 3 machines' results written: they are not complete\n")
                  and said.startswith("turing-grade: stopped by SIG"), said)

    # TAP cut short by a signal does not pass: prove reads the plan and finds test points missing.
    with tempfile.TemporaryFile() as error:
        program = start([GRADE, "--format", "tap", "--steps", "100000000000", "fast", "slow"],
                        directory, error)
        out = read_slowly(program, 1 << 16, 0, time.monotonic() + PATIENCE,
                          lambda out: b"ok 1 - fast" in out)
        program.send_signal(signal.SIGTERM)
        out += read_to_the_end(program)
        check(ended(program) == -signal.SIGTERM, "turing-grade did not end by SIGTERM")
        tap = os.path.join(directory, "cut.tap")
        with open(tap, "wb") as file:
            file.write(out)
        proved = subprocess.run(["prove", "--exec", "cat", tap], stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=PATIENCE)
        check(proved.returncode != 0 and b"Bad plan" in proved.stdout + proved.stderr,
              proved.stdout.decode())

    # Its output waits on a reader that does not read; then the reader reads. Rows of 3 KiB.
    with tempfile.TemporaryFile() as error:
        program = start(arguments + ["fast"] * 200, directory, error)
        wait_for_half_a_pipe(program)
        program.send_signal(signal.SIGTERM)
        out = read_slowly(program, 1000, 0.002, time.monotonic() + PATIENCE)
        status = ended(program)
        check(status == -signal.SIGTERM, f"turing-grade ended with {status}")
        check(out.endswith(b"\n"), f"a row is cut: {out[-80:]!r}")
        rows = tsv_rows(out)[1:]
        check(0 < len(rows) < 200, f"{len(rows)} rows")
        check(all(len(row) == 13 and row[:3] == ["fast", "0", "halt"] for row in rows), "rows")
        said = error_of(error)
        check(f"with {len(rows)} of 200 machines' results written" in said, said)
    # A reader that never reads: the row in progress is given up a second after the signal.
    with tempfile.TemporaryFile() as error:
        program = start(arguments + ["fast"] * 200, directory, error)
        wait_for_half_a_pipe(program)
        program.send_signal(signal.SIGTERM)
        status = ended(program)
        program.stdout.close()
        check(status == -signal.SIGTERM, f"turing-grade ended with {status}")
        check("turing-grade: stopped by SIGTERM with " in error_of(error), error_of(error))
print("after a signal both programs end with whole lines and say so")
