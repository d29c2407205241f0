#!/usr/bin/env python3
"""turing-grade --format xlsx read back by openpyxl: every tape, name and reason a text cell as the
comma-separated rows hold it, but with no "'" in front of a formula; every count a number; a row a
run and a row a machine; a bold header kept in view, the reasons wrapped; a text too long for a
cell cut and said so. A workbook is refused on a terminal and past a sheet's rows; a workbook that
cannot be made or written says why with status 1; none is left half made in the temporary folder,
also when a signal ends the program.

Usage: tests/workbook_test.py BUILD_DIR
"""
import os
import pty
import resource
import select
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import check, machine  # noqa: E402

try:
    import openpyxl
except ImportError:
    # Debian's python3-openpyxl is for the system's python3, which may not be the first on PATH.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
    print("FAIL: the test needs openpyxl (on Debian: apt-get install python3-openpyxl)")
    sys.exit(1)

GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")
PATIENCE = 60


def grade(directory, arguments, out=subprocess.PIPE, limit=None):
    """turing-grade's standard output, standard error and status, standard input closed, its
    temporary files in a folder of the test's own that it leaves empty."""
    temporary = os.path.join(directory, "tmp")
    os.makedirs(temporary, exist_ok=True)
    run = subprocess.run([GRADE, *arguments], cwd=directory, stdin=subprocess.DEVNULL, stdout=out,
                         stderr=subprocess.PIPE, env=dict(os.environ, TMPDIR=temporary),
                         timeout=PATIENCE, preexec_fn=limit)
    check(os.listdir(temporary) == [], f"left in the temporary folder: {os.listdir(temporary)}")
    return run.stdout, run.stderr.decode(), run.returncode


def workbook(directory, arguments):
    out, err, status = grade(directory, ["--format", "xlsx", *arguments])
    check(out.startswith(b"PK"), f"no workbook: status {status}: {err}")
    path = os.path.join(directory, "results.xlsx")
    with open(path, "wb") as file:
        file.write(out)
    return openpyxl.load_workbook(path), err, status


def values(sheet):
    return [[cell.value for cell in row] for row in sheet.iter_rows()]


NO_START = ('/src.txt:1: no command has the state "00", the state that the machine starts in; the '
            'first command, on line 1, has the state "01", and every machine starts in "00"')
