#!/usr/bin/env python3
"""turing-grade on machines of other simulators' files: a class with a machine in each format,
given as the file itself or as a folder that holds it, its table compared byte for byte; random
machines of the formats graded on cases agree with the import test's simulator; a file that is not
of its format is malformed at its line; a rejecting run's reason names the file's rule.

Usage: tests/grade_imported_test.py BUILD_DIR SOURCE_DIR
"""
import csv
import io
import os
import random
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import check, unescaped  # noqa: E402
from import_test import (  # noqa: E402
    FIXTURES, GRADE, IMPORT_STEPS, REFERENCE_STEPS, imported, letters_here, random_busy_beaver,
    random_five_field, random_two_line, run,
)
from import_yaml_jff_test import random_jff, random_yaml  # noqa: E402

SOURCE = os.path.abspath(sys.argv[2])

CASES = '"1011" => "1100"\n"111" => "1000"\n"" => "1"\n"12" => "13"\n'

# Each student's machine: the file, where it goes in the class, and the fixture it is.
CLASS = [
    ("class/ann/binary_increment.five.txt", "binary_increment.five.txt"),
    ("class/bob.yaml", "binary_increment.yaml"),
    ("class/cy.jff", "binary_increment.jff"),
    ("class/dee/binary_increment.two.txt", "binary_increment.two.txt"),
    ("class/eve.txt", "binary_increment.bb.txt"),
    # A folder's src.txt is this program's own, whatever it looks like.
    ("class/fay/src.txt", "binary_increment.five.txt"),
]

TABLE = """\
class/ann: 3 of 4 cases passed
  case 4 "12": expected it to halt with "13", but it got stuck after 12 steps, tape "12"
  case 4: class/ann/binary_increment.five.txt: in the state "0" on "2" no rule applies, so the run ends there, rejecting (the state's rules are on lines 3, 4, 5)
class/bob.yaml: 3 of 4 cases passed
  case 4 "12": expected it to halt with "13", but it got stuck after 12 steps, tape "12"
  case 4: class/bob.yaml: in the state "right" on "2" no rule applies, so the run ends there, rejecting (the state's rules are on lines 8, 9)
  class/bob.yaml: the blank " " is written "_" while the machine runs, and " " again when it ends
class/cy.jff: 3 of 4 cases passed
  case 4 "12": expected it to halt with "13", but it got stuck after 12 steps, tape "12"
  case 4: class/cy.jff: in the state "right" on "2" no rule applies, so the run ends there, rejecting (the state's rules are on lines 20, 27, 34)
  class/cy.jff: the blank " " is written "_" while the machine runs, and " " again when it ends
class/dee: 3 of 4 cases passed
  case 4 "12": expected it to halt with "13", but it got stuck after 12 steps, tape "12"
  case 4: class/dee/binary_increment.two.txt: in the state "right" on "2" no rule applies, so the run ends there, rejecting (the state's rules are on lines 7, 10, 13)
class/eve.txt: 0 of 4 cases passed
  cases 1 and 3-4 failed alike, for example case 1 "1011": expected it to halt with "1100", but it halted after 23 steps, tape "2 11"
  case 2 "111": expected it to halt with "1000", but it halted after 26 steps, tape "112"
  case 2: the result has 1 letter too few
class/fay: malformed, not run: class/fay/src.txt:1: command 1: a comment starts with "//" here; other languages' comments are read as commands; the same for command 2 (line 2) and command 6 (line 6)
  class/fay/src.txt:3: command 3: too few fields, 1 of 4; a command is four fields, state,read letter,write letter,next state; the same for command 4 (line 4), command 5 (line 5), command 7 (line 7) and 2 more
  class/fay/src.txt: this looks like another simulator's machine (five-field lines); it is read as this program's commands, and turing-import converts it
0 of 6 machines passed every case
class/ann, class/bob.yaml, class/cy.jff: the same machine
"""


def write(directory, path, text):
    os.makedirs(os.path.dirname(os.path.join(directory, path)), exist_ok=True)
    with open(os.path.join(directory, path), "w", encoding="utf-8") as file:
        file.write(text)


def check_class(directory):
    for path, fixture in CLASS:
        os.makedirs(os.path.dirname(os.path.join(directory, path)), exist_ok=True)
        shutil.copy(os.path.join(FIXTURES, fixture), os.path.join(directory, path))
    # A tape file beside the machine is not taken for a machine of a format.
    write(directory, "class/dee/input.txt", "111111\n")
    write(directory, "cases.txt", CASES)
    names = ["class/ann", "class/bob.yaml", "class/cy.jff", "class/dee", "class/eve.txt",
             "class/fay"]
    result = run([GRADE, "--cases", "cases.txt", *names], directory)
    check(result.returncode == 1 and result.stdout.decode() == TABLE,
          f"the class's table: {result.returncode}\n{result.stdout.decode()}")
    # Without cases, a machine runs on the file's own tape: YAML's input.
    result = run([GRADE, "class/bob.yaml"], directory)
    check(result.stdout.decode().startswith(
        'class/bob.yaml: halted after 35 steps, tape "1100", head on cell 0\n'),
        f"bob's own tape: {result.stdout!r}")


