#!/usr/bin/env python3
"""The command line of dat2svg, run as a user or a script would: options,
usage errors, inputs that are not regular files (standard input, a FIFO,
a device of zeros reached through a link) and lines at the length limit.
Each run is compared exactly (status, standard output, standard error)
in a scratch folder of its own.

Usage: run_cli.py DAT2SVG VERSION
"""

import os
import subprocess
import sys
import tempfile
import threading

USAGE = b"Usage: dat2svg [OPTIONS] PART.dat [OUT.svg] (see dat2svg --help)\n"
SQUARE = (b"L  1=    0.00000,    0.00000,   10.00000,    0.00000\r\n"
          b"L  2=   10.00000,    0.00000,   10.00000,   10.00000\r\n"
          b"L  3=   10.00000,   10.00000,    0.00000,   10.00000\r\n"
          b"L  4=    0.00000,   10.00000,    0.00000,    0.00000\r\n")
MAX_LINE = 65536


class Starts:
    """Standard output that need only start with these bytes."""

    def __init__(self, start):
        self.start = start

    def matches(self, out):
        return out.startswith(self.start)


HELP = Starts(b"Usage: dat2svg [OPTIONS] PART.dat [OUT.svg]\n")
PICTURE = Starts(b"<?xml")


def summary(name, counts="4 L, 0 A and 0 C records", extents=True,
            length="40.00000"):
    lines = [b"dat2svg: %s: %s\n" % (name, counts.encode())]
    if extents:
        lines.append(b"dat2svg: %s: extents x 0.00000 to 10.00000, "
                     b"y 0.00000 to 10.00000\n" % name)
    lines.append(b"dat2svg: %s: length to cut %s\n" % (name, length.encode()))
    lines.append(b"dat2svg: %s: 0 open ends, 0 gaps closer than 0.01000, "
                 b"0 drawn twice, 0 of zero length\n" % name)
    return b"".join(lines)


EMPTY_SUMMARY = summary(b"empty.dat", "0 L, 0 A and 0 C records", False,
                        "0.00000")


def cases(version, work):
    missing = os.path.join(work, "missing.dat")
    no_folder = os.path.join(work, "no-folder", "out.svg")
    long_summary = (
        b"dat2svg: long.dat:1: not an L, A or C record; line left out\n"
        b"dat2svg: long.dat: 0 L, 0 A and 0 C records\n"
        b"dat2svg: long.dat: 1 line left out\n"
        b"dat2svg: long.dat: length to cut 0.00000\n"
        b"dat2svg: long.dat: 0 open ends, 0 gaps closer than 0.01000, "
        b"0 drawn twice, 0 of zero length\n")
    # (name, arguments, standard input, status, stdout, stderr)
    return [
        ("version", ["--version"], None, 0, b"dat2svg " + version + b"\n",
         b""),
        ("help", ["--help"], None, 0, HELP, b""),
        ("short help", ["-h"], None, 0, HELP, b""),
        ("help among names", ["empty.dat", "--help"], None, 0, HELP, b""),
        ("no name", [], None, 1, b"", b"dat2svg: no DAT file given\n" + USAGE),
        ("three names", ["a.dat", "b.svg", "c"], None, 1, b"",
         b"dat2svg: too many arguments\n" + USAGE),
        ("unknown option", ["-o", "empty.dat"], None, 1, b"",
         b"dat2svg: unknown option -o\n" + USAGE),
        ("gap without value", ["empty.dat", "--gap"], None, 1, b"",
         b"dat2svg: --gap needs a distance\n" + USAGE),
        ("negative gap", ["--gap=-1", "empty.dat"], None, 1, b"",
         b"dat2svg: --gap needs a distance of 0 or more, not '-1'\n" + USAGE),
        ("a name after --", ["--", "-o"], None, 2, b"",
         b"dat2svg: cannot open -o: No such file or directory\n"),
        ("missing input", [missing], None, 2, b"",
         b"dat2svg: cannot open " + missing.encode() +
         b": No such file or directory\n"),
        ("folder as input", [work], None, 2, b"",
         b"dat2svg: cannot read " + work.encode() + b": Is a directory\n"),
        ("output in no folder", ["empty.dat", no_folder], None, 2, b"",
         b"dat2svg: cannot write in folder '" +
         os.path.dirname(no_folder).encode() +
         b"': No such file or directory\n"),
        ("square from standard input", ["--check", "-", "out.svg"], SQUARE, 0,
         b"", summary(b"standard input")),
        ("picture to standard output by name", ["empty.dat", "-"], None, 0,
         PICTURE, EMPTY_SUMMARY),
        ("line of the longest length", ["long.dat", "out.svg"], None, 3, b"",
         long_summary),
        ("line one byte longer", ["too-long.dat", "out.svg"], None, 2, b"",
         b"dat2svg: too-long.dat:1: a line longer than 65536 bytes: "
         b"not a DAT file\n"),
        ("zeros through a link", ["zeros.dat", "out.svg"], None, 2, b"",
         b"dat2svg: zeros.dat: not a DAT file: it holds binary data\n"),
    ]