CUT = "... (40001 bytes, cut to fit a cell)"
# The cases' tapes, and each as its cell holds it after a machine that halts at once: a blank
# added at its end, the bytes that are no characters escaped as in the other formats.
TAPES = [
    ('"=1+1"', "=1+1 "),
    ('" 0001 "', " 0001  "),
    ('"+1"', "+1 "),
    ('"@SUM(A1)"', "@SUM(A1) "),
    ('"say \\"hi\\", then go"', 'say "hi", then go '),
    ('"a\\tb\\\\c"', "a\\tb\\\\c "),
    ('"caf\u00e9"', "caf\u00e9 "),
    ('"\\xff\\x80bell\\x07"', "\\xff\\x80bell\\x07 "),
    ('"' + "a" * 40000 + '"', "a" * (32767 - len(CUT)) + CUT),
    # Cut after a whole character: the cut text is one byte short of the room, an odd number.
    ('"' + "\u00e9" * 20000 + '"', "\u00e9" * ((32767 - len(CUT)) // 2) + CUT),
]
HEADS = [4, 6, 2, 8, 17, 5, 5, 7, 40000, 40000]  # in bytes, as the cells of the tape are


def check_cells(directory):
    odd = 'odd, "n\u00e4me"'
    machine(directory, "halts", "00, ,#,h\n")
    with open(os.path.join(directory, "halts", "input.txt"), "w") as tape:
        tape.write("01\n")
    machine(directory, odd, "01, ,#,h\n")
    machine(directory, "left", "00, ,<,00\n00,x,<,00\n")
    with open(os.path.join(directory, "cases.txt"), "w", encoding="utf-8") as cases:
        cases.write("".join(f"{tape} => halt\n" for tape, _ in TAPES))
        cases.write('"x" => "y"\n')
    book, err, status = workbook(directory, ["--cases", "cases.txt", "halts", odd, "missing"])
    check(status == 1, f"status {status}")
    check(err == "turing-grade: missing: unreadable, not run: cannot open missing: No such file or "
          "directory\n", err)
    check(book.sheetnames == ["runs", "machines"], book.sheetnames)
    runs, machines = book["runs"], book["machines"]
    cases = len(TAPES) + 1
    rows = values(runs)
    check(len(rows) == 1 + 3 * cases, f"{len(rows)} rows")
    check(rows[0] == ["machine", "case", "outcome", "steps", "head", "tape", "verdict", "reason",
                      "name", "visibility", "points", "score", "possible"], rows[0])
    # A case of no name, visible and worth a point; the machine's score of all the cases.
    def scored(score):
        return [None, "visible", 1, score, cases]
    wanted = [["halts", case, "halt", 1, head, tape, "pass", None] + scored(len(TAPES))
              for case, ((_, tape), head) in enumerate(zip(TAPES, HEADS), 1)]
    wanted.append(["halts", cases, "halt", 1, 1, "x ", "fail", None] + scored(len(TAPES)))
    wanted += [[odd, case, "stuck", 0, head, tape, "fail", odd + NO_START] + scored(0)
               for case, ((_, tape), head) in enumerate(zip(TAPES, HEADS), 1)]
    wanted.append([odd, cases, "stuck", 0, 1, "x ", "fail", odd + NO_START] + scored(0))
    wanted += [["missing", case, "unreadable", None, None, None, "fail",
                "cannot open missing: No such file or directory"] + scored(0)
               for case in range(1, cases + 1)]
    for number, (row, expected) in enumerate(zip(rows[1:], wanted), 2):
        check(row == expected, f"row {number}: {row!r}, not {expected!r}")
    # Names, tapes and words are text cells, counts number cells.
    for row in runs.iter_rows(min_row=2):
        for cell in row:
            if cell.value is not None:
                check(cell.data_type == ("n" if cell.column in (2, 4, 5, 11, 12, 13) else "s"),
                      f"{cell.coordinate} is of type {cell.data_type}: {cell.value!r}")
    check(values(machines) == [
        ["student", "machine", "score", "possible", "passed", "cases", "first failing case",
         "reason"],
        ["halts", "halts", len(TAPES), cases, len(TAPES), cases,
         'case 11 "x": expected halt "y", got halt after 1 step, tape "x"', None],
        [odd, odd, 0, cases, 0, cases,
         'case 1 "=1+1": expected halt, got stuck after 0 steps, tape "=1+1"', odd + NO_START],
        ["missing", "missing", 0, cases, 0, cases,
         "unreadable, not run: cannot open missing: No such file or directory", None],
    ], values(machines))
    # A bold header kept in view; the reasons wrap in a column wide enough to read them.
    for sheet, reason in [(runs, f"H{2 + cases}"), (machines, "H3")]:
        check(sheet.freeze_panes == "A2", f"{sheet.title}: frozen at {sheet.freeze_panes}")
        check(all(cell.font.b for cell in sheet[1]), f"{sheet.title}: the header is not bold")
        check(sheet[reason].value.endswith(NO_START) and sheet[reason].alignment.wrap_text,
              f"{sheet.title}: the reasons do not wrap")
        check(sheet.column_dimensions[reason[0]].width >= 80, f"{sheet.title}: a narrow reason")
    check(machines["G3"].alignment.wrap_text, "the first failing case does not wrap")

    # Several reasons stand on lines of one cell; without cases, the case is 0 and no verdict. No
    # byte of a name that does not show stands in a cell as it is, in the name or in a reason.
    escape = "esc\x1b[2J"
    machine(directory, escape, "01, ,#,h\n")
    book, _, status = workbook(directory, ["left", escape])
    check(status == 1, f"status {status}")
    check(values(book["runs"])[1:] == [[
        "left", 0, "never", 2, 0, " ", None,
        "left/src.txt:1: command 1 moves left from cell 0, the left end of the tape, so the head "
        "stays where it is (the tape never grows to the left); a tape that the machine reads "
        'leftwards needs a blank in front of it, as in " "\n'
        "left/src.txt: the machine never halts: after step 2 it has the same state, head and tape "
        'as after step 1, so it repeats that step for ever, with the command on line 1 (the state '
        '"00")', None, None, 1, 0, 1],
        ["esc\\x1b[2J", 0, "stuck", 0, 0, " ", None, "esc\\x1b[2J" + NO_START, None, None, 1, 1, 1]],
        values(book["runs"]))
    check([row[1:2] + row[4:7] for row in values(book["machines"])[1:]] == [
        ["left", 0, 1, 'never after 2 steps, tape ""'], ["esc\\x1b[2J", 1, 1, None]],
        values(book["machines"]))


def check_refusals(directory):
    # On a terminal: a usage error that says how to redirect, and nothing on the terminal.
    controller, terminal = pty.openpty()
    run = subprocess.run([GRADE, "--format", "xlsx", "halts"], cwd=directory,
                         stdin=subprocess.DEVNULL, stdout=terminal, stderr=subprocess.PIPE,
                         timeout=PATIENCE)
    shown = select.select([controller], [], [], 0)[0]  # the program has ended: all is there
    os.close(terminal)
    check(run.returncode == 2, f"on a terminal: status {run.returncode}")
    check(run.stderr.decode() == "turing-grade: --format xlsx writes a workbook, a file for a "
          "spreadsheet, not for a terminal: redirect standard output into a file, as in "
          "turing-grade --format xlsx ... > results.xlsx\n", run.stderr)
    check(not shown, "a workbook on the terminal")
    os.close(controller)

    # A sheet holds 1,048,575 runs below its header, and not one more.
    with open(os.path.join(directory, "1025.txt"), "w") as cases:
        cases.write('"" => halt\n' * 1025)
    out, err, status = grade(directory, ["--format", "xlsx", "--cases", "1025.txt"] +
                             ["halts"] * 1024)
    check((out, status) == (b"", 2), f"too many runs: status {status}")
    check(err == "turing-grade: --format xlsx holds at most 1048575 runs, a row each, not "
          "1049600; --format csv or tsv holds any number\n", err)
    path = os.path.join(directory, "full.xlsx")
    with open(path, "wb") as file:
        _, err, status = grade(directory, ["--format", "xlsx", "--cases", "1025.txt"] +
                               ["halts"] * 1023, out=file)
    check(status == 0, f"a full sheet: status {status}: {err}")
    check(openpyxl.load_workbook(path, read_only=True)["runs"].max_row == 1048576, "a full sheet")

    # A workbook that cannot be written or made: said, status 1.
    with open("/dev/full", "wb") as full:
        _, err, status = grade(directory, ["--format", "xlsx", "halts"], out=full)
    check((status, err) == (1, "turing-grade: write error: No space left on device\n"),
          f"into a full disk: {status} {err}")
    # A limit on file size that the workbook passes as the library makes it (the library says
    # more of it first).
    out, err, status = grade(directory, ["--format", "xlsx", "--cases", "cases.txt", "halts"],
                             limit=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096)))
    check((out, status) == (b"", 1), f"past a limit on file size: status {status}")
    check(err.endswith("\nturing-grade: cannot make the workbook: Zip generic error ZIP_ERRNO while "
                       "creating the xlsx file.\n"), err)
    run = subprocess.run([GRADE, "--format", "xlsx", "halts"], cwd=directory,
                         stdin=subprocess.DEVNULL, capture_output=True, timeout=PATIENCE,
                         env=dict(os.environ, TMPDIR=os.path.join(directory, "cases.txt")))
    check((run.returncode, run.stdout) == (1, b""), f"no temporary folder: {run.returncode}")
    check(run.stderr.decode() == "turing-grade: cannot make the workbook: no folder for temporary "
          "files: Not a directory\n", run.stderr)


