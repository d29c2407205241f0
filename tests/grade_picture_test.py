#!/usr/bin/env python3
"""turing-grade --picture read by an XML parser: on a tape of over 400 cells, the columns sampled
with the rightmost drawn and the head outlined in its own; 1,000 rows drawn whole and 1,001 every
2nd step; a name and a state holding "&" escaped; the letters written in cells large enough, the
steps numbered, the states named where they change, a stuck run's end ringed and said; the head a
line in small cells; the colours of letters and states; every state in the legend; titles wrapped;
a run that grows its tape drawn while it fits, and a loop's proof marked.

Usage: tests/grade_picture_test.py BUILD_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import SVG, Picture, check, machine  # noqa: E402

GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")


def draw(directory, *arguments):
    """The picture that turing-grade draws, parsed."""
    picture = os.path.join(directory, "picture.svg")
    if os.path.exists(picture):
        os.remove(picture)
    run = subprocess.run(
        [GRADE, "--picture", picture, *arguments],
        cwd=directory,
        stdin=subprocess.DEVNULL,
        capture_output=True,
        timeout=60,
    )
    check(run.returncode == 0, f"{arguments}: status {run.returncode}: {run.stderr!r}")
    return Picture(picture)


def check_wide_tape(directory):
    # 999 digits and the blank after them, 1,000 cells: every 3rd is drawn, 334 columns, the last
    # the cell (999) where the machine writes "e" at its first step; then it walks left, a cell a
    # step, to cell 1 at step 999.
    os.mkdir(os.path.join(directory, "wide"))
    with open(os.path.join(directory, "wide", "src.txt"), "w") as src:
        src.write("00, ,e,l\nl,e,<,l\n" + "".join(f"l,{digit},<,l\n" for digit in range(10)))
    with open(os.path.join(directory, "wide", "input.txt"), "w") as tape:
        tape.write(("0123456789" * 100)[:999] + "\n")
    picture = draw(directory, "--steps", "999", "wide")
    root, title = picture.root, picture.title
    check(
        title == 'wide: still running at step 999, tape "0123456789012345678901234567890123456789012345'
        '67890123456789"... (1000 bytes), every 3rd cell',
        f"title {title!r}",
    )
    # 334 columns of 2 pixels after 36 for the steps' numbers, then 6, the states' band of 8, 4 and
    # 200 for their names; 1,000 rows of 2 below the legend and the lines of the cells' and the
    # steps' numbers, and 30 below them.
    size = (root.get("width"), root.get("height"), root.get("viewBox"))
    check(size == ("922", "2141", "0 0 922 2141"), f"size {size}")
    group = root.find(SVG + "g[@class='cells']")
    check(group.get("transform") == "translate(36 111) scale(2 2)", group.get("transform"))
    # The cells numbered from the left end, every 20th column (40 pixels, room for "999"): the
    # columns are every 3rd cell.
    numbers = {column: str(column * 3) for column in range(0, 334, 20)}
    check(picture.cell_numbers == numbers, f"cells numbered {picture.cell_numbers}")
    # The steps every 10th row (20 pixels, room for a label), and the last.
    numbers = {row: str(row) for row in [*range(0, 1000, 10), 999]}
    check({row: n for row, (n, _) in picture.steps.items()} == numbers, f"{picture.steps}")
    rows, heads = picture.rows, picture.heads
    sampled = "".join(str(column * 3 % 10) for column in range(333))
    check(len(rows) == 1000, f"{len(rows)} rows")
    check(rows[0] == sampled + " ", f"row 0: {rows[0]!r}")
    for step in range(1, 1000):
        check(rows[step] == sampled + "e", f"row {step}: {rows[step]!r}")
    # The head on cell 999 before the first step and after it, then on cell 1000 - step.
    check(heads[0] == 333, f"head {heads[0]} before the first step")
    for step in range(1, 1000):
        check(heads[step] == (1000 - step) // 3, f"head {heads[step]} after step {step}")

    # One row more, and they are every 2nd step: before the first, then after steps 2, 4, ... 1000.
    picture = draw(directory, "--steps", "1000", "wide")
    title = picture.title
    check(
        title == 'wide: still running at step 1,000, tape "012345678901234567890123456789012345678901234'
        '567890123456789"... (1000 bytes), every 2nd step, every 3rd cell',
        f"title {title!r}",
    )
    rows, heads = picture.rows, picture.heads
    check(len(rows) == 501, f"{len(rows)} rows")
    check(heads == [333] + [(1000 - 2 * row) // 3 for row in range(1, 501)], f"heads {heads}")
    check(rows[500] == sampled + "e", f"row 500: {rows[500]!r}")


def check_ampersands(directory):
    # A name and a state with "&", which begins an entity in XML: the picture still parses.
    os.mkdir(os.path.join(directory, "a&b"))
    with open(os.path.join(directory, "a&b", "src.txt"), "w") as src:
        src.write("00, ,<,q&r\nq&r,x,#,h\n")
    with open(os.path.join(directory, "a&b", "input.txt"), "w") as tape:
        tape.write("x\n")
    picture = draw(directory, "a&b")
    title = 'a&b: halted after 2 steps, tape "x"'
    check(picture.title == title, picture.title)
    check(picture.title_lines == [title], f"{picture.title_lines}")
    states = sorted(name for name, _ in picture.states)
    check(states == ['"00"', '"h"', '"q&r"'], f"states {states}")
    check((picture.rows, picture.heads) == (["x", "x", "x"], [1, 0, 0]), f"{picture.rows}")
    names = {row: name for row, (name, _) in picture.names.items()}
    check(names == {0: '"00"', 1: '"q&r"', 2: '"h"'}, f"names {names}")


def with_tape(directory, name, commands, tape):
    """A machine's folder with its commands and its tape."""
    machine(directory, name, commands)
    with open(os.path.join(directory, name, "input.txt"), "w", encoding="latin-1") as file:
        file.write(tape + "\n")


