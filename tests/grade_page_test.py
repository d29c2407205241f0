#!/usr/bin/env python3
"""turing-grade --html read by an HTML5 parser (html5lib, strict): the page parses, holds no script
and reaches nothing outside; its grid has a row a machine and a cell a case, each with its mark,
its word, its reason as title and as text alternative; its links lead to the feedback files and
pictures from wherever the page is; the causes are counted by kind over the class; the copies are
named; the page is never written over a machine's file or the cases; and a class of 200 parses.

Usage: tests/grade_page_test.py BUILD_DIR
"""
import csv
import io
import os
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import check, machine  # noqa: E402

try:
    import html5lib
except ImportError:
    # Debian's python3-html5lib is for the system's python3, which may not be the first on PATH.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
    print("FAIL: the test needs html5lib (on Debian: apt-get install python3-html5lib)")
    sys.exit(1)

GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")

# Moves right over "a"s, writes "b" on the blank and halts.
BASE = "00,a,>,00\n00, ,b,01\n01,b,#,01\n"
CASES = '"a" => "ab"\n"" => "b"\n"aa" => stuck\n'
MACHINES = {
    "ann": BASE,  # 2 of 3: case 3 halts where it should be stuck
    "b&n <x>": "// mine\r\n00, ,b,one\r\n00,a,>,00 // on\r\none,b,#,one\r\n",  # ann's
    "cy": "00,a,>,00\n",  # stuck on the blank in cases 1 and 2
    "dee": "0,a,>,0\n",  # no command has the start state
    "eve": "00,a\n",  # malformed
    "fay 1#": "00,a,>,00\n00, ,B,01\n01,B,#,01\n",  # upper case
}
ORDER = ["ann", "b&n <x>", "cy", "dee", "eve", "fay 1#"]
VERDICTS = {
    "ann": ["pass", "pass", "fail"],
    "b&n <x>": ["pass", "pass", "fail"],
    "cy": ["fail", "fail", "pass"],
    "dee": ["fail", "fail", "pass"],
    "fay 1#": ["fail", "fail", "fail"],
}


def grade(directory, *arguments):
    run = subprocess.run(
        [GRADE, *arguments],
        cwd=directory,
        stdin=subprocess.DEVNULL,
        capture_output=True,
        timeout=60,
    )
    return run.returncode, run.stdout.decode(), run.stderr.decode()


def parsed(path):
    with open(path, "rb") as page:
        return html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(page)


def text_of(element):
    return "".join(element.itertext())


def class_of(element):
    return element.get("class", "").split()


def grid_rows(root):
    grid = root.find(".//table[@class='grid']")
    check(grid is not None, "the page has its grid")
    return grid.findall("./tbody/tr"), grid


def a_class(directory):
    for name, commands in MACHINES.items():
        machine(directory, name, commands)
    with open(os.path.join(directory, "cases.txt"), "w", encoding="utf-8") as cases:
        cases.write(CASES)


def check_self_contained(root):
    check(not root.findall(".//script"), "no script")
    check(not root.findall(".//link"), "no stylesheet from elsewhere")
    for element in root.iter():
        check(element.get("src") is None, f"nothing loaded: {element.tag}")
        href = element.get("href")
        if href is not None:
            check(":" not in href and not href.startswith("//"), f"a relative link: {href}")
    style = root.find(".//style")
    check(style is not None and "@media print" in style.text, "a print stylesheet inline")


