#!/usr/bin/env python3
"""turing-grade under a limit on memory that lets few threads or none start: it says so and goes on
with those that started, or ends with status 2; it never aborts. And turing started with its timer's
signal blocked still ends a second after SIGTERM while its reader does not read.

Usage: tests/limits_test.py BUILD_DIR SOURCE_DIR
"""
import array
import fcntl
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import check  # noqa: E402

GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")
TURING = os.path.join(os.path.abspath(sys.argv[1]), "turing")
SOURCE = os.path.abspath(sys.argv[2])
F_GETPIPE_SZ = 1032


def grade(directory, kilobytes, *arguments):
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (kilobytes * 1024, kilobytes * 1024))

    run = subprocess.run(
        [GRADE, *arguments],
        cwd=directory,
        stdin=subprocess.DEVNULL,
        capture_output=True,
        timeout=60,
        preexec_fn=limit,
    )
    return run.stdout.decode(), run.stderr.decode(), run.returncode


def waits_to_write(program):
    """Waits, for 20 seconds at most, until the program sleeps with the pipe of its standard output
    full (as full as writes of pages fill it): its write then waits for the reader."""
    fd = program.stdout.fileno()
    capacity = fcntl.fcntl(fd, F_GETPIPE_SZ)
    held = array.array("i", [0])
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        fcntl.ioctl(fd, termios.FIONREAD, held)
        with open(f"/proc/{program.pid}/stat") as stat:
            state = stat.read().rpartition(")")[2].split()[0]
        if held[0] > capacity - resource.getpagesize() and state == "S":
            return True
        time.sleep(0.001)
    return False


with tempfile.TemporaryDirectory() as directory:
    shutil.copytree(os.path.join(SOURCE, "examples", "flip_bits"), os.path.join(directory, "flip"))
    cases = os.path.join(SOURCE, "examples", "flip_bits", "cases.txt")
    # Each thread's stack takes 8 MiB of address space: in 40 MB a few start, in 14 MB none (the program itself takes some 12).
    out, err, status = grade(directory, 40000, "-j", "50", "--cases", cases, *["flip"] * 20)
    check(status == 0 and out.startswith("flip: 3 of 3 cases passed"), f"{status}: {out}{err}")
    check(out.count("flip: 3 of 3 cases passed") == 20, out)
    check(" threads, as the system would start no more (" in err, err)
    out, err, status = grade(directory, 14000, "-j", "2", "--cases", cases, "flip")
    check(status == 2 and out == "", f"{status}: {out}")
    check(err.startswith("turing-grade: cannot start a thread to run the machines: "), err)
    # A machine that never halts, its reader stopped: the trace fills the pipe and the write waits.
    machine = os.path.join(directory, "runs")
    os.mkdir(machine)
    with open(os.path.join(machine, "src.txt"), "w") as src:
        src.write("00, ,>,00\n")
    timer = signal.SIGRTMAX - 1
    program = subprocess.Popen(
        [TURING],
        cwd=machine,
        stdin=subprocess.DEVNULL,
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        preexec_fn=lambda: signal.pthread_sigmask(signal.SIG_BLOCK, {timer}),
    )
    check(waits_to_write(program), "turing's output never filled the pipe")
    program.send_signal(signal.SIGTERM)
    try:
        status = program.wait(timeout=20)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
        check(False, "turing with its timer's signal blocked did not end after SIGTERM")
    program.stdout.close()
    check(status == -signal.SIGTERM, f"turing ended with {status}")
print("turing-grade goes on with the threads that start, and says so; turing's timer rings")
