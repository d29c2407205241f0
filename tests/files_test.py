#!/usr/bin/env python3
"""The files that turing-grade writes, as a teacher must be able to trust them: written whole or not
at all, never over a file that is there, never outside the feedback folder or through a link, one
file a machine, and every file that could not be written said with why, in the exit status too.

Usage: tests/files_test.py BUILD_DIR
"""
import os
import resource
import subprocess
import sys
import tempfile
import time

GRADE = os.path.join(os.path.abspath(sys.argv[1]), "turing-grade")
HALTS = "00, ,#,h\n"
# Gets stuck at once on any tape but the blank one.
LAZY = "00, ,<,l\nl, ,#,h\n"
# Counts in binary for ever on the tape "x", never repeating itself: no proof ends it.
COUNTER = ("00, ,<,ret\ninc,0,1,ret\ninc, ,1,ret\ninc,1,0,c\nc,0,>,inc\n"
           "ret,1,<,ret\nret,0,<,ret\nret,x,>,inc\n")
failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: expected {expected!r}, got {got!r}")


def write(path, text):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def machine(root, name, commands=HALTS, tape=" \n"):
    write(os.path.join(root, name, "src.txt"), commands)
    write(os.path.join(root, name, "input.txt"), tape)


def grade(cwd, *arguments, file_size=None):
    """turing-grade's status and standard error; every machine here ends within its bound."""
    def limit():
        if file_size is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size, file_size))
    run = subprocess.run([GRADE, "--steps", "1000", *arguments], cwd=cwd,
                         stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                         preexec_fn=limit, check=False)
    return run.returncode, run.stderr.decode()


def files_below(folder):
    return sorted(os.path.relpath(os.path.join(top, name), folder)
                  for top, _, names in os.walk(folder) for name in names)


def test_no_two_machines_share_a_file_and_none_leaves_the_folder(scratch):
    work = os.path.join(scratch, "work")
    for name in ["ann", "parent/ann", "this", "x/ann", "root/ann", "parent_", "m/a", "m/a.txt/b"]:
        machine(work, name)
    machine(scratch, "ann")
    machine(scratch, "work")  # "." from work
    absolute = os.path.join(work, "x", "ann")
    named = ["../ann", "parent/ann", ".", "this", absolute, "x/ann", "root/ann", "ann",
             "a/../ann/", "parent_", "m/a", "m/a.txt/b"]
    os.makedirs(os.path.join(work, "a"))
    status, errors = grade(work, "--feedback", "fb", *named)
    expected = {
        "../ann": "parent/ann.txt", "parent/ann": "parent_/ann.txt", ".": "this.txt",
        "this": "this_.txt", absolute: os.path.join("root", absolute.lstrip("/")) + ".txt",
        "x/ann": "x/ann.txt", "root/ann": "root_/ann.txt", "ann": "ann.txt",
        "parent_": "parent__.txt", "m/a": "m/a.txt", "m/a.txt/b": "m/a.txt_/b.txt",
    }
    # "a/../ann/" is the machine "ann" again: its file is there already.
    check("the same machine named twice", errors,
          "turing-grade: fb/ann.txt: the file is there already, and is not written over\n")
    check("status", status, 1)
    check("the files", files_below(os.path.join(work, "fb")), sorted(expected.values()))
    for name, file in expected.items():
        check(f"the file of {name}", read(os.path.join(work, "fb", file)).split(":")[0], name)
    check("nothing written beside the folder", sorted(os.listdir(scratch)), ["ann", "work"])


