#!/usr/bin/env python3
"""dat2svg on records of values from the tiniest to the largest doubles,
with every arrowhead, the moves and the check: either the picture holds
no number that is not finite, or the run ends with status 2 naming the
first record the picture cannot hold, and no picture is written.

For drawings of lines and circles alone the record named is also worked
out here, as the picture's own arithmetic does it (Python's floats are
the same doubles): the drawing's extents, a twentieth of the larger as a
margin on each side, and the view's edges and sizes.

Usage: picture_limits.py DAT2SVG
"""

import math
import os
import random
import re
import subprocess
import sys
import tempfile

VALUES = [0.0, 1.0, 2.5, 1e-322, 1e-310, 1e-300, 1e150, 1e154, 1e200, 1e300,
          5e307, 8e307, 9e307, 1e308, 1.7e308, sys.float_info.max]

# The attributes that hold numbers, and what a finite one looks like.
NUMBERS = re.compile(rb' (?:x1|y1|x2|y2|cx|cy|r|d|viewBox|width|height)="([^"]*)"')
FINITE = re.compile(rb"^-?[0-9]+(\.[0-9]+)?$")


def value(rng):
    v = rng.choice(VALUES) * rng.choice([1, -1])
    return v * rng.choice([1, 1, 0.75]) if rng.random() < 0.3 else v


def text(v):
    return repr(v).encode()


def record(rng, kind, n):
    if kind == "L":
        fields = [value(rng) for _ in range(4)]
    elif kind == "C":
        fields = [value(rng) for _ in range(3)]
    else:
        fields = [value(rng) for _ in range(6)]
    line = b"%s%3d=%s" % (kind.encode(), n, b",".join(text(v) for v in fields))
    if kind == "A":
        line += b"," + rng.choice([b"N", b"S"])
    return line, fields


def view_holds(low_x, low_y, high_x, high_y):
    """The view of the extents, as the picture makes it."""
    width = high_x - low_x
    height = high_y - low_y
    extent = max(width, height)
    margin = extent / 20 if extent >= 800 * sys.float_info.min else 1.0
    left, bottom = low_x - margin, low_y - margin
    view_width, view_height = width + 2 * margin, height + 2 * margin
    return all(math.isfinite(v) for v in (
        left, bottom, view_width, view_height, left + view_width,
        bottom + view_height))


def first_too_large(records):
    """The line of the first record after which the picture cannot hold
    the lines and circles so far, or None."""
    bounds = None
    for number, (kind, f) in enumerate(records, 1):
        if kind == "L":
            points = [(f[0], f[1]), (f[2], f[3])]
        else:
            r = abs(f[2])
            points = [(f[0] - r, f[1] - r), (f[0] + r, f[1] + r)]
        for x, y in points:
            if bounds is None:
                bounds = [x, y, x, y]
            # As std::min and std::max: an infinity counts like any value.
            bounds = [min(bounds[0], x), min(bounds[1], y),
                      max(bounds[2], x), max(bounds[3], y)]
        if not view_holds(*bounds):
            return number
    return None


def check(dat2svg, work, rng, kinds):
    records = []
    lines = []
    for n, kind in enumerate(kinds, 1):
        line, fields = record(rng, kind, n)
        records.append((kind, fields))
        lines.append(line)
    path = os.path.join(work, "input.dat")
    with open(path, "wb") as f:
        f.write(b"".join(line + b"\r\n" for line in lines))
    svg_path = os.path.join(work, "out.svg")
    if os.path.exists(svg_path):
        os.remove(svg_path)
    done = subprocess.run(
        [dat2svg, "--arrows", "--moves", "--check", "input.dat", "out.svg"],
        cwd=work, capture_output=True, timeout=60)
    problems = []
    if done.returncode == 2:
        last = done.stderr.splitlines()[-1] if done.stderr else b""
        match = re.match(rb"^dat2svg: input\.dat:([0-9]+): too large for a "
                         rb"picture: (.*)$", last)
        if not match or match.group(2) != lines[int(match.group(1)) - 1]:
            problems.append("status 2 without naming the record: %r" % last)
        elif "A" not in kinds and int(match.group(1)) != first_too_large(records):
            problems.append("named line %s, not %s" %
                            (match.group(1).decode(), first_too_large(records)))
        if os.path.exists(svg_path):
            problems.append("a picture was written")
    elif done.returncode in (0, 4):
        if re.search(rb"inf|nan", done.stderr, re.IGNORECASE):
            problems.append("a number that is not finite in the summary: %r"
                            % done.stderr[-300:])
        if "A" not in kinds and first_too_large(records) is not None:
            problems.append("drawn, but line %d is too large" %
                            first_too_large(records))
        with open(svg_path, "rb") as f:
            svg = f.read()
        for numbers in NUMBERS.findall(svg):
            for token in numbers.split():
                if token not in (b"M", b"L", b"A", b"Z") and not FINITE.match(token):
                    problems.append("%r in the picture" % token[:40])
                    break
    else:
        problems.append("status %d: %r" % (done.returncode, done.stderr[-300:]))
    for problem in problems:
        print("%s\n  %s" % (b"\n  ".join(lines).decode(), problem))
    return len(problems)


# Records the picture holds whose lengths add up past the largest double
# (1.8e308): the summary says the sums as numbers. The length to cut is
# 1e307 twice and 2 pi 8e307 (5.026548e308): 5.226548e308; the moves run
# from (-8e307, -7e307) to (8e307, 8e307), sqrt(1.6^2 + 1.5^2) e308 =
# 2.193171e308, and from (8e307, 7e307) to the circle's start (8e307, 0),
# 7e307: 2.893171e308.
LONG_RECORDS = (b"L  1=-8e307,-8e307,-8e307,-7e307\r\n"
                b"L  2=8e307,8e307,8e307,7e307\r\n"
                b"C  1=0,0,8e307\r\n")
LONG_SUMS = [b"dat2svg: input.dat: length to cut 5.22655e+308",
             b"dat2svg: input.dat: 2 moves between the records, "
             b"2.89317e+308 long"]


def check_long_sums(dat2svg, work):
    with open(os.path.join(work, "input.dat"), "wb") as f:
        f.write(LONG_RECORDS)
    done = subprocess.run(
        [dat2svg, "--moves", "--check", "input.dat", "out.svg"],
        cwd=work, capture_output=True, timeout=60)
    lines = done.stderr.splitlines()
    missing = [line for line in LONG_SUMS if line not in lines]
    if done.returncode != 4 or missing:
        print("lengths past the largest double: status %d, without %r:\n%s"
              % (done.returncode, missing, done.stderr.decode()))
        return 1
    return 0


def main():
    dat2svg = os.path.abspath(sys.argv[1])
    rng = random.Random(43)
    failures = 0
    runs = 0
    with tempfile.TemporaryDirectory() as work:
        failures += check_long_sums(dat2svg, work)
        for kinds in (["L"], ["C"], ["A"], ["L", "L"], ["L", "C", "L"],
                      ["A", "L"], ["C", "A", "C"], ["A", "A", "A"]):
            for _ in range(60):
                failures += check(dat2svg, work, rng, kinds)
                runs += 1
    print("%d runs, %d problems" % (runs, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
