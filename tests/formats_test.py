#!/usr/bin/env python3
"""turing-grade's formats read by the tools that read them: TSV and CSV by Python's csv module, each
tape back to its exact bytes; the gradebook by the csv module too; TAP by prove; a picture by an XML
parser, its cells the run that turing traces; and the guide's picture is the one drawn now. No cell
of CSV is a formula, and no byte of a name acts on a terminal.

Usage: tests/formats_test.py BUILD_DIR SOURCE_DIR
"""
import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import Picture, check, unescaped  # noqa: E402

GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")
TURING = os.path.join(os.path.abspath(sys.argv[1]), "turing")
SOURCE = os.path.abspath(sys.argv[2])

# Tapes that a spreadsheet or a naive split would break: quotes, commas, tabs, backslashes, blanks
# at the ends, bytes above 127 (a UTF-8 letter, and a byte that begins none), a control byte.
TAPES = [
    b'say "hi", then go',
    b"a\tb",
    b"back\\slash",
    b"  blanks at both ends  ",
    "caf\u00e9".encode(),
    b"\xff\x80",
    b"bell\x07",
    b"#1 not ok 99",
]


def quoted(tape):
    """The tape as a cases file quotes it."""
    text = ""
    for byte in tape:
        if byte in b'"\\':
            text += "\\" + chr(byte)
        elif byte == 9:
            text += "\\t"
        elif 32 <= byte < 127:
            text += chr(byte)
        else:
            text += "\\x%02x" % byte
    return '"' + text + '"'


def grade(directory, *arguments):
    """turing-grade's output (strict UTF-8) and exit status, with standard input closed."""
    run = subprocess.run(
        [GRADE, *arguments], cwd=directory, stdin=subprocess.DEVNULL, capture_output=True, timeout=60
    )
    return run.stdout.decode("utf-8"), run.returncode


def main():
    with tempfile.TemporaryDirectory() as directory:
        # "halts" halts at once, so its final tape is the case's tape and a blank; "stuck" halts on
        # nothing; a name with a comma and a quote tests the machine column.
        for name, commands in [("halts", "00, ,#,h\n"), ('odd, "name"', "01, ,#,h\n")]:
            os.mkdir(os.path.join(directory, name))
            with open(os.path.join(directory, name, "src.txt"), "w") as src:
                src.write(commands)
        with open(os.path.join(directory, "cases.txt"), "w") as cases:
            for tape in TAPES:
                cases.write(quoted(tape) + " => halt\n")
        machines = ["halts", 'odd, "name"']

        for form, dialect in [("tsv", {"delimiter": "\t", "quoting": csv.QUOTE_NONE}), ("csv", {})]:
            out, status = grade(directory, "--format", form, "--cases", "cases.txt", *machines)
            check(status == 1, f"{form}: status {status}")
            rows = list(csv.reader(io.StringIO(out, newline=""), **dialect))
            header = ["machine", "case", "outcome", "steps", "head", "tape", "verdict", "reason",
                      "name", "visibility", "points", "score", "possible"]
            check(rows[0] == header, f"{form}: header {rows[0]}")
            check(len(rows) == 1 + 2 * len(TAPES), f"{form}: {len(rows)} rows")
            for number, tape in enumerate(TAPES):
                row = rows[1 + number]
                check(len(row) == len(header), f"{form}: row {row}")
                check(row[0] == "halts" and row[2] == "halt" and row[6] == "pass", f"{form}: {row}")
                check(unescaped(row[5]) == tape + b" ", f"{form}: tape {row[5]!r} for {tape!r}")
            stuck = rows[1 + len(TAPES)]
            check(unescaped(stuck[0]) == b'odd, "name"', f"{form}: machine {stuck[0]!r}")
            check(stuck[2] == "stuck" and stuck[6] == "fail", f"{form}: {stuck}")
            check("no command has the state" in stuck[7], f"{form}: reason {stuck[7]!r}")

        out, _ = grade(directory, "--format", "gradebook", "--cases", "cases.txt", *machines)
        rows = list(csv.reader(io.StringIO(out, newline="")))
        check(rows[0] == ["student", "machine", "score", "possible", "passed", "cases",
                          "first failing case", "reason"], rows[0])
        every = str(len(TAPES))
        check(rows[1] == ["halts", "halts", every, every, every, every, "", ""], rows[1])
        check(rows[2][:6] == ['odd, "name"', 'odd, "name"', "0", every, "0", every], rows[2])
        check(rows[2][6].startswith('case 1 "say \\"hi\\", then go": expected halt'), rows[2][6])
        check("no command has the state" in rows[2][7], rows[2][7])

        # prove passes a class that passes, and fails one that does not with the right count.
        for machines_graded, passes, summary in [
            (["halts"], True, "All tests successful"),
            (machines, False, f"Failed {len(TAPES)}/{2 * len(TAPES)} subtests"),
        ]:
            out, _ = grade(directory, "--format", "tap", "--cases", "cases.txt", *machines_graded)
            tap = os.path.join(directory, "results.tap")
            with open(tap, "w") as file:
                file.write(out)
            proved = subprocess.run(
                ["prove", "--exec", "cat", tap], capture_output=True, text=True, timeout=60
            )
            check((proved.returncode == 0) == passes, f"prove: {proved.stdout}{proved.stderr}")
            check(summary in proved.stdout, f"prove: {proved.stdout}")
        check_pictures(directory)
        check_formulas_and_terminals(directory)
    print("the formats read back through csv, prove and an XML parser")


