#!/usr/bin/env python3
"""turing-grade --picture read by an XML parser: on a tape of over 400 cells, the columns sampled
with the rightmost drawn and the head outlined in its own; 1,000 rows drawn whole and 1,001 every
2nd step; and a name and a state holding "&" escaped.

Usage: tests/grade_picture_test.py BUILD_DIR
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import check  # noqa: E402

GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")
SVG = "{http://www.w3.org/2000/svg}"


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
    return ElementTree.parse(picture).getroot()


def legend(root, heading):
    """The labels of a legend ("letters" or "states") by the colour of their swatch."""
    labels = {}
    children = list(root)
    section = None
    for at, element in enumerate(children):
        if element.tag == SVG + "text" and element.text in ("letters", "states"):
            section = element.text
        elif section == heading and element.tag == SVG + "rect" and element.get("width") == "12":
            labels[element.get("fill")] = children[at + 1].text
    return labels


def cells(root):
    """The rows as text (a letter a column, blanks where nothing is drawn) and the outlined column
    of each row."""
    letters = {fill: label[1:-1] for fill, label in legend(root, "letters").items()}
    group = next(g for g in root if g.tag == SVG + "g")
    rows, heads = {}, {}
    for path in group:
        for column, row, width in re.findall(r"M(\d+) (\d+)h(\d+)v1h-\d+z", path.get("d")):
            column, row, width = int(column), int(row), int(width)
            if path.get("fill") == "none":
                check(row not in heads and width == 1, f"head outline {column} {row} {width}")
                heads[row] = column
            else:
                for at in range(column, column + width):
                    rows.setdefault(row, {})[at] = letters[path.get("fill")]
    count = max(heads) + 1
    check(sorted(heads) == list(range(count)), "a row without the head outlined")
    width = max(max(row) + 1 for row in rows.values())
    text = ["".join(rows.get(r, {}).get(c, " ") for c in range(width)) for r in range(count)]
    return text, [heads[r] for r in range(count)]


def check_wide_tape(directory):
    # 999 digits and the blank after them, 1,000 cells: every 3rd is drawn, 334 columns, the last
    # the cell (999) where the machine writes "e" at its first step; then it walks left, a cell a
    # step, to cell 1 at step 999.
    os.mkdir(os.path.join(directory, "wide"))
    with open(os.path.join(directory, "wide", "src.txt"), "w") as src:
        src.write("00, ,e,l\nl,e,<,l\n" + "".join(f"l,{digit},<,l\n" for digit in range(10)))
    with open(os.path.join(directory, "wide", "input.txt"), "w") as tape:
        tape.write(("0123456789" * 100)[:999] + "\n")
    root = draw(directory, "--steps", "999", "wide")
    title = root.find(SVG + "title").text
    check(
        title == 'wide: limit after 999 steps, tape "0123456789012345678901234567890123456789012345'
        '67890123456789"... (1000 bytes), every 3rd cell',
        f"title {title!r}",
    )
    # 334 columns of 2 pixels between margins of 12; 1,000 rows of 2 below the legend.
    size = (root.get("width"), root.get("height"), root.get("viewBox"))
    check(size == ("692", "2111", "0 0 692 2111"), f"size {size}")
    group = next(g for g in root if g.tag == SVG + "g")
    check(group.get("transform") == "translate(12 99) scale(2 2)", group.get("transform"))
    rows, heads = cells(root)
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
    root = draw(directory, "--steps", "1000", "wide")
    title = root.find(SVG + "title").text
    check(
        title == 'wide: limit after 1000 steps, tape "012345678901234567890123456789012345678901234'
        '567890123456789"... (1000 bytes), every 2nd step, every 3rd cell',
        f"title {title!r}",
    )
    rows, heads = cells(root)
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
    root = draw(directory, "a&b")
    title = 'a&b: halt after 2 steps, tape "x"'
    check(root.find(SVG + "title").text == title, root.find(SVG + "title").text)
    check(root.find(SVG + "text").text == title, root.find(SVG + "text").text)
    states = sorted(legend(root, "states").values())
    check(states == ['"00"', '"h"', '"q&r"'], f"states {states}")
    rows, heads = cells(root)
    check((rows, heads) == (["x", "x", "x"], [1, 0, 0]), f"{rows} {heads}")


def main():
    with tempfile.TemporaryDirectory() as directory:
        check_wide_tape(directory)
        check_ampersands(directory)
    print("the pictures parse, their columns and rows sampled as they say")


main()
