#!/usr/bin/env python3
"""The command line of dat2svg: options, usage errors and file errors,
each compared exactly (status, standard output, standard error).

Usage: run_cli.py DAT2SVG VERSION
"""

import os
import subprocess
import sys
import tempfile

USAGE = b"Usage: dat2svg PART.dat [OUT.svg] (see dat2svg --help)\n"


def cases(version, work):
    missing = os.path.join(work, "missing.dat")
    empty = os.path.join(work, "empty.dat")
    no_folder = os.path.join(work, "no-folder", "out.svg")
    return [
        # (arguments, status, stdout, stderr); stdout None: only its start
        (["--version"], 0, b"dat2svg " + version + b"\n", b""),
        (["--help"], 0, None, b""),
        (["empty.dat", "--help"], 0, None, b""),
        ([], 1, b"", b"dat2svg: no DAT file given\n" + USAGE),
        (["a.dat", "b.svg", "c"], 1, b"", b"dat2svg: too many arguments\n" +
         USAGE),
        (["-o", "empty.dat"], 1, b"", b"dat2svg: unknown option -o\n" + USAGE),
        ([missing], 2, b"", b"dat2svg: cannot open " + missing.encode() +
         b": No such file or directory\n"),
        ([work], 2, b"", b"dat2svg: cannot read " + work.encode() +
         b": Is a directory\n"),
        ([empty, no_folder], 2, b"", b"dat2svg: cannot create " +
         no_folder.encode() + b": No such file or directory\n"),
        ([empty, "/dev/full"], 2, b"",
         b"dat2svg: cannot write /dev/full: No space left on device\n"),
    ]


def main():
    dat2svg, version = os.path.abspath(sys.argv[1]), sys.argv[2].encode()
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        open(os.path.join(work, "empty.dat"), "wb").close()
        for args, status, stdout, stderr in cases(version, work):
            got = subprocess.run([dat2svg] + args, cwd=work,
                                 capture_output=True, timeout=60)
            out_ok = (got.stdout.startswith(b"Usage: dat2svg PART.dat")
                      if stdout is None else got.stdout == stdout)
            if got.returncode != status or not out_ok or got.stderr != stderr:
                failures += 1
                print("FAILED: dat2svg %s\n  status %d (want %d)\n"
                      "  stdout %r\n  stderr %r" % (" ".join(args),
                      got.returncode, status, got.stdout[:200], got.stderr))
        # An input that cannot be read leaves no output file behind.
        never = os.path.join(work, "never.svg")
        got = subprocess.run([dat2svg, "missing.dat", never], cwd=work,
                             capture_output=True, timeout=60)
        if got.returncode != 2 or os.path.exists(never):
            failures += 1
            print("FAILED: output file made for an unreadable input")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
