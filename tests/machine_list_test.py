#!/usr/bin/env python3
"""turing-grade --machines -: the machines' paths read from standard input, as find prints them.

Usage: tests/machine_list_test.py BUILD_DIR
"""
import os
import subprocess
import sys
import tempfile

GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")

with tempfile.TemporaryDirectory() as directory:
    for name in ["ann", "bob"]:
        os.mkdir(os.path.join(directory, name))
        with open(os.path.join(directory, name, "src.txt"), "w") as src:
            src.write("00, ,#,h\n")
    run = subprocess.run([GRADE, "--machines", "-", "--format", "tsv"], cwd=directory,
                         input=b"ann\nbob\n", capture_output=True, timeout=60, check=False)
    rows = [line.split("\t")[:3] for line in run.stdout.decode().splitlines()[1:]]
    if run.returncode != 0 or rows != [["ann", "0", "halt"], ["bob", "0", "halt"]]:
        print("FAIL:", run.returncode, rows, run.stderr)
        sys.exit(1)
print("the machines named on standard input are graded in their order")
