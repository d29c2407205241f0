#!/usr/bin/env python3
"""turing-import against a simulator of each format's own machine, written here from the formats'
descriptions: a tape infinite both ways, the head on the input's first symbol. Hundreds of random
machines in each format, and machines written by hand, are imported and run by turing-grade (and a
few by turing, its trace read to a cap): they end as the simulator says, with the same tape. The
busy beaver champion halts with 4,097 ones. Each error of a format is said at the file's line.

Usage: tests/import_test.py BUILD_DIR SOURCE_DIR
"""
import csv
import io
import os
import random
import re
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import check, unescaped  # noqa: E402

BUILD = os.path.abspath(sys.argv[1])
IMPORT = os.path.join(BUILD, "turing-import")
GRADE = os.path.join(BUILD, "turing-grade")
TURING = os.path.join(BUILD, "turing")
SOURCE = os.path.abspath(sys.argv[2])
FIXTURES = os.path.join(SOURCE, "tests", "imports")

# The simulator's bound on steps: a run that has not ended by then is not compared but for this,
# that the import has not ended within as many steps either.
REFERENCE_STEPS = 2000
# An import makes more steps than the original (a step left of the used part shifts it).
IMPORT_STEPS = 100_000_000


class Machine:
    """A machine as the formats describe it. rules: (state, read or None for any, write or None
    for unchanged, move -1, 0 or 1, next or None for the same, halts)."""

    def __init__(self, start, blank, rules, exact_first=False, halting=None, accepting=()):
        self.start = start
        self.blank = blank
        self.rules = rules
        self.exact_first = exact_first
        self.halting = halting or {}  # state -> whether reaching it accepts
        self.accepting = set(accepting)  # where a machine that finds no rule accepts

    def rule(self, state, symbol):
        exact = [r for r in self.rules if r[0] == state and r[1] == symbol]
        any_symbol = [r for r in self.rules if r[0] == state and r[1] is None]
        if self.exact_first:
            found = exact + any_symbol
        else:
            found = [r for r in self.rules if r[0] == state and r[1] in (symbol, None)]
        return found[0] if found else None

    def run(self, tape_text, steps=REFERENCE_STEPS):
        """('accept' or 'reject', the tape without blanks at its ends, blanks as spaces), or
        None where the run has not ended within the steps."""
        tape = {at: s for at, s in enumerate(tape_text) if s != " "}
        head, state = 0, self.start
        for _ in range(steps + 1):
            if state in self.halting:
                return ("accept" if self.halting[state] else "reject"), self.tape(tape)
            rule = self.rule(state, tape.get(head, self.blank))
            if rule is None:
                return ("accept" if state in self.accepting else "reject"), self.tape(tape)
            _, read, write, move, next_state, halts = rule
            if write is not None:
                tape[head] = write
            head += move
            state = state if next_state is None else next_state
            if halts:
                return "accept", self.tape(tape)
        return None

    def tape(self, tape):
        cells = [at for at, s in tape.items() if s != self.blank]
        if not cells:
            return ""
        return "".join(
            " " if tape.get(at, self.blank) == self.blank else tape[at]
            for at in range(min(cells), max(cells) + 1)
        )


FIVE_FIELD_MOVES = {-1: "l", 0: "*", 1: "r"}


def five_field_text(machine):
    lines = ["; random machine"]
    for state, read, write, move, next_state, _ in machine.rules:
        lines.append(
            " ".join(
                [state, read or "*", write or "*", FIVE_FIELD_MOVES[move], next_state or "*"]
            )
        )
    return "\n".join(lines) + "\n"


def random_five_field(rng):
    states = ["0"] + ["q%d" % n for n in range(rng.randint(0, 4))]
    ends = ["halt", "halt-accept", "halt-reject"]
    # Symbols that this program writes otherwise, a comma, and the markers, among plain ones.
    symbols = ["_", "1", "x"] + rng.sample(["0", "#", "<", ">", ",", "/", "a", "[", "]"], 2)
    rules = []
    for state in states:
        reads = rng.sample(symbols, rng.randint(1, len(symbols)))
        if rng.random() < 0.5:
            reads.insert(rng.randint(0, len(reads)), None)
        for read in reads:
            write = rng.choice(symbols + [None])
            next_state = rng.choice(states + states + ends + [None])
            rules.append((state, read, write, rng.choice([-1, 0, 1]), next_state, False))
    halting = {end: end != "halt-reject" for end in ends}
    machine = Machine("0", "_", rules, exact_first=True, halting=halting)
    return machine, five_field_text(machine), symbols


