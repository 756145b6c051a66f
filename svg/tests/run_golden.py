#!/usr/bin/env python3
"""Runs dat2svg on one golden case folder and compares bytes exactly.

Usage: run_golden.py DAT2SVG CASE_DIR

The folder holds the DAT file, as input.dat or as make_input.py (which
prints it; for inputs too large to keep), expected.stderr, and optionally
args (options, separated by blanks), expected.svg (compared when present)
and expected.status (default: 0). Each case runs three ways: the picture
on standard output, the picture written to a file named on the command
line (standard output then stays empty), and the DAT file read from a
pipe (-), where the messages and the title name standard input instead.
"""

import difflib
import os
import shutil
import subprocess
import sys
import tempfile


def read_optional(path, default):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


def report(what, expected, actual):
    print("MISMATCH in %s" % what)
    diff = difflib.unified_diff(
        expected.decode(errors="replace").splitlines(True),
        actual.decode(errors="replace").splitlines(True),
        "expected", "actual")
    sys.stdout.writelines(list(diff)[:60])
    return False


def check(what, expected, actual):
    return expected is None or expected == actual or report(what, expected,
                                                            actual)


def from_pipe(text):
    """The expected bytes when the DAT file comes on standard input."""
    if text is None:
        return None
    return (text.replace(b"<title>input.dat</title>",
                         b"<title>standard input</title>")
            .replace(b"dat2svg: input.dat", b"dat2svg: standard input"))


def make_input(case_dir, work):
    dat_path = os.path.join(work, "input.dat")
    maker = os.path.join(case_dir, "make_input.py")
    if os.path.exists(maker):
        with open(dat_path, "wb") as dat:
            subprocess.run([sys.executable, maker], stdout=dat, check=True)
    else:
        shutil.copyfile(os.path.join(case_dir, "input.dat"), dat_path)
    return dat_path


def main():
    dat2svg, case_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    args = read_optional(os.path.join(case_dir, "args"), b"").decode().split()
    svg = read_optional(os.path.join(case_dir, "expected.svg"), None)
    stderr = read_optional(os.path.join(case_dir, "expected.stderr"), b"")
    status = b"%d" % int(read_optional(
        os.path.join(case_dir, "expected.status"), b"0"))
    ok = True
    with tempfile.TemporaryDirectory() as work:
        dat_path = make_input(case_dir, work)

        def run(names, stdin=None):
            return subprocess.run([dat2svg] + args + names, cwd=work,
                                  input=stdin, capture_output=True,
                                  timeout=120)

        shown = run(["input.dat"])
        ok &= check("standard output", svg, shown.stdout)
        ok &= check("standard error", stderr, shown.stderr)
        ok &= check("exit status", status, b"%d" % shown.returncode)

        written = run(["input.dat", "out.svg"])
        with open(os.path.join(work, "out.svg"), "rb") as f:
            ok &= check("written file", svg, f.read())
        ok &= check("standard output with a file", b"", written.stdout)
        ok &= check("standard error with a file", stderr, written.stderr)
        ok &= check("exit status with a file", status,
                    b"%d" % written.returncode)

        with open(dat_path, "rb") as f:
            piped = run(["-", "piped.svg"], stdin=f.read())
        with open(os.path.join(work, "piped.svg"), "rb") as f:
            ok &= check("file from a pipe", from_pipe(svg), f.read())
        ok &= check("standard error from a pipe", from_pipe(stderr),
                    piped.stderr)
        ok &= check("exit status from a pipe", status,
                    b"%d" % piped.returncode)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