def check_grid(root, links):
    rows, grid = grid_rows(root)
    heads = [text_of(th) for th in grid.findall("./thead/tr/th")]
    check(heads == ["machine", "passed", "1", "2", "3"], f"the headings: {heads}")
    check([text_of(row.find("th")) for row in rows] == ORDER, "a row a machine, in order")
    for row, name in zip(rows, ORDER):
        cells = row.findall("td")
        runs = [cell for cell in cells if "run" in class_of(cell)]
        if name == "eve":
            check(len(runs) == 1 and runs[0].get("colspan") == "3", "one cell for a machine not run")
            check("none" in class_of(runs[0]) and "not run" in text_of(runs[0]), "said not run")
            check(runs[0].get("title").startswith("malformed, not run: eve/src.txt:1:"), "why")
            check(text_of(cells[0]) == "0 of 3", "its passes")
            continue
        verdicts = VERDICTS[name]
        pictured = 0
        check(text_of(cells[0]) == f"{verdicts.count('pass')} of 3", f"{name}: passes")
        check(len(runs) == 3, f"{name}: a cell a case")
        for number, (cell, verdict) in enumerate(zip(runs, verdicts), 1):
            check(verdict in class_of(cell), f"{name} case {number}: {verdict}")
            why = cell.find(".//span[@class='why']")
            title = cell.get("title")
            check(title and why is not None and text_of(why) == title, f"{name} {number}: reason")
            check(title.startswith(f'case {number} "'), f"{name} {number}: the case: {title}")
            mark = text_of(cell)[: -len(text_of(why))]
            if verdict == "pass":
                check(mark == "\u2713 pass", f"{name} {number}: the mark and word: {mark!r}")
            else:
                check(mark[0] == "\u2717" and mark[2:] in ("halt", "stuck"), f"mark {mark!r}")
                reached = cell.get("tabindex") == "0" or cell.find("a") is not None
                check(reached, f"{name} {number}: a failing cell is reached by the keyboard")
            # A picture for the first case of each group that failed alike.
            picture = cell.find("a")
            check(picture is None or (links and verdict == "fail"), f"{name} {number}: link")
            pictured += picture is not None
        check(pictured > 0 or not links or "fail" not in verdicts, f"{name}: a picture")
        link = row.find("th/a")
        check((link is not None) == links, f"{name}: a link to the feedback exactly with it")
    cy = rows[2].findall("td")[1].get("title")
    check(
        cy.startswith('case 1 "a": expected halt "ab", got stuck after 0 steps, tape "a"; cy/src.txt:')
        and "none for \" \" (the blank)" in cy,
        f"a failing cell says what it expected, got and why: {cy}",
    )


def check_causes(root):
    rows = root.findall(".//table[@class='causes']/tbody/tr")
    got = [[text_of(cell) for cell in row.findall("td")] for row in rows]
    check(
        got
        == [
            ["3", "3", "ended otherwise than the case expects"],
            ["1", "3", "a command is malformed, and the machine is not run"],
            ["1", "2", "no command has the start state 00"],
            ["1", "2", "no command for the blank in the state the run was in"],
            ["1", "2", "the result differs only in upper and lower case"],
        ],
        f"the causes, by machines, then runs, by kind: {got}",
    )


def check_copies(root):
    copies = [text_of(item) for item in root.findall(".//ul[@class='copies']/li")]
    check(copies == ["ann, b&n <x>: the same machine"], f"the copies: {copies}")