def check_formulas_and_terminals(directory):
    # A cell that a spreadsheet would work out as a formula is text in CSV and the gradebook: a
    # "'" in front; TSV keeps the bytes.
    os.mkdir(os.path.join(directory, "=cmd"))
    with open(os.path.join(directory, "=cmd", "src.txt"), "w") as src:
        src.write("00, ,#,h\n")
    with open(os.path.join(directory, "formulas.txt"), "w") as cases:
        for tape in ["=1+1", "+1", "-1", "@SUM(A1)", "1-1"]:
            cases.write(f'"{tape}" => "{tape}"\n')
    tsv, _ = grade(directory, "--format", "tsv", "--cases", "formulas.txt", "=cmd")
    csv_out, _ = grade(directory, "--format", "csv", "--cases", "formulas.txt", "=cmd")
    tsv_rows = list(csv.reader(io.StringIO(tsv, newline=""), delimiter="\t",
                               quoting=csv.QUOTE_NONE))[1:]
    csv_rows = list(csv.reader(io.StringIO(csv_out, newline="")))[1:]
    check([r[5] for r in tsv_rows] == ["=1+1 ", "+1 ", "-1 ", "@SUM(A1) ", "1-1 "], tsv_rows)
    check([r[5] for r in csv_rows] == ["'=1+1 ", "'+1 ", "'-1 ", "'@SUM(A1) ", "1-1 "], csv_rows)
    check({r[0] for r in tsv_rows} == {"=cmd"} and {r[0] for r in csv_rows} == {"'=cmd"},
          "the machine column")
    gradebook, _ = grade(directory, "--format", "gradebook", "--cases", "formulas.txt", "=cmd")
    check(list(csv.reader(io.StringIO(gradebook, newline="")))[1][:6] ==
          ["'=cmd", "'=cmd", "5", "5", "5", "5"], gradebook)

    # No byte of a name acts on a terminal: ESC is shown as \x1b in the table, on standard error
    # and in the feedback file.
    name = "esc\x1b[2Jname\udc9b"  # and a byte 0x9b, which begins a sequence on an 8-bit terminal
    shutil.copytree(os.path.join(directory, "=cmd"), os.path.join(directory, name))
    with open(os.path.join(directory, "fails.txt"), "w") as cases:
        cases.write('" " => halt "x"\n')
    run = subprocess.run([GRADE, "--format", "csv", "--cases", "fails.txt", "--feedback", "fb",
                          name, "missing\x1b]0;t"],
                         cwd=directory, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    again = subprocess.run([GRADE, "--cases", "fails.txt", "--feedback", "fb", name],
                           cwd=directory,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    check(b"is there already" in again.stderr, again.stderr)
    table, _ = grade(directory, name)
    with open(os.path.join(directory, "fb", name + ".txt"), "rb") as feedback:
        written = feedback.read()
    check(b"picture: esc\\x1b[2Jname\\x9b.case1.svg" in written, written)
    for what, text in [("table", table.encode("utf-8", "surrogateescape")),
                       ("standard error", run.stderr),
                       ("a file's name on standard error", again.stderr), ("feedback", written)]:
        check(b"\x1b" not in text and b"\x9b" not in text and b"\\x1b" in text,
              f"{what}: {text!r}")

    # A character that XML forbids, though well-formed UTF-8, is escaped: the picture parses.
    odd = os.path.join(directory, "odd\ufffename")
    shutil.copytree(os.path.join(directory, "=cmd"), odd)
    picture = os.path.join(directory, "odd.svg")
    grade(directory, "--picture", picture, "odd\ufffename")
    check(drawn_rows(picture)[2].startswith("odd\\xef\\xbf\\xbename: halt"),
          "a name with U+FFFE")


def drawn_rows(path):
    """The rows of a picture as text (a letter a cell, blanks where nothing is drawn), the head's
    cell in each, and the picture's title."""
    picture = Picture(path)
    return picture.rows, picture.heads, picture.title


def check_pictures(directory):
    # The tutorial's machine: each row is the tape that turing displays after that step (the first,
    # the tape before the first step), and the outlined cell is the head.
    machine = os.path.join(directory, "flip")
    shutil.copytree(os.path.join(SOURCE, "examples", "flip_bits"), machine)
    picture = os.path.join(directory, "flip.svg")
    _, status = grade(directory, "--picture", picture, "flip")
    check(status == 0, f"picture: status {status}")
    rows, heads, title = drawn_rows(picture)
    trace = subprocess.run(
        [TURING], cwd=machine, stdin=subprocess.DEVNULL, capture_output=True, timeout=60
    ).stdout.decode()
    lines = trace.split("\n")[1:]
    displays = [(lines[at], len(lines[at + 1]) - 1) for at in range(0, len(lines) - 3, 3)]
    displays.pop()  # the final display repeats the last step's
    check(title.startswith("flip: halted after 10 steps"), title)
    check(len(rows) == len(displays) + 1, f"picture: {len(rows)} rows for {len(displays)} steps")
    check(rows[0].rstrip() == " 0110" and heads[0] == 5, f"picture: first row {rows[0]!r}")
    for step, (tape, head) in enumerate(displays, 1):
        check(rows[step].rstrip() == tape.rstrip(), f"step {step}: {rows[step]!r} for {tape!r}")
        check(heads[step] == head, f"step {step}: head {heads[step]} for {head}")

    # A long run: the rows are every k-th step, as the title says, k the least that keeps them to
    # 1,000; a machine that never halts with no proof (a counter) is drawn to the bound.
    counter = os.path.join(directory, "counter")
    os.mkdir(counter)
    with open(os.path.join(counter, "src.txt"), "w") as src:
        src.write("00, ,<,ret\ninc,0,1,ret\ninc, ,1,ret\ninc,1,0,c\nc,0,>,inc\n"
                  "ret,1,<,ret\nret,0,<,ret\nret,x,>,inc\n")
    with open(os.path.join(counter, "input.txt"), "w") as tape:
        tape.write("x\n")
    picture = os.path.join(directory, "counter.svg")
    grade(directory, "--steps", "2500", "--picture", picture, "counter")
    rows, heads, title = drawn_rows(picture)
    check(title.endswith("still running at step 2,500, tape \"x110001011\", every 3rd step"), title)
    check(len(rows) == 2500 // 3 + 2, f"{len(rows)} rows")
    check(heads[:3] == [1, 1, 1], f"heads {heads[:3]}")  # before the first step, after 3 and 6

    # A loop proven at step N is drawn to step 2N: a round past its proof, not to the bound.
    runs_away = os.path.join(directory, "away")
    os.mkdir(runs_away)
    with open(os.path.join(runs_away, "src.txt"), "w") as src:
        src.write("00, ,>,l\nl, ,<,00\n")
    picture = os.path.join(directory, "away.svg")
    grade(directory, "--steps", "2500", "--picture", picture, "away")
    rows, heads, title = drawn_rows(picture)
    check(title == 'away: never halts: proven at step 3, tape ""; drawn to step 19', title)
    check(len(rows) == 20 and heads[:3] == [0, 1, 0], f"{len(rows)} rows, heads {heads[:3]}")

    # A name with a byte that XML forbids is shown escaped: the picture still parses.
    odd = os.path.join(directory, "odd\x01name")
    shutil.copytree(machine, odd)
    picture = os.path.join(directory, "odd.svg")
    grade(directory, "--picture", picture, "odd\x01name")
    check(drawn_rows(picture)[2].startswith("odd\\x01name: halt"), "a name with a control byte")

    # The guide's picture is what the program draws.
    drawn = os.path.join(directory, "copy_string.svg")
    grade(SOURCE, "--picture", drawn, "examples/copy_string")
    with open(drawn, "rb") as now, open(os.path.join(SOURCE, "doc", "copy_string.svg"), "rb") as kept:
        check(now.read() == kept.read(), "doc/copy_string.svg is not what the program draws now")
    # And the guide's picture of a stuck run: the palindrome without its command "first_a, ,Y,verdict".
    os.makedirs(os.path.join(directory, "students", "bob"))
    with open(os.path.join(SOURCE, "examples", "palindrome", "src.txt")) as src:
        commands = [line for line in src if line != "first_a, ,Y,verdict\n"]
    with open(os.path.join(directory, "students", "bob", "src.txt"), "w") as src:
        src.write("".join(commands))
    drawn = os.path.join(directory, "bob_case3.svg")
    cases = os.path.join(SOURCE, "examples", "palindrome", "cases.txt")
    grade(directory, "--cases", cases, "--trace", "3", "--picture", drawn, "students/bob")
    with open(drawn, "rb") as now, open(os.path.join(SOURCE, "doc", "bob_case3.svg"), "rb") as kept:
        check(now.read() == kept.read(), "doc/bob_case3.svg is not what the program draws now")


main()