def two_line_text(machine, accept):
    lines = ["name: random", "init: " + machine.start, "accept: " + ", ".join(accept), ""]
    for state, read, write, move, next_state, _ in machine.rules:
        lines.append("%s,%s" % (state, read))
        lines.append("%s,%s,%s" % (next_state, write, {-1: "<", 0: "-", 1: ">"}[move]))
    return "\n".join(lines) + "\n"


def random_two_line(rng):
    states = ["q%d" % n for n in range(rng.randint(1, 5))]
    symbols = ["_", "0", "1"] + rng.sample(["a", "#", ">", "x"], 1)
    rules = []
    for state in states:
        for read in rng.sample(symbols, rng.randint(0, len(symbols))):
            write, move = rng.choice(symbols), rng.choice([-1, 0, 1])
            rules.append((state, read, write, move, rng.choice(states), False))
    rng.shuffle(rules)
    accept = rng.sample(states, rng.randint(0, len(states)))
    machine = Machine(states[0], "_", rules, accepting=accept)
    return machine, two_line_text(machine, accept), symbols


def random_busy_beaver(rng):
    states = "ABCDE"[: rng.randint(1, 5)]
    symbol_count = rng.randint(2, 3)
    groups, rules = [], []
    for state in states:
        group = ""
        for symbol in range(symbol_count):
            if rng.random() < 0.15:
                group += "---"
                rules.append((state, str(symbol), None, 0, None, True))
                continue
            write = str(rng.randrange(symbol_count))
            move = rng.choice("LR")
            # Now and then a next state without a group, which halts.
            next_state = rng.choice(states + "Z") if rng.random() < 0.2 else rng.choice(states)
            group += write + move + next_state
            rules.append((state, str(symbol), write, -1 if move == "L" else 1, next_state, False))
        groups.append(group)
    machine = Machine("A", "0", rules, halting={"Z": True})
    return machine, "_".join(groups) + "\n", [str(s) for s in range(symbol_count)]


def run(arguments, directory, timeout=60):
    return subprocess.run(
        arguments, cwd=directory, stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout
    )


def imported(directory, name, text, tape=None, *options):
    """Writes the file, imports it into the folder name; gives the run of turing-import."""
    with open(os.path.join(directory, name + ".txt"), "w", encoding="utf-8") as file:
        file.write(text)
    arguments = [IMPORT, name + ".txt", "--output", name, *options]
    if tape is not None:
        arguments += ["--tape", tape]
    return run(arguments, directory)


def letters_here(stderr):
    """The letters that stand for symbols this program cannot write as they are, from the notes.
    A blank " " is written " " again when the run has ended."""
    letters = dict(re.findall(r'the symbol "(.)" is written "(.)"', stderr.decode()))
    letters.pop(" ", None)
    return letters


def graded(directory, names, steps, steps_too=False):
    """Each machine's outcome and tape (without blanks at its ends), and the steps of its run where
    asked, by turing-grade's TSV."""
    results = {}
    for start in range(0, len(names), 200):
        out = run(
            [GRADE, "--format", "tsv", "--steps", str(steps), *names[start : start + 200]],
            directory,
        ).stdout.decode()
        for row in list(csv.reader(io.StringIO(out), delimiter="\t", quoting=csv.QUOTE_NONE))[1:]:
            results[row[0]] = (row[2], unescaped(row[5]).decode().strip(" ")) + (
                (row[3],) if steps_too else ()
            )
    return results