with tempfile.TemporaryDirectory() as work:
    a_class(work)
    arguments = ["--cases", "cases.txt", *ORDER]
    status, table, err = grade(work, *arguments)
    status_html, table_html, err_html = grade(work, "--html", "page.html", *arguments)
    check(status == status_html == 1, f"the status is the grade's: {status_html}")
    check(table_html == table and err_html == err, "the table is the same with the page")
    root = parsed(os.path.join(work, "page.html"))
    check_self_contained(root)
    check_grid(root, links=False)
    check_causes(root)
    check_copies(root)
    title = text_of(root.find(".//title"))
    check(title == "turing-grade: 6 machines, 3 cases", f"the title: {title}")
    # The same groups as --format copies lists them, read back as TSV: a group a row.
    status, listed, _ = grade(work, "--format", "copies", *arguments)
    groups = list(csv.reader(io.StringIO(listed), delimiter="\t", quoting=csv.QUOTE_NONE))
    check(status == 1 and groups == [["ann", "b&n <x>"]], f"--format copies: {status} {groups}")

    # The page in a folder of its own, the feedback in another: links lead from one to the other.
    status, _, err = grade(work, "--html", "out/page.html", "--feedback", "fb", *arguments)
    check(status == 1 and err == "", f"with feedback: {status} {err!r}")
    root = parsed(os.path.join(work, "out", "page.html"))
    check_grid(root, links=True)
    rows, _ = grid_rows(root)
    for row, name in zip(rows, ORDER):
        for link in row.iter("a"):
            target = os.path.normpath(
                os.path.join(work, "out", urllib.parse.unquote(link.get("href")))
            )
            check(os.path.isfile(target), f"{name}: {link.get('href')} leads to a file")
            check(target.startswith(os.path.join(work, "fb", name)), f"{name}'s own: {target}")

    # Written over as a whole; never over a machine's file or the cases.
    with open(os.path.join(work, "page.html"), "w", encoding="utf-8") as old:
        old.write("old")
    status, _, _ = grade(work, "--html", "page.html", "--cases", "cases.txt", "ann")
    with open(os.path.join(work, "page.html"), encoding="utf-8") as new:
        check(new.read().startswith("<!DOCTYPE html>"), "the page written over")
    for kept, said in [("cases.txt", "the cases file"), ("ann/src.txt", "a file of a machine")]:
        with open(os.path.join(work, kept), "rb") as before:
            bytes_before = before.read()
        status, out, err = grade(work, "--html", kept, "--cases", "cases.txt", "ann", "cy")
        check(status == 2 and out == "", f"--html {kept}: status {status}")
        check(err == f"turing-grade: option --html: {kept} is {said}, and is not written over\n", err)
        with open(os.path.join(work, kept), "rb") as after:
            check(after.read() == bytes_before, f"{kept} kept")
    status, _, err = grade(work, "--html", "ann/src.txt/page.html", "--cases", "cases.txt", "ann")
    check(status == 1 and err.startswith("turing-grade: cannot write ann/src.txt/page.html: "), err)

    # Without cases: a column for the machine's own tape.
    with open(os.path.join(work, "ann", "input.txt"), "w", encoding="utf-8") as tape:
        tape.write("a\n")
    status, _, _ = grade(work, "--html", "own.html", "ann")
    root = parsed(os.path.join(work, "own.html"))
    rows, grid = grid_rows(root)
    heads = [text_of(th) for th in grid.findall("./thead/tr/th")]
    check(heads == ["machine", "passed", "own tape"] and len(rows) == 1, f"own tape: {heads}")
    check("pass" in class_of(rows[0].findall("td")[1]), "a halt passes")
    check(root.find(".//table[@class='causes']") is None, "no cause where none failed")

    # Cases worth points: a column of the score, and a case's name in its heading's title.
    with open(os.path.join(work, "weighted.txt"), "w", encoding="utf-8") as weighted:
        weighted.write('"a" => "ab" name "one a" points 3\n"" => "b"\n')
    status, _, _ = grade(work, "--html", "weighted.html", "--cases", "weighted.txt", "ann", "cy")
    root = parsed(os.path.join(work, "weighted.html"))
    rows, grid = grid_rows(root)
    heads = grid.findall("./thead/tr/th")
    check([text_of(th) for th in heads] == ["machine", "passed", "points", "1", "2"], "a score column")
    check(heads[3].get("title") == 'case 1 "a": one a', f"a case's name: {heads[3].get('title')}")
    scores = [text_of(row.findall("td")[1]) for row in rows]
    check(scores == ["4 of 4", "0 of 4"], f"the scores: {scores}")

with tempfile.TemporaryDirectory() as work:
    names = [f"s{number:03}" for number in range(200)]
    for number, name in enumerate(names):
        machine(work, name, BASE if number % 3 else "00,a,>,00\n")
    with open(os.path.join(work, "cases.txt"), "w", encoding="utf-8") as cases:
        cases.write(CASES)
    status, _, _ = grade(work, "--html", "page.html", "--cases", "cases.txt", *names)
    root = parsed(os.path.join(work, "page.html"))
    rows, _ = grid_rows(root)
    check(len(rows) == 200, "a row for each of 200 machines")
    copies = [text_of(item) for item in root.findall(".//ul[@class='copies']/li")]
    check(len(copies) == 2 and copies[0].startswith("s000, s003, s006"), "two groups of copies")

print("the page parses as HTML5, with its grid, causes, copies and links")
