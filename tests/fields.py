"""What the Python tests share to read turing-grade's values back: a tab-separated field to its
bytes."""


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
