"""What the Python tests share: failing with a message, a machine's folder, and a field of
turing-grade's values read back to its bytes."""
import os
import sys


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
