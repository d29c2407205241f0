#!/usr/bin/env python3
"""turing-grade's values byte for byte and read back by Python's csv module: a backslash in a reason
escaped in TSV, a CSV field with a blank at an end quoted, as a spreadsheet would trim it, and the
hints at a wrong result, a line each of the reason.

Usage: tests/grade_values_test.py BUILD_DIR
"""
import csv
import io
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import check, machine, unescaped  # noqa: E402

GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")


def grade(directory, *arguments):
    """turing-grade's standard output as bytes, with standard input closed."""
    run = subprocess.run(
        [GRADE, *arguments], cwd=directory, stdin=subprocess.DEVNULL, capture_output=True, timeout=60
    )
    return run.stdout


def check_backslash_in_a_reason(directory):
    # Stuck on the backslash: the reason quotes it as the notes do, "\\", and TSV escapes each of
    # its backslashes again.
    machine(directory, "slash", "00, ,<,l\nl,a,<,l\n")
    with open(os.path.join(directory, "slash.txt"), "w") as cases:
        cases.write('"\\\\" => halt\n')
    reason = 'slash/src.txt: the state "l" has commands only for the letter "a", none for "\\\\"'
    table = grade(directory, "--cases", "slash.txt", "slash").decode()
    check("\n  case 1: " + reason + "\n" in table, f"table: {table!r}")
    out = grade(directory, "--format", "tsv", "--cases", "slash.txt", "slash")
    expected = (
        b"machine\tcase\toutcome\tsteps\thead\ttape\tverdict\treason\tname\tvisibility\tpoints\tscore"
        b"\tpossible\n"
        b"slash\t1\tstuck\t1\t0\t\\\\ \tfail\t"
        b'slash/src.txt: the state "l" has commands only for the letter "a", none for "\\\\\\\\"'
        b"\t\tvisible\t1\t0\t1\n"
    )
    check(out == expected, f"tsv: {out!r}")
    rows = list(
        csv.reader(io.StringIO(out.decode(), newline=""), delimiter="\t", quoting=csv.QUOTE_NONE)
    )
    check(len(rows) == 2 and len(rows[1]) == 13, f"tsv rows: {rows}")
    check(unescaped(rows[1][5]) == b"\\ ", f"tsv tape: {rows[1][5]!r}")
    check(unescaped(rows[1][7]) == reason.encode(), f"tsv reason: {rows[1][7]!r}")


def check_blanks_at_a_fields_ends(directory):
    # Halts at once, so the tape is the case's with a blank after it; the names begin or end with a
    # blank.
    for name in [" lead", "trail "]:
        machine(directory, name, "00, ,#,h\n")
    with open(os.path.join(directory, "blanks.txt"), "w") as cases:
        cases.write('" ab" => "ab"\n"ab" => "ab"\n')
    out = grade(directory, "--format", "csv", "--cases", "blanks.txt", " lead", "trail ")
    expected = (
        b"machine,case,outcome,steps,head,tape,verdict,reason,name,visibility,points,score,possible\n"
        b'" lead",1,halt,1,3," ab ",pass,,,visible,1,2,2\n'
        b'" lead",2,halt,1,2,"ab ",pass,,,visible,1,2,2\n'
        b'"trail ",1,halt,1,3," ab ",pass,,,visible,1,2,2\n'
        b'"trail ",2,halt,1,2,"ab ",pass,,,visible,1,2,2\n'
    )
    check(out == expected, f"csv: {out!r}")
    rows = list(csv.reader(io.StringIO(out.decode(), newline="")))
    check(
        [(row[0], row[5]) for row in rows[1:]]
        == [(" lead", " ab "), (" lead", "ab "), ("trail ", " ab "), ("trail ", "ab ")],
        f"csv rows: {rows}",
    )
    out = grade(directory, "--format", "gradebook", "--cases", "blanks.txt", " lead", "trail ")
    expected = (
        b"student,machine,score,possible,passed,cases,first failing case,reason\n"
        b'" lead"," lead",2,2,2,2,,\n'
        b'"trail ","trail ",2,2,2,2,,\n'
    )
    check(out == expected, f"gradebook: {out!r}")
    rows = list(csv.reader(io.StringIO(out.decode(), newline="")))
    check([row[1] for row in rows[1:]] == [" lead", "trail "], f"gradebook rows: {rows}")


def check_hints_in_the_reason_column(directory):
    # Writes Y over the letter, steps right and writes N beside it: two hints, a line each of the
    # reason's cell.
    machine(directory, "eager", "00, ,<,s\ns,a,Y,t\nt,Y,>,u\nu, ,N,v\nv,N,#,v\n")
    with open(os.path.join(directory, "eager.txt"), "w") as cases:
        cases.write('"a" => "Y"\n')
    hints = [
        'the result is the expected one with the letter "N" left after it',
        "the expected result was on the tape after step 3, but the machine went on, with the "
        "command on line 4",
    ]
    for format, delimiter in (("csv", ","), ("tsv", "\t")):
        out = grade(directory, "--format", format, "--cases", "eager.txt", "eager")
        quoting = csv.QUOTE_NONE if format == "tsv" else csv.QUOTE_MINIMAL
        rows = list(
            csv.reader(io.StringIO(out.decode(), newline=""), delimiter=delimiter, quoting=quoting)
        )
        reason = rows[1][7] if format == "csv" else unescaped(rows[1][7]).decode()
        check(reason.split("\n") == hints, f"{format} reason: {rows}")


def main():
    with tempfile.TemporaryDirectory() as directory:
        check_backslash_in_a_reason(directory)
        check_blanks_at_a_fields_ends(directory)
        check_hints_in_the_reason_column(directory)
    print("a reason's backslash, a field's blanks and the hints read back through csv")


main()