def run_case(dat2svg, work, case):
    name, args, data, status, stdout, stderr = case
    got = subprocess.run([dat2svg] + args, cwd=work, input=data,
                         capture_output=True, timeout=60)
    out_ok = (stdout.matches(got.stdout) if isinstance(stdout, Starts)
              else got.stdout == stdout)
    if got.returncode != status or not out_ok or got.stderr != stderr:
        print("FAILED: %s (dat2svg %s)\n  status %d (want %d)\n"
              "  stdout %r\n  stderr %r\n  want   %r" % (
                  name, " ".join(args), got.returncode, status,
                  got.stdout[:200], got.stderr[:300], stderr[:300]))
        return False
    return True


def check_fifo(dat2svg, work):
    """A FIFO cannot be read twice: the picture from it equals the one
    from a regular file of the same bytes."""
    fifo = os.path.join(work, "square.fifo")
    os.mkfifo(fifo)

    def feed():
        with open(fifo, "wb") as f:
            f.write(SQUARE)

    writer = threading.Thread(target=feed)
    writer.start()
    from_fifo = subprocess.run([dat2svg, "square.fifo"], cwd=work,
                               capture_output=True, timeout=60)
    writer.join()
    from_file = subprocess.run([dat2svg, "square.dat"], cwd=work,
                               capture_output=True, timeout=60)
    want_svg = from_file.stdout.replace(b"<title>square.dat</title>",
                                        b"<title>square.fifo</title>")
    if (from_fifo.returncode != 0 or from_fifo.stdout != want_svg or
            from_fifo.stderr != summary(b"square.fifo")):
        print("FAILED: FIFO input\n  status %d\n  stderr %r" % (
            from_fifo.returncode, from_fifo.stderr))
        return False
    return True


def make_files(work):
    files = {"empty.dat": b"", "square.dat": SQUARE,
             "long.dat": b"x" * MAX_LINE + b"\n",
             "too-long.dat": b"x" * (MAX_LINE + 1) + b"\n"}
    for name, data in files.items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)


def main():
    dat2svg, version = os.path.abspath(sys.argv[1]), sys.argv[2].encode()
    ok = True
    with tempfile.TemporaryDirectory() as work:
        make_files(work)
        os.symlink("/dev/zero", os.path.join(work, "zeros.dat"))
        for case in cases(version, work):
            ok &= run_case(dat2svg, work, case)
        ok &= check_fifo(dat2svg, work)
        # An input that cannot be read leaves no output file behind, nor a
        # temporary one.
        for bad_input in ("missing.dat", "zeros.dat"):
            subprocess.run([dat2svg, bad_input, "never.svg"], cwd=work,
                           capture_output=True, timeout=60)
            left = [n for n in os.listdir(work) if n.startswith("never.svg")]
            if left:
                ok = False
                print("FAILED: %s left %s" % (bad_input, left))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