def test_a_link_below_the_folder_is_not_followed(scratch):
    machine(scratch, "class/ann")
    machine(scratch, "bob")
    elsewhere = os.path.join(scratch, "elsewhere")
    os.makedirs(elsewhere)
    os.makedirs(os.path.join(scratch, "fb"))
    os.symlink(elsewhere, os.path.join(scratch, "fb", "class"))
    os.symlink(os.path.join(elsewhere, "bob.txt"), os.path.join(scratch, "fb", "bob.txt"))
    status, errors = grade(scratch, "--feedback", "fb", "class/ann", "bob")
    check("the links", errors,
          "turing-grade: cannot write fb/class: it is a symbolic link, which is not followed\n"
          "turing-grade: fb/bob.txt: the file is there already, and is not written over\n")
    check("status", status, 1)
    check("nothing where the links lead", os.listdir(elsewhere), [])


def test_a_file_there_already_is_kept_and_said(scratch):
    machine(scratch, "ann")
    write(os.path.join(scratch, "fb", "ann.txt"), "the teacher's own notes\n")
    status, errors = grade(scratch, "--feedback", "fb", "ann")
    check("said", errors,
          "turing-grade: fb/ann.txt: the file is there already, and is not written over\n")
    check("status", status, 1)
    check("kept", read(os.path.join(scratch, "fb", "ann.txt")), "the teacher's own notes\n")


def test_force_writes_over_and_takes_away_stale_pictures(scratch):
    # LAZY gets stuck on every tape but the blank one: cases 1 and 2 fail, then only case 2.
    machine(scratch, "lazy", LAZY)
    write(os.path.join(scratch, "cases.txt"), '"a" => halt\n"b" => halt\n" " => halt\n')
    grade(scratch, "--cases", "cases.txt", "--feedback", "fb", "lazy")
    check("the first run", files_below(os.path.join(scratch, "fb")),
          ["lazy.case1.svg", "lazy.case2.svg", "lazy.txt"])
    write(os.path.join(scratch, "cases.txt"), '"a" => stuck\n"b" => halt\n" " => halt\n')
    write(os.path.join(scratch, "fb", "lazy.case10.svg"), "a picture of another run\n")
    write(os.path.join(scratch, "fb", "lazy.case1.svg.txt"), "another machine's file\n")
    status, errors = grade(scratch, "--cases", "cases.txt", "--feedback", "fb", "lazy")
    check("without --force", (status, errors),
          (1, "turing-grade: fb/lazy.txt: the file is there already, and is not written over\n"))
    status, errors = grade(scratch, "--force", "--cases", "cases.txt", "--feedback", "fb", "lazy")
    check("with --force", (status, errors), (1, ""))
    check("the files with --force", files_below(os.path.join(scratch, "fb")),
          ["lazy.case1.svg.txt", "lazy.case2.svg", "lazy.txt"])
    check("the feedback written over", read(os.path.join(scratch, "fb", "lazy.txt"))[:25],
          "lazy: 2 of 3 cases passed")


def test_a_folder_that_cannot_be_made_is_said_with_why(scratch):
    machine(scratch, "ann")
    write(os.path.join(scratch, "plain"), "a file, not a folder\n")
    status, errors = grade(scratch, "--feedback", "plain/fb", "ann")
    check("said", errors, "turing-grade: cannot write plain/fb: Not a directory\n")
    check("status", status, 1)
    # Below the folder, the reason is the one that making the folder gave.
    machine(scratch, "plain2/ann")
    write(os.path.join(scratch, "fb", "plain2"), "a file, not a folder\n")
    status, errors = grade(scratch, "--feedback", "fb", "plain2/ann")
    check("said below", errors, "turing-grade: cannot write fb/plain2: Not a directory\n")
    # Where the system refuses to make a folder at all (even for root), its reason is said.
    if os.path.isdir("/sys/kernel"):
        status, errors = grade(scratch, "--feedback", "/sys/kernel/turing-grade", "ann")
        said = errors.startswith("turing-grade: cannot write /sys/kernel/turing-grade: ")
        check(f"the system's reason in {errors!r}",
              said and "No such file or directory" not in errors, True)


def test_a_long_name_that_fits_is_written(scratch):
    name = "n" * 251  # with ".txt", the longest name a folder takes
    machine(scratch, name)
    status, errors = grade(scratch, "--feedback", "fb", name)
    check("written", (status, errors, files_below(os.path.join(scratch, "fb"))),
          (0, "", [name + ".txt"]))


