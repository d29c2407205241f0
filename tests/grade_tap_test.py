#!/usr/bin/env python3
"""turing-grade's TAP read back by prove and by TAP::Parser, the module that prove reads with: a
machine named with a carriage return keeps each test point on a line of its own, and a machine's
notes stand under its first test point only.

Usage: tests/grade_tap_test.py BUILD_DIR
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import check  # noqa: E402

GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")

# Each line as TAP::Parser reads it: its type, and a test point's verdict, number and description,
# or a comment's text; fields apart by a tab.
PARSE = r"""
use TAP::Parser;
my $parser = TAP::Parser->new({tap => do { local $/; <STDIN> }});
while (my $line = $parser->next) {
  my @fields = ($line->type);
  push @fields, ($line->is_ok ? "ok" : "not ok"), $line->number, $line->description
    if $line->is_test;
  push @fields, $line->comment if $line->is_comment;
  print join("\t", @fields), "\n";
}
"""

NOTES = [
    'notes/src.txt:2: command 2 goes to the state "h", which has no commands: the machine would '
    'stop there with an undefined transition, and only the write letter "#" halts it',
    'notes/src.txt:2: command 2 has the state "zz", which the machine never gets to: no command '
    "that it can carry out from the start goes there",
]


def main():
    with tempfile.TemporaryDirectory() as directory:
        # Both halt at once; "notes" has a command that no run reaches.
        for name, commands in [("c\rd", "00, ,#,h\n"), ("notes", "00, ,#,h\nzz,a,b,h\n")]:
            os.mkdir(os.path.join(directory, name))
            with open(os.path.join(directory, name, "src.txt"), "w") as src:
                src.write(commands)
        with open(os.path.join(directory, "cases.txt"), "w") as cases:
            cases.write('"a" => halt\n"b" => stuck\n"c" => halt\n')
        run = subprocess.run(
            [GRADE, "--format", "tap", "--cases", "cases.txt", "c\rd", "notes"],
            cwd=directory,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            timeout=60,
        )
        check(run.returncode == 1, f"status {run.returncode}")
        failed = '# expected stuck, got halt after 1 step, tape "b"\n'
        notes = "".join(f"# {note}\n" for note in NOTES)
        expected = (
            "TAP version 13\n1..6\n"
            'ok 1 - c\\\\rd case 1 "a"\n'
            f'not ok 2 - c\\\\rd case 2 "b"\n{failed}'
            'ok 3 - c\\\\rd case 3 "c"\n'
            f'ok 4 - notes case 1 "a"\n{notes}'
            f'not ok 5 - notes case 2 "b"\n{failed}'
            'ok 6 - notes case 3 "c"\n'
        )
        check(run.stdout == expected.encode(), f"tap: {run.stdout!r}")

        parsed = subprocess.run(
            ["perl", "-e", PARSE], input=run.stdout, capture_output=True, timeout=60
        )
        check(parsed.returncode == 0, f"TAP::Parser: {parsed.stderr!r}")
        failure = ["comment", 'expected stuck, got halt after 1 step, tape "b"']
        lines = [line.split("\t") for line in parsed.stdout.decode().split("\n")[:-1]]
        check(
            lines
            == [
                ["version"],
                ["plan"],
                ["test", "ok", "1", '- c\\\\rd case 1 "a"'],
                ["test", "not ok", "2", '- c\\\\rd case 2 "b"'],
                failure,
                ["test", "ok", "3", '- c\\\\rd case 3 "c"'],
                ["test", "ok", "4", '- notes case 1 "a"'],
                *(["comment", note] for note in NOTES),
                ["test", "not ok", "5", '- notes case 2 "b"'],
                failure,
                ["test", "ok", "6", '- notes case 3 "c"'],
            ],
            f"TAP::Parser: {lines}",
        )

        tap = os.path.join(directory, "results.tap")
        with open(tap, "wb") as file:
            file.write(run.stdout)
        proved = subprocess.run(
            ["prove", "--exec", "cat", tap], capture_output=True, text=True, timeout=60
        )
        check(proved.returncode != 0, f"prove: {proved.stdout}")
        check("Failed 2/6 subtests" in proved.stdout, f"prove: {proved.stdout}")
        check("Failed tests:  2, 5\n" in proved.stdout, f"prove: {proved.stdout}")
    print("TAP with a carriage return in a name and a machine's notes reads back through prove")


main()
