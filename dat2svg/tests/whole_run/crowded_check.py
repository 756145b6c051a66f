#!/usr/bin/env python3
"""dat2svg --check on files too large to keep as cases, where many records
or ends coincide: 200000 copies of one L, A or C record, 200000 L records
of no length at one point, 200000 copies of a short line whose two ends
lie in two crowds a little more than the resolution apart, and 160000 open
ends packed in pairs into a square smaller than the gap. The summary must
count what is there, each copy must be named drawn twice as on line 1,
and the run must end with status 4 (it used to take minutes).

Usage: crowded_check.py DAT2SVG
"""

import os
import subprocess
import sys
import tempfile

COPIES = 200000


def number(i):
    """The record number of the i-th record of a kind, from 0, as the
    converter writes it: 32767 is followed by -32768."""
    n = i % 65536 + 1
    return n - 65536 if n > 32767 else n


def copies(kind, fields):
    return [b"%c%3d=%s" % (kind, number(i), fields) for i in range(COPIES)]


def grouped(count):
    return f"{count:,}".encode()


def wrap(count, kind):
    return b"dat2svg: input.dat: %s %s records: their numbers pass 32,767 and wrap\n" % (grouped(count), kind)


def summary(counts, extents, length, found, wrapped):
    return (b"dat2svg: input.dat: %s L, %s A and %s C records\n" %
            tuple(grouped(c) for c in counts) +
            b"dat2svg: input.dat: extents %s\n" % extents +
            (b"dat2svg: input.dat: length to cut %s\n" % length
             if length is not None else b"") +
            b"dat2svg: input.dat: %s\n" % found + wrapped)


def twice(records, zero_length=False):
    """The listing of copies of one record: each after the first repeats
    it, and each may have no length."""
    lines = []
    for i, text in enumerate(records):
        where = b"dat2svg: input.dat:%d: " % (i + 1)
        if i > 0:
            lines.append(where + b"drawn twice, as on line 1: " + text + b"\n")
        if zero_length:
            lines.append(where + b"zero length: " + text + b"\n")
    return b"".join(lines)


ALL_TWICE = b"0 open ends, 0 gaps closer than 0.01000, 199,999 drawn twice, 0 of zero length"

# A line of length 5, a quarter of a circle of radius 2 (pi long), a
# circle of radius 2 (4 pi), lengths summed 200000 times.
LINES = copies(ord("L"), b"    1.00000,    2.00000,    4.00000,    6.00000")
ARCS = copies(ord("A"), b"    0.00000,    0.00000,    2.00000,    0.00000,    0.00000,    2.00000,N")
CIRCLES = copies(ord("C"), b"    5.00000,    5.00000,    2.00000")
POINTS = copies(ord("L"), b"    5.00000,    5.00000,    5.00000,    5.00000")
# 0.000015 apart: the two ends of one line do not meet, those of the
# copies do.
CROWDS = copies(ord("L"), b"    0.00000,    0.00000,    0.000015,    0.00000")


def packed_pairs():
    """Open ends in pairs two units of the last decimal apart, the pairs
    five units apart along x and three along y: each end's nearest is its
    partner. The lines lead from them to ends a whole unit apart."""
    records = []
    for a in range(200):
        for b in range(400):
            for k in range(2):
                records.append(b"L%3d=    0.%05d,    0.%05d,%11.5f,%11.5f" % (
                    number(len(records)), 5 * a + 2 * k, 3 * b,
                    1000 + 2 * a + k, 1000 + b))
    return records


CASES = [
    ("copies of a line", LINES, twice(LINES), summary(
        (COPIES, 0, 0), b"x 1.00000 to 4.00000, y 2.00000 to 6.00000",
        b"1000000.00000", ALL_TWICE, wrap(COPIES, b"L"))),
    ("copies of an arc", ARCS, twice(ARCS), summary(
        (0, COPIES, 0), b"x 0.00000 to 2.00000, y 0.00000 to 2.00000",
        b"628318.53072", ALL_TWICE, wrap(COPIES, b"A"))),
    ("copies of a circle", CIRCLES, twice(CIRCLES), summary(
        (0, 0, COPIES), b"x 3.00000 to 7.00000, y 3.00000 to 7.00000",
        b"2513274.12287", ALL_TWICE, wrap(COPIES, b"C"))),
    ("records of no length at one point", POINTS, twice(POINTS, True),
     summary((COPIES, 0, 0), b"x 5.00000 to 5.00000, y 5.00000 to 5.00000",
             b"0.00000",
             b"0 open ends, 0 gaps closer than 0.01000, 199,999 drawn twice, "
             b"200,000 of zero length", wrap(COPIES, b"L"))),
    ("ends in two crowds", CROWDS, twice(CROWDS), summary(
        (COPIES, 0, 0), b"x 0.00000 to 0.00002, y 0.00000 to 0.00000",
        b"3.00000", ALL_TWICE, wrap(COPIES, b"L"))),
]


def run(dat2svg, work, records, options):
    with open(os.path.join(work, "input.dat"), "wb") as f:
        f.write(b"".join(r + b"\r\n" for r in records))
    return subprocess.run([dat2svg] + options + ["input.dat", "out.svg"],
                          cwd=work, capture_output=True, timeout=600)


def report(name, done, expected_err, status, svg_check):
    failures = 0
    if done.returncode != status or done.stdout:
        print("%s: status %d, standard output %r" %
              (name, done.returncode, done.stdout[:200]))
        failures += 1
    if done.stderr != expected_err:
        got = done.stderr.splitlines(True)
        want = expected_err.splitlines(True)
        first = next((i for i, (g, w) in enumerate(zip(got, want)) if g != w),
                     min(len(got), len(want)))
        print("%s: standard error differs at line %d of %d (expected %d):"
              % (name, first + 1, len(got), len(want)))
        print("  got      %r" % (got[first] if first < len(got) else b""))
        print("  expected %r" % (want[first] if first < len(want) else b""))
        failures += 1
    return failures + svg_check


def main():
    dat2svg = os.path.abspath(sys.argv[1])
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for name, records, listing, totals in CASES:
            done = run(dat2svg, work, records, ["--check"])
            with open(os.path.join(work, "out.svg"), "rb") as f:
                svg = f.read()
            doubles = svg.count(b'class="double"')
            bad_svg = 0
            if doubles != COPIES - 1:
                print("%s: %d records drawn as doubles" % (name, doubles))
                bad_svg = 1
            failures += report(name, done, listing + totals, 4, bad_svg)
        pairs = packed_pairs()
        done = run(dat2svg, work, pairs, [])
        # The length to cut of so many slanting lines is not worked out
        # here.
        done.stderr = b"".join(line for line in done.stderr.splitlines(True)
                               if b": length to cut " not in line)
        failures += report("open ends packed in pairs", done, summary(
            (len(pairs), 0, 0),
            b"x 0.00000 to 1399.00000, y 0.00000 to 1399.00000", None,
            b"320,000 open ends, 80,000 gaps closer than 0.01000, 0 drawn twice, "
            b"0 of zero length", wrap(len(pairs), b"L")), 0, 0)
    print("%d differences" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
