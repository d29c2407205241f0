#!/usr/bin/env python3
"""turing-grade for a course: named, weighted and hidden cases graded once give the gradebook with
its students and scores, feedback that never shows a hidden case's tape or result, Gradescope's
results.json checked field by field against its documented schema, and JUnit XML read back by
junitparser and by xml.etree with the right counts.

Usage: tests/grade_course_test.py BUILD_DIR
"""
import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers import check, machine  # noqa: E402

try:
    import junitparser
except ImportError:
    # Debian's python3-junitparser is for the system's python3, which may not be the first on PATH.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
    print("FAIL: the test needs junitparser (on Debian: apt-get install python3-junitparser)")
    sys.exit(1)

GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")

# The palindrome checker: Y if a word of a and b reads the same backwards, N if not. bob's lacks
# its command for a word of one letter a.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "palindrome",
                       "src.txt"), encoding="utf-8") as example:
    PALINDROME = example.read()
check("first_a, ,Y,verdict\n" in PALINDROME, "the example's command for a lone a")
CASES = """// Each outcome word: halt with a result, stuck, never and limit.
" abba" => "Y" name "an even palindrome" points 2
" ab"   => halt "N"
" a"    => "Y" name "one letter" points 3 hidden
"abba"  => never hidden
"""


def grade(directory, *arguments):
    run = subprocess.run([GRADE, *arguments], cwd=directory, stdin=subprocess.DEVNULL,
                         capture_output=True, timeout=60, check=False)
    return run.stdout.decode(), run.stderr.decode(), run.returncode


def check_gradescope(directory):
    for hidden_as in ["after_published", "hidden"]:
        out, err, status = grade(directory, "--format", "gradescope", "--hidden-as", hidden_as,
                                 "--cases", "cases.txt", "students/bob")
        check(status == 1, f"gradescope: {status} {err}")
        results = json.loads(out)
        # The schema: score a number; output a string; tests a list of objects, each with name
        # and output strings, score and max_score numbers, status passed or failed, visibility
        # one of four words.
        check(set(results) == {"score", "output", "tests"}, f"top-level fields {set(results)}")
        check(isinstance(results["score"], (int, float)) and results["score"] == 4, results)
        check(isinstance(results["output"], str), results["output"])
        tests = results["tests"]
        check(isinstance(tests, list) and len(tests) == 4, tests)
        for test in tests:
            check(set(test) == {"name", "score", "max_score", "status", "output", "visibility"},
                  f"test fields {set(test)}")
            check(all(isinstance(test[key], str) for key in ["name", "output", "status"]), test)
            check(all(isinstance(test[key], (int, float)) for key in ["score", "max_score"]), test)
            check(test["status"] in ("passed", "failed"), test)
            check(test["visibility"] in ("hidden", "after_due_date", "after_published", "visible"),
                  test)
        check(sum(test["score"] for test in tests) == results["score"], "the score is the sum")
        check([test["name"] for test in tests] ==
              ["case 1 (an even palindrome)", 'case 2 " ab"', "case 3 (one letter)", "case 4"],
              [test["name"] for test in tests])
        check([(t["score"], t["max_score"], t["status"]) for t in tests] ==
              [(2, 2, "passed"), (1, 1, "passed"), (0, 3, "failed"), (1, 1, "passed")], tests)
        check([t["visibility"] for t in tests] == ["visible", "visible", hidden_as, hidden_as],
              tests)
        check(tests[1]["output"] == 'passed: halt after 7 steps, tape "N"', tests[1])
        # A hidden case: its name and how its run ended, never its tape or its result.
        check(tests[2]["output"] == "hidden case 3 (one letter): failed, ended by stuck", tests[2])
        check(tests[3]["output"] == "hidden case 4: passed, ended by never", tests[3])
    _, err, status = grade(directory, "--format", "gradescope", "--cases", "cases.txt",
                           "students/ann", "students/bob")
    check(status == 2 and "grades one machine" in err, f"two machines: {status} {err}")
    _, err, status = grade(directory, "--hidden-as", "hidden", "--cases", "cases.txt", "students/bob")
    check(status == 2 and "goes with --format gradescope" in err, err)


def check_junit(directory):
    out, err, status = grade(directory, "--format", "junit", "--roster", "roster.txt", "--cases",
                             "cases.txt", "students/ann", "students/bob", "students/cy")
    check(status == 1, f"junit: {status} {err}")
    path = os.path.join(directory, "junit.xml")
    with open(path, "w", encoding="utf-8") as file:
        file.write(out)
    suites = junitparser.JUnitXml.fromfile(path)
    counts = [(suite.name, suite.tests, suite.failures, suite.errors) for suite in suites]
    check(counts == [("ann", 4, 0, 0), ("bob", 4, 1, 0),
                     ("cy", 4, 0, 4)], counts)
    bob = list(suites)[1]
    check([case.classname for case in bob] == ["bob@school.edu"] * 4, "classname: the student")
    check([case.name for case in bob][0] == "case 1 (an even palindrome)", "name: the case")
    check([len(case.result) for case in bob] == [0, 0, 1, 0], "one failure")
    failure = list(bob)[2].result[0]
    check(isinstance(failure, junitparser.Failure) and failure.type == "stuck"
          and failure.message == 'expected halt "Y", got stuck after 4 steps, tape ""'
          and 'none for " " (the blank)' in failure.text, failure)
    cy = list(list(suites)[2])[0].result[0]
    check(isinstance(cy, junitparser.Error) and cy.type == "malformed", cy)
    root = ElementTree.fromstring(out)
    check(root.tag == "testsuites" and (root.get("tests"), root.get("failures"),
                                        root.get("errors")) == ("12", "1", "4"), root.attrib)
    for suite in root.findall("testsuite"):
        cases = suite.findall("testcase")
        check(suite.get("tests") == str(len(cases)), suite.attrib)
        check(suite.get("failures") == str(sum(c.find("failure") is not None for c in cases)),
              suite.attrib)
        check(suite.get("errors") == str(sum(c.find("error") is not None for c in cases)),
              suite.attrib)
        check(all(c.get("time") == "0" and c.get("classname") for c in cases), suite.attrib)