# A file that is not of its format, and what the grade says of it.
MALFORMED = [
    ("gus.txt", "0 0 0 r 0\n0 1 1 r 0\n0 _ _ x carry\n",
     'gus.txt: malformed, not run: gus.txt:3: the direction "x" is not one; it is "l" (left), '
     '"r" (right) or "*" (no move) (read as five-field lines)\n'),
    ("hal.yaml", "blank: ' '\nstart state: a\ntable:\n  a:\n    1: {write: 0, S: a}\n",
     "hal.yaml: malformed, not run: hal.yaml:5: \"S\" is not a direction"),
    ("folder/ivy.txt", "name: ivy\ninit: q0\naccept: q1\n\nq0,0,1\nq1,1,0,>,<\n",
     "folder: malformed, not run: folder/ivy.txt:5: "),
]


def check_malformed(directory):
    for path, text, said in MALFORMED:
        write(directory, path, text)
        name = os.path.dirname(path) or path
        result = run([GRADE, name], directory)
        check(result.returncode == 1 and result.stdout.decode().startswith(said),
              f"{path}: {result.stdout!r}")


def check_own_commands(directory):
    """What may be this program's commands is read as them: a first line of four words with three
    commas, and a folder of two files of other formats, which names none of them."""
    write(directory, "own.txt", "00, 1, x, done\n")
    write(directory, "own-cases.txt", '"1" => halt\n')
    for fixture in ("palindrome.five.txt", "palindrome.yaml"):
        os.makedirs(os.path.join(directory, "two"), exist_ok=True)
        shutil.copy(os.path.join(FIXTURES, fixture), os.path.join(directory, "two", fixture))
    # Commas between blanks make four words, but not a rule of five fields: no note of another
    # simulator's format.
    write(directory, "spaced/src.txt", "00 , <, flip\nflip,0,1,step\n")
    result = run([GRADE, "--cases", "own-cases.txt", "own.txt", "two", "spaced"], directory)
    check(result.stdout.decode() == (
        'own.txt: malformed, not run: own.txt:1: command 1: the read letter " 1" is 2 bytes; a '
        "letter is exactly one byte\n"
        "two: unreadable, not run: cannot open two/src.txt: No such file or directory\n"
        "spaced: malformed, not run: spaced/src.txt:1: command 1: too few fields, 3 of 4; a command "
        "is four fields, state,read letter,write letter,next state; the write letter is likely "
        "missing\n"
        "0 of 3 machines passed every case\n"), f"own commands: {result.stdout.decode()}")


def check_rejecting_rule(directory):
    """A run that reaches a rejecting state is said at the line of the rule that went there."""
    write(directory, "rejects.txt", "; Rejects a 1 at once.\n0 0 0 r 0\n0 1 x * halt-reject\n"
                                     "0 _ _ * halt-accept\n")
    write(directory, "rejects-cases.txt", '"001" => "00x"\n"00" => halt\n')
    result = run([GRADE, "--cases", "rejects-cases.txt", "rejects.txt"], directory)
    check(result.stdout.decode() == (
        "rejects.txt: 1 of 2 cases passed\n"
        '  case 1 "001": expected it to halt with "00x", but it got stuck after 16 steps, tape "00x"\n'
        '  case 1: rejects.txt:3: in the state "0" on "1" the rule goes to "halt-reject", which '
        "ends the run, rejecting\n"), f"rejects: {result.stdout.decode()}")
    # The trace names the file's lines and states, each state the import adds as what it does
    # once, and ends with the same reason.
    trace = run([GRADE, "--cases", "rejects-cases.txt", "--trace", "1", "rejects.txt"],
                directory).stdout.decode().split("\n")
    check(trace[1] == 'step 1 (line 0): "0" reads " ", writes "]", goes to "start~rewind" (the walk '
          'onto the first symbol at the start): "[001[]]"'
          and trace[2] == 'step 2 (line 0): "start~rewind" reads "]", moves left, stays in '
          '"start~rewind": "[00[1]]"'
          and trace[9] == 'step 9 (line 3): "0" reads "1", writes "x", goes to "reject~end" (the '
          'end of a rejecting run): "[00[x]]"'
          and trace[-2] == '  rejects.txt:3: in the state "0" on "1" the rule goes to '
          '"halt-reject", which ends the run, rejecting', f"the trace: {trace}")
    # The feedback, whose reasons come from a watched run, says the same.
    run([GRADE, "--cases", "rejects-cases.txt", "--feedback", "rejects-feedback", "rejects.txt"],
        directory)
    feedback_file = os.path.join(directory, "rejects-feedback", "rejects.txt.txt")
    with open(feedback_file, encoding="utf-8") as file:
        feedback = file.read()
    check('  case 1: rejects.txt:3: in the state "0" on "1" the rule goes to "halt-reject", which '
          "ends the run, rejecting\n" in feedback, f"the feedback: {feedback}")