def check_cells_and_labels(directory):
    # Cells of 24 pixels: each row's letters written in its cells, every row numbered by its step,
    # each state named where it changes in its colour, the band in the colour of each row's state;
    # the run gets stuck on "2" in the state "s", which is ringed and said below the cells.
    with_tape(directory, "stuck", "00, ,<,s\ns,0,<,s\ns,1,x,t\nt,x,<,s\n", " 0010120")
    picture = draw(directory, "stuck")
    check(picture.rows == [" 0010120"] * 3 and picture.heads == [8, 7, 6], f"{picture.rows}")
    check(picture.outlined, "the head is outlined in cells of 24 pixels")
    for row, text in enumerate(picture.rows):
        shown = {column: letter for column, letter in enumerate(text) if letter != " "}
        check(picture.written.get(row) == shown, f"row {row}: {picture.written.get(row)}")
    check(picture.steps == {0: ("0", None), 1: ("1", None), 2: ("2", None)}, f"{picture.steps}")
    check(picture.cell_numbers == {c: str(c) for c in range(9)}, f"{picture.cell_numbers}")
    colours = dict(picture.states)
    check(list(colours) == ['"00"', '"s"', '"t"'], f"states {picture.states}")
    names = {0: ('"00"', colours['"00"']), 1: ('"s"', colours['"s"'])}
    check(picture.names == names, f"names {picture.names}")
    band = [colours['"00"'], colours['"s"'], colours['"s"']]
    check([picture.band[row] for row in range(3)] == band, f"band {picture.band}")
    check(picture.stuck and picture.proof is None, "the ring, and no proof")
    said = 'the ring: after step 2 it got stuck, in the state "s", which has no command for the letter "2"'
    check(" ".join(picture.below) == said, f"below {picture.below}")

    # Stuck on the blank, which is said to be one.
    with_tape(directory, "blank", "00, ,<,s\ns,a,>,t\n", "a")
    picture = draw(directory, "blank")
    said = ('the ring: after step 2 it got stuck, in the state "t", which has no command for the '
            'letter " " (the blank)')
    check(picture.stuck and " ".join(picture.below) == said, f"below {picture.below}")


