"""What the Python tests share: failing with a message, a machine's folder, a field of
turing-grade's values read back to its bytes, and a picture read back to its rows."""
import os
import re
import sys
import xml.etree.ElementTree as ElementTree


def check(condition, message):
    if not condition:
        print("FAIL:", message)
        sys.exit(1)


def machine(directory, name, commands):
    """A folder holding src.txt with these commands."""
    os.makedirs(os.path.join(directory, name))
    with open(os.path.join(directory, name, "src.txt"), "w", encoding="utf-8") as src:
        src.write(commands)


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


SVG = "{http://www.w3.org/2000/svg}"


def _numbers(transform):
    """The numbers of "translate(X Y) scale(W H)", as floats."""
    return [float(n) for n in re.findall(r"-?[\d.]+", transform)]


class Picture:
    """A picture that turing-grade draws, read back from its SVG: the title; the legend's letters
    (their bytes as latin-1 text, each with its colour and whether it is striped) and states (their
    labels in order, each with its colour); the cells' numbers above them, by column; each row as text (a letter a cell, blanks where none is
    drawn), the head's column, the letters written in the cells, the step number and the state name
    shown beside it (where one is), the colour of the band; the lines below the cells; whether the
    stuck ring and the proof line are drawn."""

    def __init__(self, path):
        self.root = ElementTree.parse(path).getroot()
        self.title = self.root.find(SVG + "title").text
        self.title_lines = [t.text for t in self._group("title")]
        self.letters = {}
        items = list(self._group("letters-legend"))[1:]
        for at, element in enumerate(items):
            if element.tag == SVG + "rect" and not element.get("fill").startswith("url("):
                letter = unescaped(items[at + 1].text[1:-1]).decode("latin-1")
                striped = at + 2 < len(items) and items[at + 2].get("fill", "").startswith("url(")
                self.letters[letter] = (element.get("fill"), striped)
        items = list(self._group("states-legend"))[1:]
        self.states = [(items[at + 1].text, items[at].get("fill"))
                       for at in range(0, len(items), 2) if items[at].tag == SVG + "circle"]
        self.more_states = [t.text for t in items[len(self.states) * 2 :]]
        cells = self._group("cells")
        self.left, self.top, self.cell_width, self.cell_height = _numbers(cells.get("transform"))
        rows = {}
        for path in cells.iter(SVG + "path"):
            letter = chr(int(path.get("id")[len("cells-"):]))
            for column, row, width in re.findall(r"M(\d+) (\d+)h(\d+)v1h-\d+z", path.get("d")):
                for at in range(int(column), int(column) + int(width)):
                    rows.setdefault(int(row), {})[at] = letter
        self.heads = {}
        head = self._group("head").find(SVG + "path")
        self.outlined = head.get("d").endswith("z")
        for column, row in re.findall(r"M(\d+)(?:\.5)? (\d+)(?:h1)?v1", head.get("d")):
            check(int(row) not in self.heads, f"two heads in row {row}")
            self.heads[int(row)] = int(column)
        count = max(self.heads) + 1
        check(sorted(self.heads) == list(range(count)), "a row without the head")
        width = max((max(r) + 1 for r in rows.values()), default=0)
        self.rows = ["".join(rows.get(r, {}).get(c, " ") for c in range(width)) for r in range(count)]
        self.heads = [self.heads[r] for r in range(count)]
        self.written = {}
        letters = self._group("letters")
        if letters is not None:
            font = int(letters.get("font-size"))
            for text in letters:
                row = (int(text.get("y")) - self.top - self.cell_height // 2 - font * 7 // 20)
                check(row % self.cell_height == 0, f"letters at y {text.get('y')}")
                columns = [int((int(x) - self.left - self.cell_width // 2) // self.cell_width)
                           for x in text.get("x").split()]
                self.written[int(row // self.cell_height)] = dict(zip(columns, text.text))
        self.cell_numbers = {}
        for text in self._group("cell-numbers"):
            column = (int(text.get("x")) - self.left - self.cell_width // 2) / self.cell_width
            check(column == int(column), f"a cell's number at x {text.get('x')}")
            self.cell_numbers[int(column)] = text.text
        self.steps = self._labels("steps")
        self.names = self._labels("states")
        band = self._group("band")
        self.band = {}
        for path in band:
            for row, height in re.findall(r"M0 (\d+)h1v(\d+)h-1z", path.get("d")):
                for at in range(int(row), int(row) + int(height)):
                    self.band[at] = path.get("fill")
        self.below = [t.text for t in self._group("below") or []]
        self.stuck = self.root.find(f"{SVG}circle[@class='stuck']") is not None
        self.proof = self.root.find(f"{SVG}path[@class='proof']")

    def _group(self, kind):
        return self.root.find(f"{SVG}g[@class='{kind}']")

    def _labels(self, kind):
        """The labels of a column beside the cells, by the row they stand at."""
        labels = {}
        for text in self._group(kind):
            row = int(text.get("y")) - self.top - max(self.cell_height // 2 + 4, 9)
            check(row % self.cell_height == 0, f"{kind} label at y {text.get('y')}")
            labels[int(row // self.cell_height)] = (text.text, text.get("fill"))
        return labels