def check_signal(directory):
    # A signal while a run is slow: no part of a workbook is written, and its folder goes.
    machine(directory, "slow", "00, ,<,inc\ninc,1,0,l\nl,0,<,inc\ninc,0,1,r\ninc, ,1,r\n"
            "r,0,>,r\nr,1,>,r\nr, ,<,inc\n")
    with open(os.path.join(directory, "slow", "input.txt"), "w") as tape:
        tape.write(" " * 40 + "0\n")
    temporary = os.path.join(directory, "tmp")

    def defaults():
        signal.signal(signal.SIGTERM, signal.SIG_DFL)

    program = subprocess.Popen([GRADE, "--format", "xlsx", "--steps", "100000000000", "halts",
                                "slow", "halts"], cwd=directory, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=dict(os.environ, TMPDIR=temporary), preexec_fn=defaults)
    # The workbook's folder is made once the machines are loaded and the runs begin.
    deadline = time.monotonic() + PATIENCE
    while not os.listdir(temporary) and time.monotonic() < deadline:
        time.sleep(0.01)
    check(os.listdir(temporary) != [], "the workbook's folder was never made")
    program.send_signal(signal.SIGTERM)
    try:
        out, err = program.communicate(timeout=PATIENCE)
    except subprocess.TimeoutExpired:
        program.kill()
        program.communicate()
        check(False, "the program went on after the signal")
    check(program.returncode == -signal.SIGTERM, f"status {program.returncode}")
    check(out == b"", f"{len(out)} bytes of a workbook written")
    check(err.decode() == "turing-grade: stopped by SIGTERM with 0 of 3 machines' results written: "
          "they are not complete\n", err)
    check(os.listdir(temporary) == [], f"left behind: {os.listdir(temporary)}")


with tempfile.TemporaryDirectory() as scratch:
    check_cells(scratch)
    check_refusals(scratch)
    check_signal(scratch)
print("the workbook reads back through openpyxl, cell by cell")