def check_sizes_of_cells(directory):
    # A counter that no proof ends, to a bound: up to 300 rows its cells are 10 pixels high and show
    # their letters, from 301 on they are 9 and do not; up to 500 rows the head is outlined, from
    # 501 on (5 pixels) it is a line down its cell. The steps are numbered every 2nd row in cells
    # of 9 or 10 pixels (a label needs 13), every 5th in cells of 5 or 6.
    with_tape(directory, "counter", "00, ,<,ret\ninc,0,1,ret\ninc, ,1,ret\ninc,1,0,c\n"
              "c,0,>,inc\nret,1,<,ret\nret,0,<,ret\nret,x,>,inc\n", "x")
    for steps, lettered, outlined, each in [(299, True, True, 2), (300, False, True, 2),
                                            (499, False, True, 5), (500, False, False, 5)]:
        picture = draw(directory, "--steps", str(steps), "counter")
        check(len(picture.rows) == steps + 1, f"{steps}: {len(picture.rows)} rows")
        check(bool(picture.written) == lettered, f"{steps}: letters written {bool(picture.written)}")
        check(picture.outlined == outlined, f"{steps}: outlined {picture.outlined}")
        labelled = sorted(picture.steps)
        check(labelled[:3] == [0, each, 2 * each], f"{steps}: steps numbered at {labelled[:3]}")
        check(all(picture.steps[row][0] == str(row) for row in labelled), f"{steps}: numbers")
        # The states change nearly every row: each is named at least once all the same.
        named = {name for name, _ in picture.names.values()}
        check(named == {'"00"', '"ret"', '"inc"', '"c"'}, f"{steps}: states named {named}")
    # The line down the head's cell, a row long, in each row; where the head is at cell 0 (the "x"),
    # the line is down the middle of that cell, its letter in view on both sides.
    line = picture.root.find(SVG + "g[@class='head']/" + SVG + "path").get("d")
    check(line == "".join(f"M{head}.5 {row}v1" for row, head in enumerate(picture.heads)), line)
    check(0 in picture.heads, f"heads {picture.heads}")


def luminance(colour):
    """The relative luminance of "#RRGGBB", as WCAG computes it."""
    channels = [int(colour[at : at + 2], 16) / 255 for at in (1, 3, 5)]
    linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def check_colours(directory):
    # The same letter the same fill in every picture, whatever the order in which a machine names
    # its letters; the letters that machines often use together each a fill of their own; every state
    # darker than every letter (a contrast of 3 at least between them), so that none is taken for
    # the other; every state of the machine in the legend, in the order of its commands, those that
    # the run never reaches too.
    with_tape(directory, "first", "00, ,<,w\nw,a,b,w\nw,b,x,w\nw,x,<,w\nnever,a,a,gone\n", "a")
    with_tape(directory, "second", "00, ,x,w\nw,x,<,w\nw,b,a,w\nw,a,<,w\nw, ,y,w\n", "b")
    one, two = draw(directory, "first"), draw(directory, "second")
    for letter in "abx":
        check(one.letters[letter] == two.letters[letter], f"{letter}: {one.letters} {two.letters}")
    names = [name for name, _ in one.states]
    check(names == ['"00"', '"w"', '"never"', '"gone"'], f"states {names}")
    letters = "0123456789xyYNabABX()+=|"
    commands = "".join(f"00,{letter},<,00\n" for letter in letters)
    with_tape(directory, "many", commands + "00, ,<,00\n", letters)
    picture = draw(directory, "many")
    for alphabet in ["01xy", "0123456789", "012x", "abABxy", "()X", "1+=", "YNab", "01|", "01YN"]:
        fills = [picture.letters[letter] for letter in alphabet]
        check(len(set(fills)) == len(fills), f"{alphabet}: fills {fills}")
    for picture in (one, two, picture):
        lightest_state = max(luminance(colour) for _, colour in picture.states)
        darkest_letter = min(luminance(colour) for colour, _ in picture.letters.values())
        contrast = (darkest_letter + 0.05) / (lightest_state + 0.05)
        check(contrast >= 3, f"letters and states: a contrast of {contrast:.2f}")


def check_many_states(directory):
    # Up to 1,000 states the legend names them all; past that it counts the rest.
    commands = "".join(f"s{n},x,x,s{n + 1}\n" for n in range(1000))
    with_tape(directory, "states", "00, ,#,00\n" + commands, "")
    picture = draw(directory, "states")
    check(len(picture.states) == 1000, f"{len(picture.states)} states named")
    check(picture.more_states == ["and 2 more states"], f"{picture.more_states}")


