#!/usr/bin/env python3
"""turing-import's YAML and .jff (XML) formats, against the simulator of the formats' own machines
that import_test.py holds: hundreds of random machines in each, and machines written by hand, end
as the simulator says with the same tape; each error of the two formats is said at the file's line;
the format is guessed from the file's ending or its text.

Usage: tests/import_yaml_jff_test.py BUILD_DIR SOURCE_DIR
"""
import os
import random
import sys
import tempfile
import xml.etree.ElementTree as ET

import yaml

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import check  # noqa: E402
from import_test import (  # noqa: E402
    FIXTURES, IMPORT, IMPORT_STEPS, Machine, check_random_machines, final_tape_by_turing, graded,
    run,
)

SOURCE = os.path.abspath(sys.argv[2])
MOVES = {-1: "L", 0: "S", 1: "R"}


def yaml_text(rng, text):
    """A symbol or a state, plain where the emitter may write it so, or quoted either way."""
    return yaml.ScalarNode("tag:yaml.org,2002:str", text, style=rng.choice([None, "'", '"']))


def yaml_none(rng, flow):
    """An empty value: nothing at all, where no flow map holds it, or ~."""
    return yaml.ScalarNode("tag:yaml.org,2002:null", "~" if flow or rng.random() < 0.5 else "")


def yaml_map(pairs, flow):
    return yaml.MappingNode("tag:yaml.org,2002:map", pairs, flow_style=flow)


def yaml_action(rng, write, move, next_state):
    """An action in one of the format's spellings: L or R alone, or a map, in flow or block style."""
    if write is None and next_state is None and rng.random() < 0.7:
        return yaml_text(rng, MOVES[move])
    flow = rng.random() < 0.5
    pairs = [] if write is None else [(yaml_text(rng, "write"), yaml_text(rng, write))]
    target = yaml_none(rng, flow) if next_state is None else yaml_text(rng, next_state)
    pairs.insert(rng.randint(0, len(pairs)), (yaml_text(rng, MOVES[move]), target))
    return yaml_map(pairs, flow)


