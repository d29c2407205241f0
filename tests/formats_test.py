#!/usr/bin/env python3
"""turing-grade's formats read by the tools that read them: TSV and CSV by Python's csv module, each
tape back to its exact bytes; the gradebook by the csv module too; TAP by prove.

Usage: tests/formats_test.py BUILD_DIR
"""
import csv
import io
import os
import subprocess
import sys
import tempfile

GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")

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


def unescaped(field):
    """The bytes of a field: \\t, \\n, \\r, \\\\ and \\xNN stand for their byte."""
    out = bytearray()
    at = 0
    while at < len(field):
        char = field[at]
        if char != "\\":
            out += char.encode()
            at += 1
            continue
        escape = field[at + 1]
        if escape == "x":
            out.append(int(field[at + 2 : at + 4], 16))
            at += 4
        else:
            out += {"t": b"\t", "n": b"\n", "r": b"\r", "\\": b"\\"}[escape]
            at += 2
    return bytes(out)


def grade(directory, *arguments):
    """turing-grade's output (strict UTF-8) and exit status, with standard input closed."""
    run = subprocess.run(
        [GRADE, *arguments], cwd=directory, stdin=subprocess.DEVNULL, capture_output=True, timeout=60
    )
    return run.stdout.decode("utf-8"), run.returncode


def check(condition, message):
    if not condition:
        print("FAIL:", message)
        sys.exit(1)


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
            header = ["machine", "case", "outcome", "steps", "head", "tape", "verdict", "reason"]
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
        check(rows[0] == ["machine", "passed", "cases", "first failing case", "reason"], rows[0])
        check(rows[1] == ["halts", str(len(TAPES)), str(len(TAPES)), "", ""], rows[1])
        check(rows[2][:3] == ['odd, "name"', "0", str(len(TAPES))], rows[2])
        check(rows[2][3].startswith('case 1 "say \\"hi\\", then go": expected halt'), rows[2][3])
        check("no command has the state" in rows[2][4], rows[2][4])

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
    print("the formats read back through csv and prove")


main()
