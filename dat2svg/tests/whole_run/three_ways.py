#!/usr/bin/env python3
"""Runs dat2svg on every golden case two more ways and compares the bytes
with the case's: the picture written to a file named on the command line
(standard output then stays empty), and the DAT file read from a pipe
(-), where the messages and the title name standard input instead.

Usage: three_ways.py DAT2SVG GOLDEN_DIR
"""

import difflib
import os
import shutil
import subprocess
import sys
import tempfile


def read(path, default=b""):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


def differs(case, what, expected, actual):
    if expected == actual:
        return False
    print("MISMATCH in %s, %s" % (case, what))
    diff = difflib.unified_diff(
        expected.decode(errors="replace").splitlines(True),
        actual.decode(errors="replace").splitlines(True),
        "expected", "actual")
    sys.stdout.writelines(list(diff)[:40])
    return True


def from_pipe(text):
    return (text.replace(b"<title>input.dat</title>",
                         b"<title>standard input</title>")
            .replace(b"dat2svg: input.dat", b"dat2svg: standard input"))


def check_case(dat2svg, case_dir):
    case = os.path.basename(case_dir)
    args = read(os.path.join(case_dir, "args")).decode().split("\n")
    args = [a for a in args if a]
    if args[-1:] != ["input.dat"]:
        return 0  # only cases that draw input.dat on standard output
    options = args[:-1]
    svg = read(os.path.join(case_dir, "expected.out"))
    err = read(os.path.join(case_dir, "expected.err"))
    status = int(read(os.path.join(case_dir, "expected.status"), b"0"))
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        shutil.copyfile(os.path.join(case_dir, "files", "input.dat"),
                        os.path.join(work, "input.dat"))

        def run(names, stdin=None):
            return subprocess.run([dat2svg] + options + names, cwd=work,
                                  input=stdin, capture_output=True,
                                  timeout=120)

        written = run(["input.dat", "out.svg"])
        failures += differs(case, "written file", svg,
                            read(os.path.join(work, "out.svg")))
        failures += differs(case, "standard output with a file", b"",
                            written.stdout)
        failures += differs(case, "standard error with a file", err,
                            written.stderr)
        failures += differs(case, "status with a file", b"%d" % status,
                            b"%d" % written.returncode)

        piped = run(["-", "piped.svg"],
                    stdin=read(os.path.join(work, "input.dat")))
        failures += differs(case, "file from a pipe", from_pipe(svg),
                            read(os.path.join(work, "piped.svg")))
        failures += differs(case, "standard error from a pipe",
                            from_pipe(err), piped.stderr)
        failures += differs(case, "status from a pipe", b"%d" % status,
                            b"%d" % piped.returncode)
    return failures


def main():
    dat2svg, golden = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = 0
    cases = sorted(os.listdir(golden))
    for name in cases:
        failures += check_case(dat2svg, os.path.join(golden, name))
    print("%d cases, %d differences" % (len(cases), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