def random_yaml(rng):
    states = ["q%d" % n for n in range(rng.randint(1, 5))]
    blank = rng.choice([" ", "_", "0", "B"])
    # Symbols that YAML quotes and that this program writes otherwise, among plain ones.
    symbols = [blank] + rng.sample([s for s in "01ax#<>,:-'\"[" if s != blank], 2)
    halting = set(rng.sample(states, rng.randint(0, (len(states) + 1) // 2)))
    start = rng.choice(states)
    rules, table = [], []
    for state in states:
        if state in halting:
            table.append((yaml_text(rng, state), rng.choice([yaml_none(rng, False),
                                                             yaml_map([], True)])))
            continue
        entries = []
        reads = rng.sample(symbols, rng.randint(1, len(symbols)))
        while reads:
            # Symbols with the same action share a key: a list of them.
            take = rng.randint(1, len(reads))
            together, reads = reads[:take], reads[take:]
            write = rng.choice(symbols + [None])
            move = rng.choice([-1, 1])
            next_state = rng.choice(states + [None])
            for read in together:
                rules.append((state, read, write, move, next_state, False))
            if len(together) == 1 and rng.random() < 0.5:
                key = yaml_text(rng, together[0])
            else:
                key = yaml.SequenceNode("tag:yaml.org,2002:seq",
                                        [yaml_text(rng, read) for read in together],
                                        flow_style=rng.random() < 0.8)
            entries.append((key, yaml_action(rng, write, move, next_state)))
        table.append((yaml_text(rng, state), yaml_map(entries, False)))
    # The keys at the top stand plain, as the format's files have them and its guess looks for.
    key = lambda text: yaml.ScalarNode("tag:yaml.org,2002:str", text)  # noqa: E731
    document = yaml_map([(key("blank"), yaml_text(rng, blank)),
                         (key("start state"), yaml_text(rng, start)),
                         (key("table"), yaml_map(table, False))], False)
    text = "# a random machine\n" + yaml.serialize(document)
    machine = Machine(start, blank, rules, halting={state: True for state in halting})
    return machine, text, symbols


def jff_text(states, transitions, initial, finals, rng):
    """The file of a machine whose states are named, from 0 on, by these names."""
    structure = ET.Element("structure")
    ET.SubElement(structure, "type").text = "turing"
    automaton = ET.SubElement(structure, "automaton")
    for n, name in enumerate(states):
        state = ET.SubElement(automaton, "state", id=str(n), name=name)
        ET.SubElement(state, "x").text = "%d.0" % (60 + 140 * n)
        ET.SubElement(state, "y").text = "100.0"
        if n == initial:
            ET.SubElement(state, "initial")
        if n in finals:
            ET.SubElement(state, "final")
    for source, read, write, move, target in transitions:
        transition = ET.SubElement(automaton, "transition")
        ET.SubElement(transition, "from").text = str(source)
        ET.SubElement(transition, "to").text = str(target)
        # The blank is an empty element, written either way.
        for tag, symbol in (("read", read), ("write", write)):
            ET.SubElement(transition, tag).text = symbol or ("" if rng.random() < 0.5 else None)
        ET.SubElement(transition, "move").text = MOVES[move]
    ET.indent(structure, "\t")
    return ('<?xml version="1.0" encoding="UTF-8" standalone="no"?>'
            + ET.tostring(structure, encoding="unicode") + "\n")


def random_jff(rng):
    count = rng.randint(1, 5)
    # Names as the tool gives them, and now and then one that two states share, or none.
    states = ["q%d" % n for n in range(count)]
    for n in range(count):
        if rng.random() < 0.15:
            states[n] = rng.choice(["q0", "", "x,y", "00"])
    symbols = rng.sample("01ab_#<>x", rng.randint(1, 3))
    initial = rng.randrange(count)
    finals = set(rng.sample(range(count), rng.randint(0, (count + 1) // 2)))
    transitions, rules = [], []
    for source in range(count):
        for read in rng.sample(symbols + [""], rng.randint(0, len(symbols) + 1)):
            write = rng.choice(symbols + [""])
            move, target = rng.choice([-1, 0, 1]), rng.randrange(count)
            transitions.append((source, read, write, move, target))
            rules.append((source, read or " ", write or " ", move, target, False))
    rng.shuffle(transitions)
    text = jff_text(states, transitions, initial, finals, rng)
    # The simulator knows the states by their ids; a blank is a space, which no symbol is.
    machine = Machine(initial, " ", rules, halting={n: True for n in finals})
    return machine, text, symbols


# Each fixture, a tape, and the outcome and tape it leaves.
FIXTURES_CASES = [
    ("binary_increment.yaml", "1011", "halt", "1100"),
    ("binary_increment.yaml", "111", "halt", "1000"),
    ("binary_increment.yaml", "", "halt", "1"),
    ("palindrome.yaml", "1001", "halt", "y"),
    ("palindrome.yaml", "101", "halt", "y"),
    ("palindrome.yaml", "10", "halt", "n"),
    ("palindrome.yaml", "1100", "halt", "10n"),
    ("unary_adder.yaml", "111+11", "halt", "11111"),
    ("unary_adder.yaml", "1+", "halt", "1"),
    ("binary_increment.jff", "1011", "halt", "1100"),
    ("binary_increment.jff", "111", "halt", "1000"),
    ("palindrome.jff", "1001", "halt", ""),
    ("palindrome.jff", "0", "halt", ""),
    ("palindrome.jff", "10", "stuck", "0"),
    ("unary_adder.jff", "111+11", "halt", "11111"),
    ("unary_adder.jff", "+1", "halt", "1"),
]


def imported_file(directory, folder, fixture, *options):
    """turing-import on a copy of the fixture, into the folder."""
    with open(os.path.join(FIXTURES, fixture), encoding="utf-8") as source:
        text = source.read()
    with open(os.path.join(directory, folder + "-" + fixture), "w", encoding="utf-8") as copy:
        copy.write(text)
    return run([IMPORT, folder + "-" + fixture, "--output", folder, *options], directory)


def check_fixtures(directory):
    names = []
    for n, (fixture, tape, _, _) in enumerate(FIXTURES_CASES):
        name = "fixture%d" % n
        made = imported_file(directory, name, fixture, "--tape", tape)
        check(made.returncode == 0, f"{fixture}: {made.stderr!r}")
        names.append(name)
    # Without --tape, the YAML file's own input.
    made = imported_file(directory, "own-input", "binary_increment.yaml")
    check(made.returncode == 0, f"own input: {made.stderr!r}")
    results = graded(directory, names + ["own-input"], IMPORT_STEPS)
    check(results["own-input"] == ("halt", "1100"), f"own input: {results['own-input']}")
    for name, (fixture, tape, outcome, result) in zip(names, FIXTURES_CASES):
        check(results[name] == (outcome, result), f"{fixture} on {tape!r}: {results[name]}")
        if outcome == "halt":
            shown = final_tape_by_turing(os.path.join(directory, name)).strip(" ")
            check(shown == result, f"{fixture} on {tape!r}: turing shows {shown!r}")


# Each fixture and the lines of its rules, which the commands of src.txt stand below.
RULE_LINES = [
    ("binary_increment.yaml", [8, 9, 12, 13]),
    ("unary_adder.yaml", [7, 8, 10, 11, 13]),
    ("binary_increment.jff", [20, 27, 34, 41, 48, 55]),
    ("unary_adder.jff", [24, 31, 38, 45, 52]),
]


def check_rule_lines(directory):
    for fixture, lines in RULE_LINES:
        folder = "lines-" + fixture.replace(".", "-")
        made = imported_file(directory, folder, fixture)
        check(made.returncode == 0, f"{fixture}: {made.stderr!r}")
        with open(os.path.join(directory, folder, "src.txt"), encoding="utf-8") as src:
            said = sorted({int(line[len("// line "):]) for line in src.read().split("\n")
                           if line.startswith("// line ")})
        check(said == lines, f"{fixture}: the rules' lines are {said}, not {lines}")


def check_guide_example(directory):
    """The guide's YAML machine imports and adds one to its own input."""
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as guide:
        text = guide.read()
    block = text[text.index("```yaml\n") + len("```yaml\n"):]
    with open(os.path.join(directory, "guide.yaml"), "w", encoding="utf-8") as file:
        file.write(block[: block.index("```\n")])
    made = run([IMPORT, "guide.yaml"], directory)
    check(made.returncode == 0, f"guide: {made.stderr!r}")
    outcome = graded(directory, ["guide"], IMPORT_STEPS)["guide"]
    check(outcome == ("halt", "1100"), f"guide: {outcome}")


YAML_HEAD = "blank: ' '\nstart state: a\ntable:\n  a:\n"
JFF_HEAD = ('<?xml version="1.0"?>\n<structure>\n<type>turing</type>\n<automaton>\n'
            '<state id="0" name="a"><initial/></state>\n<state id="1" name="b"><final/></state>\n')
JFF_TAIL = "</automaton>\n</structure>\n"


def transition(read="1", write="0", move="R", source="0", target="1", tape=""):
    tape = ' tape="%s"' % tape if tape else ""
    return ("<transition><from>%s</from><to>%s</to><read%s>%s</read><write>%s</write>"
            "<move>%s</move></transition>\n" % (source, target, tape, read, write, move))


# A file's ending and text, and the start of what turing-import says of it on standard error.
ERRORS = [
    ("yaml", "table: [\n", "bad.yaml:2: not YAML: end of sequence flow not found"),
    ("yaml", "- a\n- b\n", "bad.yaml:1: the file is not a YAML map with the keys input, blank, "
     "start state and table"),
    ("yaml", "blank: ' '\nstart: a\n", 'bad.yaml:2: the key "start" is not of this format'),
    ("yaml", "blank: ' '\nblank: '_'\n", 'bad.yaml:2: the key "blank" is given twice'),
    ("yaml", "blank: ' '\ntable:\n  a:\n", 'bad.yaml: the file has no "start state:"'),
    ("yaml", "blank:\nstart state: a\ntable:\n  a:\n", "bad.yaml:1: the blank is empty"),
    ("yaml", "blank: '__'\nstart state: a\ntable:\n  a:\n",
     'bad.yaml:1: the blank "__" is 2 characters; a symbol is exactly one character'),
    ("yaml", YAML_HEAD + "    10: R\n",
     'bad.yaml:5: the symbol read "10" is 2 characters; a symbol is exactly one character'),
    ("yaml", YAML_HEAD + "    [0, 10]: R\n", 'bad.yaml:5: the symbol read "10" is 2 characters'),
    ("yaml", YAML_HEAD + "    1: {write: 10, L}\n",
     'bad.yaml:5: the symbol written "10" is 2 characters'),
    ("yaml", YAML_HEAD + "    1: S\n", 'bad.yaml:5: "S" is not a direction: this format moves L or '
     "R (it has no stay move)"),
    ("yaml", YAML_HEAD + "    1: {write: 0, N: a}\n", 'bad.yaml:5: "N" is not a direction'),
    ("yaml", YAML_HEAD + "    1: {write: 0}\n", "bad.yaml:5: an action without a move"),
    ("yaml", YAML_HEAD + "    1: {L: a, R: a}\n", "bad.yaml:5: two moves in one action"),
    ("yaml", YAML_HEAD + "    1:\n", "bad.yaml:5: a symbol without an action"),
    ("yaml", YAML_HEAD + "    1: [L]\n", "bad.yaml:5: an action is L, R or a map"),
    ("yaml", YAML_HEAD + "    []: R\n", "bad.yaml:5: an empty list of symbols"),
    ("yaml", YAML_HEAD + "    [0, 1]: R\n    # the same symbol again\n    1: L\n",
     'bad.yaml:7: a second rule for the state "a" and the symbol "1" (the first is on line 5): '
     "this format has one rule for each state and symbol"),
    ("yaml", YAML_HEAD + "    1: R\n  a:\n", 'bad.yaml:6: the state "a" is in the table twice'),
    ("yaml", YAML_HEAD + "    1: {R: b}\n", 'bad.yaml:5: the state "b" is not in the table'),
    ("yaml", "blank: ' '\nstart state: b\ntable:\n  a:\n",
     'bad.yaml:2: the start state "b" is not in the table'),
    ("yaml", "blank: ' '\nstart state: a\ntable:\n", "bad.yaml:3: the table must map each state"),
    ("yaml", YAML_HEAD.replace("  a:\n", "  a: R\n"), 'bad.yaml:4: the state "a" must map its '
     "symbols to actions"),
    ("jff", JFF_HEAD + transition() + "</automaton>\n", "bad.jff:8: not XML: Start-end tags "
     "mismatch"),
    ("jff", "<structure/>", "bad.jff:1: the file holds no <type>, not a Turing machine"),
    ("jff", "<?xml version='1.0'?><machine/>", "bad.jff: the file has no <structure> element"),
    ("jff", "<structure>\n<type>fa</type><automaton/></structure>",
     'bad.jff:2: the file holds an automaton of type "fa", not a Turing machine'),
    ("jff", "<structure>\n<type>turing</type>\n<tapes>2</tapes><automaton/></structure>",
     "bad.jff:3: a machine of 2 tapes: only machines of one tape can be imported"),
    ("jff", JFF_HEAD + transition(tape="2") + JFF_TAIL,
     "bad.jff:7: a transition on tape 2: only machines of one tape can be imported"),
    ("jff", "<structure>\n<type>turingbb</type><automaton/></structure>",
     "bad.jff:2: a machine of building blocks: only machines of plain states and transitions"),
    ("jff", JFF_HEAD + '<block id="2" name="x"><tag>Machine0</tag></block>\n' + JFF_TAIL,
     "bad.jff:7: a building block: only machines of plain states and transitions"),
    ("jff", JFF_HEAD + transition() + transition(write="1", move="L", target="0") + JFF_TAIL,
     'bad.jff:8: a second transition from "a" reading "1" (the first is on line 7): a '
     "nondeterministic machine cannot be imported"),
    ("jff", JFF_HEAD + transition(read="") + "\n" + transition(read="", target="0") + JFF_TAIL,
     'bad.jff:9: a second transition from "a" reading the blank (the first is on line 7)'),
    ("jff", JFF_HEAD + transition(read="10") + JFF_TAIL,
     'bad.jff:7: the symbol read "10" is 2 characters; a symbol is exactly one character'),
    ("jff", JFF_HEAD + transition(write="ab") + JFF_TAIL,
     'bad.jff:7: the symbol written "ab" is 2 characters'),
    ("jff", JFF_HEAD + transition(move="N") + JFF_TAIL,
     'bad.jff:7: "N" is not a direction: a move is L, R or S'),
    ("jff", JFF_HEAD + "<transition><from>0</from><to>1</to><read/><write/></transition>\n"
     + JFF_TAIL, "bad.jff:7: a transition without <move>"),
    ("jff", JFF_HEAD + transition(target="7") + JFF_TAIL, 'bad.jff:7: no state has the id "7"'),
    ("jff", JFF_HEAD + "<transition><to>1</to><read/><write/><move>R</move></transition>\n"
     + JFF_TAIL, "bad.jff:7: a transition without <from>"),
    ("jff", "<structure><type>turing</type>\n</structure>", "bad.jff:1: the structure has no "
     "<automaton>"),
    ("jff", JFF_HEAD.replace("<initial/>", "") + JFF_TAIL, "bad.jff: the machine has no initial "
     "state"),
    ("jff", JFF_HEAD.replace("<final/>", "<initial/>") + JFF_TAIL,
     "bad.jff:6: a second initial state (the first is on line 5): a machine has one"),
    ("jff", JFF_HEAD + '<state id="1" name="c"/>\n' + JFF_TAIL,
     'bad.jff:7: a second state with the id "1" (the first is on line 6)'),
    ("jff", JFF_HEAD + '<state name="c"/>\n' + JFF_TAIL, 'bad.jff:7: a <state> without id="..."'),
]


def check_errors(directory):
    descriptions = {"yaml": "YAML table", "jff": "JFF (XML) automaton"}
    for n, (ending, text, said) in enumerate(ERRORS):
        folder = os.path.join(directory, "error%d" % n)
        os.makedirs(folder)
        for name, options in (("bad." + ending, []), ("bad.txt", ["--format", ending])):
            with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
                file.write(text)
            said_here = said.replace("bad." + ending, name)
            result = run([IMPORT, name, *options], folder)
            err = result.stderr.decode()
            check(result.returncode == 1 and err.startswith("turing-import: " + said_here),
                  f"{text!r} {options}: {result.returncode} {err!r}")
            check(err.endswith("(read as %s)\n" % descriptions[ending]), f"{text!r}: {err!r}")
            check(not os.path.exists(os.path.join(folder, "bad")), f"{text!r}: a folder written")


# A file's name and text, and the format that turing-import takes it for.
YAML_TEXT = "blank: ' '\nstart state: a\ntable:\n  a:\n"
JFF_TEXT = JFF_HEAD + JFF_TAIL
GUESSES = [
    ("m.yaml", YAML_TEXT, "YAML table"),
    ("m.yml", YAML_TEXT, "YAML table"),
    ("m.txt", YAML_TEXT, "YAML table"),
    ("m.txt", "# comment first\ninput: '1'\n" + YAML_TEXT, "YAML table"),
    ("m.jff", JFF_TEXT, "JFF (XML) automaton"),
    ("m.xml", JFF_TEXT, "JFF (XML) automaton"),
    ("m.txt", JFF_TEXT, "JFF (XML) automaton"),
    ("m.txt", "\n  <structure><type>turing</type><automaton><state id='0' name='a'><initial/>"
     "</state></automaton></structure>", "JFF (XML) automaton"),
    # Five-field lines whose first state is named "<", which no XML file starts with.
    ("m.txt", "< 1 1 r halt\n", "five-field lines"),
]


def check_guesses(directory):
    for n, (name, text, description) in enumerate(GUESSES):
        folder = os.path.join(directory, "guess%d" % n)
        os.makedirs(folder)
        with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
            file.write(text)
        result = run([IMPORT, name, "--output", "out"], folder)
        check(result.returncode == 0 and result.stdout.decode() == "%s: %s, imported into out\n"
              % (name, description), f"{name} {text!r}: {result.stdout!r} {result.stderr!r}")
        with open(os.path.join(folder, "out", "src.txt"), encoding="utf-8") as src:
            first = src.readline()
        check(first == "// Imported by turing-import from %s (%s).\n" % (name, description), first)


def check_jff_names(directory):
    """Two states of one name, and one of none, stay apart; a symbol "_" moves the blank's."""
    transitions = [(0, "_", "a", 1, 1), (1, "", "_", 1, 2), (2, "", "b", 0, 3)]
    text = jff_text(["q", "q", "", "end"], transitions, 0, {3}, random.Random(0))
    with open(os.path.join(directory, "names.jff"), "w", encoding="utf-8") as file:
        file.write(text)
    made = run([IMPORT, "names.jff", "--tape", "_"], directory)
    check(made.returncode == 0, f"names: {made.stderr!r}")
    with open(os.path.join(directory, "names", "src.txt"), encoding="utf-8") as src:
        commands = src.read()
    for state in ['"q(0)"', '"q(1)"', '"(2)"']:
        check("the state " + state in commands or "state " + state in made.stderr.decode(),
              f"no state {state} in src.txt:\n{commands}")
    check(graded(directory, ["names"], IMPORT_STEPS)["names"] == ("halt", "a_b"),
          f"names: {graded(directory, ['names'], IMPORT_STEPS)}")


def check_mangled_files(directory):
    """Files of the two formats with bytes deleted, doubled or changed: each is imported or said to
    be wrong at a line of its own, and never ends the program otherwise."""
    rng = random.Random("mangled")
    folder = os.path.join(directory, "mangled")
    os.makedirs(folder)
    statuses = []
    for fixture in ["binary_increment.yaml", "palindrome.yaml", "binary_increment.jff",
                    "palindrome.jff"]:
        with open(os.path.join(FIXTURES, fixture), "rb") as source:
            original = source.read()
        for n in range(150):
            text = bytearray(original)
            for _ in range(rng.randint(1, 4)):
                at = rng.randrange(len(text))
                change = rng.choice(["delete", "double", "byte", "special"])
                if change == "delete":
                    del text[at : at + rng.randint(1, 8)]
                elif change == "double":
                    text[at:at] = text[at : at + rng.randint(1, 8)]
                elif change == "byte":
                    text[at] = rng.randrange(256)
                else:
                    text[at:at] = rng.choice([b"[", b"{", b"&a ", b"*a", b"<", b"</", b"&lt;", b"\n"])
            name = "%s-%d%s" % (fixture.replace(".", "-"), n, fixture[fixture.index("."):])
            with open(os.path.join(folder, name), "wb") as file:
                file.write(text)
            result = run([IMPORT, name], folder)
            err = result.stderr.decode(errors="replace")
            statuses.append(result.returncode)
            check(result.returncode == 0 or (result.returncode == 1 and err.startswith(
                "turing-import: " + name) and err.count("\n") == 1),
                f"{fixture} mangled: status {result.returncode}, {err!r}\n{bytes(text)!r}")
    check(statuses.count(0) > 50 and statuses.count(1) > 50, f"mangled: {statuses.count(0)} "
          f"imported, {statuses.count(1)} refused")


def main():
    with tempfile.TemporaryDirectory() as directory:
        check_errors(directory)
        check_guesses(directory)
        check_jff_names(directory)
        check_fixtures(directory)
        check_guide_example(directory)
        check_rule_lines(directory)
        check_mangled_files(directory)
        check_random_machines("yaml", random_yaml, 300, directory)
        check_random_machines("jff", random_jff, 300, directory)
    print("import of YAML and .jff: all checks passed")


if __name__ == "__main__":
    main()
