#!/usr/bin/env python3
"""turing-grade --picture read by an XML parser: on a tape of over 400 cells, the columns sampled
with the rightmost drawn and the head outlined in its own; 1,000 rows drawn whole and 1,001 every
2nd step; and a name and a state holding "&" escaped.

Usage: tests/grade_picture_test.py BUILD_DIR
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import SVG, Picture, check  # noqa: E402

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
        title == 'wide: limit after 999 steps, tape "0123456789012345678901234567890123456789012345'
        '67890123456789"... (1000 bytes), every 3rd cell',
        f"title {title!r}",
    )
    # 334 columns of 2 pixels after 36 for the steps' numbers, then 6, the states' band of 8, 4 and
    # 200 for their names; 1,000 rows of 2 below the legend, and 30 below them.
    size = (root.get("width"), root.get("height"), root.get("viewBox"))
    check(size == ("922", "2129", "0 0 922 2129"), f"size {size}")
    group = root.find(SVG + "g[@class='cells']")
    check(group.get("transform") == "translate(36 99) scale(2 2)", group.get("transform"))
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
        title == 'wide: limit after 1000 steps, tape "012345678901234567890123456789012345678901234'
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
    title = 'a&b: halt after 2 steps, tape "x"'
    check(picture.title == title, picture.title)
    check(picture.title_lines == [title], f"{picture.title_lines}")
    states = sorted(name for name, _ in picture.states)
    check(states == ['"00"', '"h"', '"q&r"'], f"states {states}")
    check((picture.rows, picture.heads) == (["x", "x", "x"], [1, 0, 0]), f"{picture.rows}")
    names = {row: name for row, (name, _) in picture.names.items()}
    check(names == {0: '"00"', 1: '"q&r"', 2: '"h"'}, f"names {names}")


def main():
    with tempfile.TemporaryDirectory() as directory:
        check_wide_tape(directory)
        check_ampersands(directory)
    print("the pictures parse, their columns and rows sampled as they say")


main()