def check_gradebook_and_feedback(directory):
    out, err, status = grade(directory, "--format", "gradebook", "--roster", "roster.txt",
                             "--cases", "cases.txt", "--feedback", "fb", "students/ann",
                             "students/bob", "students/dan")
    check(status == 1, f"gradebook: {status}")
    # Named below the folder that holds them all.
    check(err.startswith('turing-grade: dan: the roster names no student for the folder '
                         '"dan", so the folder\'s name stands for one\n'), err)
    rows = list(csv.reader(io.StringIO(out, newline="")))
    check(rows[0] == ["student", "machine", "score", "possible", "passed", "cases",
                      "first failing case", "reason"], rows[0])
    check([row[:6] for row in rows[1:]] == [
        ["ann@school.edu", "ann", "7", "7", "4", "4"],
        ["bob@school.edu", "bob", "4", "7", "3", "4"],
        ["dan", "dan", "7", "7", "4", "4"]], rows)
    # bob fails only a hidden case: the gradebook, which a student may read, says only its name.
    check(rows[2][6:] == ["hidden case 3 (one letter): failed, ended by stuck", ""], rows[2])
    # The teacher's table shows all.
    table, _, _ = grade(directory, "--cases", "cases.txt", "students/bob")
    check(table == "students/bob: 3 of 4 cases passed, 4 of 7 points\n"
          '  case 3 " a": expected it to halt with "Y", but it got stuck after 4 steps, tape ""\n'
          '  case 3: students/bob/src.txt: the state "first_a" has commands only for the letters '
          '"a", "b", none for " " (the blank)\n', table)
    with open(os.path.join(directory, "fb", "bob.txt"), encoding="utf-8") as file:
        feedback = file.read()
    # No tape, no result, no reason and no picture of the hidden case.
    check(feedback == "bob: 3 of 4 cases passed, 4 of 7 points\n\nThe cases that failed:\n"
          "  hidden case 3 (one letter): failed, ended by stuck\n", feedback)
    files = sorted(os.listdir(os.path.join(directory, "fb")))
    check(files == ["ann.txt", "bob.txt", "dan.txt"], files)
    # The same case visible: shown whole, with its name and its picture.
    with open(os.path.join(directory, "visible.txt"), "w", encoding="utf-8") as file:
        file.write('" a" => "Y" name "one letter" points 3\n')
    grade(directory, "--cases", "visible.txt", "--feedback", "shown", "students/bob")
    with open(os.path.join(directory, "shown", "students", "bob.txt"), encoding="utf-8") as file:
        feedback = file.read()
    check(feedback.startswith("students/bob: 0 of 1 case passed, 0 of 3 points\n\n"
                              "What to fix:\n  case 1: students/bob/src.txt: the state"), feedback)
    check('  case 1 " a": expected it to halt with "Y", but it got stuck after 4 steps, tape ""\n'
          "  name: one letter\n  picture: bob.case1.svg\n" in feedback, feedback)


def check_the_autograder(directory):
    """doc/gradescope/run_autograder in a folder laid out as Gradescope's /autograder."""
    recipe = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "doc", "gradescope")
    root = os.path.join(directory, "autograder")
    os.makedirs(os.path.join(root, "source"))
    shutil.copy(os.path.join(recipe, "cases.txt"), os.path.join(root, "source"))
    machine(root, "submission", PALINDROME.replace("first_a, ,Y,verdict\n", ""))
    environment = dict(os.environ, AUTOGRADER=root,
                       PATH=os.path.dirname(GRADE) + os.pathsep + os.environ["PATH"])
    run = subprocess.run([os.path.join(recipe, "run_autograder")], env=environment,
                         stdin=subprocess.DEVNULL, capture_output=True, timeout=60, check=False)
    check(run.returncode == 0, f"run_autograder: {run.returncode} {run.stderr}")
    check(run.stdout.decode().startswith("submission: 8 of 9 cases passed, 9 of 10 points\n"),
          run.stdout)
    with open(os.path.join(root, "results", "results.json"), encoding="utf-8") as file:
        results = json.load(file)
    check(results["score"] == 9 and len(results["tests"]) == 9, results)
    check(results["tests"][4] == {
        "name": "case 5 (one letter)", "score": 0, "max_score": 1, "status": "failed",
        "output": "hidden case 5 (one letter): failed, ended by stuck",
        "visibility": "after_published"}, results["tests"][4])


with tempfile.TemporaryDirectory() as directory:
    machine(directory, "students/ann", PALINDROME)
    machine(directory, "students/bob", PALINDROME.replace("first_a, ,Y,verdict\n", ""))
    machine(directory, "students/cy", "00, ,#\n")
    machine(directory, "students/dan", PALINDROME)
    with open(os.path.join(directory, "cases.txt"), "w", encoding="utf-8") as file:
        file.write(CASES)
    with open(os.path.join(directory, "roster.txt"), "w", encoding="utf-8") as file:
        file.write('// folder => e-mail\n"ann" => "ann@school.edu"\n"bob" => "bob@school.edu"\n'
                   '"cy" => "cy@school.edu"\n')
    check_gradescope(directory)
    check_junit(directory)
    check_gradebook_and_feedback(directory)
    check_the_autograder(directory)
print("a course's cases give scores, students, hidden feedback, Gradescope JSON and JUnit XML")