def check_unended_run(directory):
    """A run that does not end shows the file's tape, and its loop names the file's line and the
    import's states as what they do."""
    write(directory, "runs-right.txt", "; Runs right for ever.\n0 * * r 0\n")
    write(directory, "runs-left.txt", "; Runs left for ever.\n0 * * l 0\n")
    write(directory, "runs-cases.txt", '"11" => never\n"1" => limit "1"\n')
    result = run([GRADE, "--steps", "5000", "--cases", "runs-cases.txt", "runs-right.txt",
                  "runs-left.txt"], directory)
    grow = ' (room made on the right for "0")'
    check(result.stdout.decode() == (
        "runs-right.txt: 1 of 2 cases passed\n"
        '  case 2 "1": expected it to be still running at the step bound with "1", but it never '
        'halts: proven at step 12, tape "1"\n'
        "  case 2: runs-right.txt: the machine never halts: after step 12 it is in the same state "
        "as after step 7, with the head 1 cell further right on a blank just added to the tape, "
        "and the 1 cell left of the head, as far as it went back in between, holds what the one "
        "left of it held then, so it repeats those 5 steps further right for ever, with the "
        'commands on lines 2, 2, 2, 2 and 2 (the states "0", "grow~00"' + grow + ', "grow2~00"'
        + grow + ' and "grow3~00"' + grow + ")\n"
        "runs-left.txt: 1 of 2 cases passed\n"
        '  case 1 "11": expected it never to halt, but it is still running at step 5,000, tape '
        '"11"\n'
        "0 of 2 machines passed every case\n"), f"unended runs: {result.stdout.decode()}")


def check_the_guide(directory):
    """The guide's class that used another simulator prints what the guide says it prints."""
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as guide:
        text = guide.read()
    section = text[text.index("### A class that used another simulator"):]
    begin = section.index("```shell\n") + len("```shell\n")
    commands = section[begin : section.index("```\n", begin)]
    printed = section[section.index("which prints (with status 1, as a case failed):\n\n```\n"):]
    printed = printed[printed.index("```\n") + 4 :]
    printed = printed[: printed.index("```\n")]
    os.makedirs(os.path.join(directory, "guide"))
    os.symlink(os.path.dirname(GRADE), os.path.join(directory, "guide", "build"))
    result = run(["bash", "-c", commands], os.path.join(directory, "guide"))
    check(result.returncode == 1 and result.stdout.decode() == printed,
          f"the guide's class prints {result.returncode} {result.stdout!r}, {result.stderr!r}")


def graded_cases(directory, name, cases, steps):
    """(outcome, tape without blanks at its ends) of each case, by turing-grade's TSV."""
    write(directory, name + ".cases", "".join('"%s" => halt\n' % tape for tape in cases))
    out = run([GRADE, "--format", "tsv", "--steps", str(steps), "--cases", name + ".cases",
               name + ".txt"], directory).stdout.decode()
    rows = list(csv.reader(io.StringIO(out), delimiter="\t", quoting=csv.QUOTE_NONE))[1:]
    return [(row[2], unescaped(row[5]).decode().strip(" ")) for row in rows]


def check_random_machines(kind, generate, count, directory):
    """Each machine's file, graded on its cases, ends as the simulator says with the same tape."""
    rng = random.Random("grade-" + kind)
    compared = 0
    for n in range(count):
        machine, text, symbols = generate(rng)
        name = "%s%d" % (kind, n)
        tapes = ["".join(rng.choice(symbols) for _ in range(rng.randint(0, 5)))
                 for _ in range(4)]
        tapes = [t for t in tapes if '"' not in t and "\\" not in t]
        ended = [t for t in tapes if machine.run(t) is not None]
        # The import, on a tape of the symbols of the cases graded, says which symbols are written
        # as other letters there.
        case_symbols = "".join(sorted(set("".join(ended)) - {" "}))
        letters = letters_here(imported(directory, name, text, case_symbols).stderr)
        expected = []
        for tape in ended:
            outcome, left = machine.run(tape)
            expected.append(({"accept": "halt", "reject": "stuck"}[outcome],
                             "".join(letters.get(s, s) for s in left)))
        if ended:
            got = graded_cases(directory, name, ended, IMPORT_STEPS)
            check(got == expected, f"{name} on {ended}: expected {expected}, got {got}\n{text}")
            compared += len(ended)
        unended = [t for t in tapes if t not in ended]
        # What the simulator did not see end within its steps, the grade does not see end either.
        for outcome, _ in graded_cases(directory, name, unended, REFERENCE_STEPS) if unended else []:
            check(outcome in ("limit", "never"), f"{name}: ended by {outcome} too early")
    check(compared > count, f"{kind}: only {compared} runs compared")


def main():
    with tempfile.TemporaryDirectory() as directory:
        check_the_guide(directory)
        check_class(directory)
        check_malformed(directory)
        check_own_commands(directory)
        check_rejecting_rule(directory)
        check_unended_run(directory)
        for kind, generate in [("five", random_five_field), ("two", random_two_line),
                               ("bb", random_busy_beaver), ("yaml", random_yaml),
                               ("jff", random_jff)]:
            check_random_machines(kind, generate, 100, directory)
    print("grade imported: all checks passed")


if __name__ == "__main__":
    main()