def check_random_machines(kind, generate, count, directory, stops=True):
    rng = random.Random(kind)
    expected, names, unended = {}, [], []
    for n in range(count):
        machine, text, symbols = generate(rng)
        tape = "".join(rng.choice(symbols) for _ in range(rng.randint(0, 6)))
        name = "%s%d" % (kind, n)
        result = imported(directory, name, text, tape)
        check(result.returncode == 0, f"{name}: import failed: {result.stderr!r}\n{text}")
        outcome = machine.run(tape)
        if outcome is None:
            unended.append(name)
            continue
        letters = letters_here(result.stderr)
        expected[name] = (
            {"accept": "halt", "reject": "stuck"}[outcome[0]],
            "".join(letters.get(s, s) for s in outcome[1]),
            text,
            tape,
        )
        names.append(name)
    ended = graded(directory, names, IMPORT_STEPS)
    for name in names:
        got = ended[name]
        check(got == expected[name][:2], f"{name} on {expected[name][3]!r}: expected "
              f"{expected[name][:2]}, got {got}\n{expected[name][2]}")
    # What the simulator did not see end within its steps, the import does not end within them.
    for name, (outcome, _) in graded(directory, unended, REFERENCE_STEPS).items():
        check(outcome in ("limit", "never"), f"{name}: ended by {outcome} too early")
    outcomes = [e[0] for e in expected.values()]
    # The random machines reach every end: halts, stops (but in the compact text, whose every
    # state has a triple for every symbol), and runs that do not end.
    check(
        outcomes.count("halt") > count // 10
        and (outcomes.count("stuck") > count // 10) == stops
        and len(unended) > 0,
        f"{kind}: too few of some end: {outcomes.count('halt')} halts, "
        f"{outcomes.count('stuck')} stops, {len(unended)} unended",
    )


def final_tape_by_turing(directory):
    """The last tape that turing displays, its trace read to a cap and within a minute."""
    process = subprocess.Popen(
        [TURING], cwd=directory, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
    )
    # A run that neither ends nor writes would hold the read for ever: it is ended after a minute.
    clock = threading.Timer(60, process.kill)
    clock.start()
    out = process.stdout.read(1 << 24)
    clock.cancel()
    process.kill()
    process.wait(timeout=60)
    lines = out.decode().split("\n")
    check(lines[-2] == "Success!", f"{directory}: turing did not end: {lines[-5:]}")
    return lines[-5]


# Each fixture, a tape, and the outcome and tape it leaves.
FIXTURES_CASES = [
    ("binary_increment.five", "1011", "halt", "1100"),
    ("binary_increment.five", "111", "halt", "1000"),
    ("binary_increment.five", "", "halt", "1"),
    # A space in the tape is a blank: the head starts on it, and the carry goes left of it.
    ("binary_increment.five", " 11", "halt", "1 11"),
    ("palindrome.five", "abba", "halt", ""),
    ("palindrome.five", "aba", "halt", ""),
    ("palindrome.five", "abb", "stuck", "bb"),
    ("unary_adder.five", "111+11", "halt", "11111"),
    ("unary_adder.five", "+", "halt", ""),
    ("binary_increment.two", "1011", "halt", "1100"),
    ("binary_increment.two", "111", "halt", "1000"),
    ("palindrome.two", "abba", "halt", ""),
    ("palindrome.two", "ab", "stuck", "b"),
    ("unary_adder.two", "111+11", "halt", "11111"),
    ("unary_adder.two", "111+", "halt", "111"),
    ("binary_increment.bb", "2122", "halt", "2211"),
    ("binary_increment.bb", "222", "halt", "2111"),
    ("unary_adder.bb", "1112", "halt", "111"),
    ("unary_adder.bb", "11211", "halt", "1111"),
    ("palindrome.bb", "1221", "halt", "3"),
    ("palindrome.bb", "12", "halt", "4"),
]


def check_fixtures(directory):
    names = []
    for n, (fixture, tape, outcome, result) in enumerate(FIXTURES_CASES):
        with open(os.path.join(FIXTURES, fixture + ".txt"), encoding="utf-8") as file:
            text = file.read()
        name = "fixture%d" % n
        # The format is guessed from the text.
        made = imported(directory, name, text, tape)
        check(made.returncode == 0, f"{fixture}: {made.stderr!r}")
        names.append(name)
    results = graded(directory, names, IMPORT_STEPS)
    for name, (fixture, tape, outcome, result) in zip(names, FIXTURES_CASES):
        check(results[name] == (outcome, result), f"{fixture} on {tape!r}: {results[name]}")
        if outcome == "halt":
            shown = final_tape_by_turing(os.path.join(directory, name)).strip(" ")
            check(shown == result, f"{fixture} on {tape!r}: turing shows {shown!r}")


def check_busy_beaver_champion(directory):
    made = imported(directory, "champion", "1RB1LC_1RC1RB_1RD0LE_1LA1LD_---0LA\n")
    check(made.returncode == 0, f"champion: {made.stderr!r}")
    outcome, tape, steps = graded(directory, ["champion"], 10**9, steps_too=True)["champion"]
    check(outcome == "halt" and tape.count("1") == 4097 and set(tape) <= {"1", " "},
          f"champion: {outcome}, {tape.count('1')} ones")
    # The guide gives the cost of the import by this run.
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as guide:
        said = "after %s steps" % format(int(steps), ",")
        check(said in guide.read(), f"champion: {steps} steps")


# A file, its format, and the start of what turing-import says of it on standard error.
ERRORS = [
    ("0 1 1 r\n", "five-field", "bad.txt:1: a rule is five fields between blanks"),
    ("; fine\n0 10 1 r 0\n", "five-field", 'bad.txt:2: the symbol "10" is 2 characters'),
    ("0 1 11 r 0\n", "five-field", 'bad.txt:1: the new symbol "11" is 2 characters'),
    ("0 1 1 x 0\n", "five-field", 'bad.txt:1: the direction "x" is not one'),
    ("0 1 1 r 0\n0 1 0 l 0\n", "five-field",
     'bad.txt:2: a second rule for the state "0" and the symbol "1": the machine would not be '
     "deterministic; the first is on line 1"),
    ("0 * 1 r 0\n0 * 0 l 0\n", "five-field", 'bad.txt:2: a second rule for the state "0" and '
     'the wildcard "*"'),
    ("init: q\nq,1\n", "two-line", "bad.txt:2: the rule's second line"),
    ("init: q\nq,1\nq,1,>,<\n", "two-line", "bad.txt:3: the line has 4 parts, as a machine of "
     "several tapes has"),
    ("init: q\nq,1,0\nq,1,0,>,<\n", "two-line", "bad.txt:2: the line has 3 parts, as a machine "
     "of several tapes has"),
    ("init: q\nq,11\nq,1,>\n", "two-line", 'bad.txt:2: the symbol read "11" is 2 characters'),
    ("init: q\nq,1\nq,1,R\n", "two-line", 'bad.txt:3: the move "R" is not one'),
    ("init: q\nq,1\nq,1,>\n\nq,1\nr,0,<\n", "two-line",
     'bad.txt:5: a second rule for the state "q" and the symbol "1"'),
    ("name: x\nq,1\nq,1,>\n", "two-line", 'bad.txt: there is no "init:" line'),
    ("1RB1LC_1RC1R\n", "busy-beaver", 'bad.txt:1: the state B is "1RC1R", of 5 characters'),
    ("1XB1LC_1RC1RB\n", "busy-beaver", 'bad.txt:1: the triple "1XB" of the state A for the '
     'symbol 0: the direction "X" is not one'),
    ("\n1RB1LC\n1RC1RB\n", "busy-beaver", "bad.txt:3: the machine is one line"),
]


DESCRIPTIONS = {
    "five-field": "five-field lines",
    "two-line": "two-line rules",
    "busy-beaver": "busy-beaver compact text",
}


def check_errors(directory):
    for n, (text, format, said) in enumerate(ERRORS):
        folder = os.path.join(directory, "error%d" % n)
        os.makedirs(folder)
        with open(os.path.join(folder, "bad.txt"), "w", encoding="utf-8") as file:
            file.write(text)
        for options in ([], ["--format", format]):
            result = run([IMPORT, "bad.txt", *options], folder)
            err = result.stderr.decode()
            check(result.returncode == 1 and err.startswith("turing-import: " + said),
                  f"{text!r} {options}: {result.returncode} {err!r}")
            check(err.endswith("(read as %s)\n" % DESCRIPTIONS[format]), f"{text!r}: {err!r}")
            check(not os.path.exists(os.path.join(folder, "bad")), f"{text!r}: a folder written")


def check_names_and_letters(directory):
    # A state "00" that is not the start, one with a comma, a "~" and a "//", and symbols that
    # this program reads as moves and the halt.
    text = "0 # > r 00\n00 _ < l a,b\na,b > # r x~y\nx~y < < r q//r\nq//r _ _ * halt\n"
    made = imported(directory, "names", text, "#")
    err = made.stderr.decode()
    for note in [
        'the symbol "#" is written "a": "<", ">" and "#" are moves and the halt here',
        'the state "00" is named "00-2": "00" is the start state here',
        'the state "a,b" is named "a.b": a name here holds no comma',
        'the state "x~y" is named "x-y": "~" marks the states that the import adds',
        'the state "q//r" is named "q/.r": "//" starts a comment here',
    ]:
        check("turing-import: names.txt: " + note in err, f"no note {note!r} in {err!r}")
    with open(os.path.join(directory, "names", "src.txt"), encoding="utf-8") as src:
        commands = src.read()
    check(commands.startswith("// Imported by turing-import from names.txt (five-field lines).\n"),
          commands[:200])
    for line in [
        "// line 3",
        '// The start state "0" is "00" here.',
        '// the state "a,b", here "a.b"',
        '// Note: the symbol "#"',
    ]:
        check(line in commands, f"no {line!r} in src.txt")
    outcome = graded(directory, ["names"], IMPORT_STEPS)["names"]
    letters = letters_here(made.stderr)
    check(outcome == ("halt", letters["#"] + letters["<"]), f"names: {outcome}")


def check_usage(directory):
    for arguments, status, said in [
        ([], 2, "turing-import: no FILE; try turing-import --help\n"),
        (["a", "b"], 2, "turing-import: one FILE only; b is a second; try turing-import --help\n"),
        (["a", "--format"], 2, "turing-import: --format needs a value; try turing-import --help\n"),
        (["a", "--format", "x"], 2, "turing-import: unknown format x; try turing-import --help\n"),
        (["a", "--bogus"], 2, "turing-import: unknown option --bogus; try turing-import --help\n"),
        (["missing.txt"], 1, "turing-import: cannot read missing.txt: No such file or directory\n"),
    ]:
        result = run([IMPORT, *arguments], directory)
        check((result.returncode, result.stderr.decode()) == (status, said),
              f"{arguments}: {result.returncode} {result.stderr!r}")
    help_run = run([IMPORT, "--help"], directory)
    check(help_run.returncode == 0 and help_run.stdout.startswith(b"Usage: turing-import FILE"),
          f"--help: {help_run.stdout[:80]!r}")
    # An import is not written over but with --force; the folder defaults to the file's name.
    with open(os.path.join(directory, "again.txt"), "w", encoding="utf-8") as file:
        file.write("0 _ 1 * halt\n")
    first = run([IMPORT, "again.txt"], directory)
    check(first.returncode == 0 and first.stdout == b"again.txt: five-field lines, imported into "
          b"again\n", f"first: {first.stdout!r} {first.stderr!r}")
    second = run([IMPORT, "again.txt"], directory)
    check(second.returncode == 1 and second.stderr == b"turing-import: again/src.txt is there "
          b"already; --force writes over it\n", f"second: {second.stderr!r}")
    third = run([IMPORT, "again.txt", "--force", "--tape", "11"], directory)
    with open(os.path.join(directory, "again", "input.txt"), encoding="utf-8") as file:
        check(third.returncode == 0 and file.read() == "[11\n", "--force did not write")


def check_the_guide(directory):
    """The guide's example of turing-import prints what the guide says it prints."""
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as guide:
        text = guide.read()
    section = text[text.index("## Machines of other simulators"):]
    begin = section.index("```sh\n") + len("```sh\n")
    commands = section[begin : section.index("```\n", begin)]
    printed = section[section.index("which print:\n\n```\n") + 18 :]
    printed = printed[: printed.index("```\n")]
    os.symlink(BUILD, os.path.join(directory, "build"))
    result = run(["bash", "-e", "-c", commands], directory)
    check(result.returncode == 0 and result.stdout.decode() == printed,
          f"the guide's example prints {result.stdout!r}, {result.stderr!r}")


def main():
    with tempfile.TemporaryDirectory() as directory:
        check_the_guide(directory)
        check_usage(directory)
        check_errors(directory)
        check_names_and_letters(directory)
        check_fixtures(directory)
        check_busy_beaver_champion(directory)
        check_random_machines("five", random_five_field, 300, directory)
        check_random_machines("two", random_two_line, 300, directory)
        check_random_machines("bb", random_busy_beaver, 300, directory, stops=False)
    print("import: all checks passed")


if __name__ == "__main__":
    main()