def check_titles(directory):
    # A title wider than the picture is wrapped at blanks outside quotes (the blanks of a tape stay
    # in their line), or where there is none, within the width; no byte of it is lost.
    name = "a machine whose name is much longer than the picture is wide, as names go " * 2
    name = name.strip().replace(" ", "_", 3)
    with_tape(directory, name, "00, ,#,00\n", " a b c d e f g h i j k l m n o p q r s t u v w x")
    picture = draw(directory, name)
    width = (int(picture.root.get("width")) - 8) // 8
    check(len(picture.title_lines) > 1, f"title {picture.title_lines}")
    check(all(len(line) <= width for line in picture.title_lines), f"{picture.title_lines}")
    check(" ".join(picture.title_lines) == picture.title, f"{picture.title_lines}")
    tape = '"a b c d e f g h i j k l m n o p q r s t u v w x"'  # without the blanks at its ends
    check(any(tape in line for line in picture.title_lines), f"{picture.title_lines}")
    unbroken = "x" * 200
    with_tape(directory, unbroken, "00, ,#,00\n", "")
    picture = draw(directory, unbroken)
    check("".join(picture.title_lines) == picture.title, f"{picture.title_lines}")
    check(picture.title_lines[0] == "x" * 84, f"{picture.title_lines}")  # (680 - 8) / 8


def check_bounded_runs(directory):
    # A run that meets the bound on steps with its tape grown from 32 cells to thousands is drawn
    # while its tape fits 400 cells, to the step that grew it to 400, so that its first cells keep
    # a column each; a loop proven after step 3 has a dashed line under that step's row.
    with_tape(directory, "grows", "00, ,<,back\nback,x,<,back\nback,|,<,inc\ninc,1,0,carry\n"
              "carry,0,<,inc\ninc,0,1,fwd\ninc, ,1,fwd\nfwd,0,>,fwd\nfwd,1,>,fwd\n"
              "fwd,|,>,fwd\nfwd,x,>,fwd\nfwd, ,x,back\n", " " * 30 + "|")
    picture = draw(directory, "grows")
    check(", while its tape fits in 400 cells, every 139th step" in picture.title, picture.title)
    check("cell" not in picture.title.split("400 cells")[1], picture.title)
    check(picture.rows[0].rstrip() == " " * 30 + "|" and picture.heads[0] == 31, f"{picture.rows[0]!r}")
    check(picture.heads[-1] == 399 and max(map(len, picture.rows)) <= 400, f"{picture.heads[-1]}")

    # A tape wider than 400 cells from the start is sampled as it grows, not cut at its first growth.
    shutil.copytree(os.path.join(directory, "grows"), os.path.join(directory, "wide_grows"))
    with open(os.path.join(directory, "wide_grows", "input.txt"), "w") as tape:
        tape.write(" " * 470 + "|\n")
    picture = draw(directory, "--steps", "10000000", "wide_grows")
    check("fits" not in picture.title and picture.title.endswith("every 10th cell"), picture.title)
    check(picture.rows[0].rstrip() == " " * 47 + "|", f"{picture.rows[0]!r}")  # cell 470

    with_tape(directory, "loop", "00, ,<,a\na,1,>,b\nb, ,<,a\n", "011")
    picture = draw(directory, "loop")
    check(picture.title == 'loop: never halts: proven at step 3, tape "011"; drawn to step 19', picture.title)
    at = int(picture.top + 4 * picture.cell_height)  # under the row of step 3
    check(picture.proof.get("d").startswith(f"M32 {at}H"), picture.proof.get("d"))
    said = ("the dashed line: after step 3 it is proven never to halt; the rows below it show its "
            "loop going on")
    check(" ".join(picture.below) == said, f"below {picture.below}")
    # A proof that ends the drawing has no line past it: bounded at step 3, it is a limit.
    picture = draw(directory, "--steps", "3", "loop")
    check(picture.proof is None and picture.below == [], f"{picture.below}")


def main():
    with tempfile.TemporaryDirectory() as directory:
        check_wide_tape(directory)
        check_ampersands(directory)
        check_cells_and_labels(directory)
        check_sizes_of_cells(directory)
        check_colours(directory)
        check_many_states(directory)
        check_titles(directory)
        check_bounded_runs(directory)
    print("the pictures parse, their columns and rows sampled as they say")


main()
