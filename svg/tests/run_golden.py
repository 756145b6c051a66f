#!/usr/bin/env python3
"""Runs dat2svg on one golden case folder and compares bytes exactly.

Usage: run_golden.py DAT2SVG CASE_DIR

The folder holds input.dat and expected.svg, and optionally
expected.stderr (default: empty) and expected.status (default: 0). The
picture is checked twice: on standard output, and written to a file named
on the command line (standard output then stays empty).
"""

import difflib
import os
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
    return expected == actual or report(what, expected, actual)


def run(dat2svg, case_dir, args):
    return subprocess.run([dat2svg, "input.dat"] + args, cwd=case_dir,
                          capture_output=True, timeout=60)


def main():
    dat2svg, case_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    svg = read_optional(os.path.join(case_dir, "expected.svg"), None)
    stderr = read_optional(os.path.join(case_dir, "expected.stderr"), b"")
    status = int(read_optional(os.path.join(case_dir, "expected.status"),
                               b"0"))
    ok = True
    shown = run(dat2svg, case_dir, [])
    ok &= check("standard output", svg, shown.stdout)
    ok &= check("standard error", stderr, shown.stderr)
    ok &= check("exit status", b"%d" % status, b"%d" % shown.returncode)
    with tempfile.TemporaryDirectory() as work:
        out_path = os.path.join(work, "out.svg")
        written = run(dat2svg, case_dir, [out_path])
        with open(out_path, "rb") as f:
            ok &= check("written file", svg, f.read())
        ok &= check("standard output with a file", b"", written.stdout)
        ok &= check("exit status with a file", b"%d" % status,
                    b"%d" % written.returncode)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