def test_a_file_past_a_limit_on_file_size_is_not_left_cut_short(scratch):
    write(os.path.join(scratch, "cases.txt"), '" 0110" => ""\n')
    machine(scratch, "lazy", LAZY)
    status, errors = grade(scratch, "--cases", "cases.txt", "--feedback", "fb", "lazy",
                           file_size=1000)
    check("said", errors, "turing-grade: cannot write fb/lazy.case1.svg: File too large\n")
    check("status", status, 1)
    # The feedback file fits; the picture does not, and no part of it is left.
    check("the files", files_below(os.path.join(scratch, "fb")), ["lazy.txt"])


def test_a_picture_never_replaces_the_machine_or_the_cases(scratch):
    machine(scratch, "ann")
    write(os.path.join(scratch, "cases.txt"), '" " => ""\n')
    for file, what in [("ann/src.txt", "a file of the machine"),
                       ("ann/input.txt", "a file of the machine"),
                       ("cases.txt", "the cases file")]:
        before = read(os.path.join(scratch, file))
        status, errors = grade(scratch, "--cases", "cases.txt", "--trace", "1", "--picture",
                               file, "ann")
        check(f"said for {file}", errors,
              f"turing-grade: option --picture: {file} is {what}, and is not written over\n")
        check(f"status for {file}", status, 2)
        check(f"kept {file}", read(os.path.join(scratch, file)), before)
    write(os.path.join(scratch, "run.svg"), "an old picture\n")
    status, errors = grade(scratch, "--picture", "run.svg", "ann")
    check("an old picture replaced", (status, errors, read(os.path.join(scratch, "run.svg"))[:5]),
          (0, "", "<?xml"))
    check("no part file left", sorted(os.listdir(scratch)), ["ann", "cases.txt", "run.svg"])


def test_a_picture_or_a_trace_past_a_limit_on_file_size_is_a_write_error(scratch):
    machine(scratch, "ann", COUNTER, "x\n")
    write(os.path.join(scratch, "run.svg"), "an old picture\n")
    status, errors = grade(scratch, "--picture", "run.svg", "ann", file_size=1000)
    check("the picture", (status, errors, read(os.path.join(scratch, "run.svg"))),
          (1, "turing-grade: cannot write run.svg: File too large\n", "an old picture\n"))
    check("no part file left", sorted(os.listdir(scratch)), ["ann", "run.svg"])
    with open(os.path.join(scratch, "trace.txt"), "wb") as out:
        run = subprocess.run(
            [GRADE, "--trace", "0", "--steps", "100000", "ann"], cwd=scratch,
            stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.PIPE, timeout=60,
            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096)),
            check=False)
    check("the trace", (run.returncode, run.stderr.decode()),
          (1, "turing-grade: write error: File too large\n"))


def test_a_trace_goes_out_as_the_run_goes(scratch):
    machine(scratch, "ann", COUNTER, "x\n")
    # Some billions of bytes in all: the first must come long before the run ends.
    with subprocess.Popen([GRADE, "--trace", "0", "--steps", "100000000", "ann"], cwd=scratch,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL) as program:
        deadline = time.monotonic() + 30
        first = b""
        os.set_blocking(program.stdout.fileno(), False)
        while len(first) < 1000 and time.monotonic() < deadline and program.poll() is None:
            first += program.stdout.read(1000 - len(first)) or b""
            time.sleep(0.01)
        program.kill()
    check("the first lines", first[:31], b"ann:\nstep 1 (line 1): \"00\" read")


for test in [value for name, value in sorted(globals().items()) if name.startswith("test_")]:
    with tempfile.TemporaryDirectory() as folder:
        before = len(failures)
        test(folder)
        print(("not ok " if len(failures) > before else "ok ") + test.__name__)
for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
