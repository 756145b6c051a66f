#!/usr/bin/env python3
"""Renders a DAT file in headless Chromium (through the render script) and
checks that the strokes land where the records put them: pixels along
each element carry its kind's colour, an arc keeps its own colour along
its length (no band of arrowheads over it), a red arrowhead sits just
ahead of the start of each arc long enough to carry one, open ends are
ringed in orange, strokes are thin, and the Y axis points up.

Usage: check_render.py DAT2SVG RENDER_SCRIPT [--sparse] PART.dat
With --sparse (a drawing with room around its elements) it also checks
that the other way round an arc stays empty, and that no pixel beside a
line is inked.
Exit status 77 (skipped) when Chromium is not found.
"""

import math
import os
import re
import subprocess
import sys
import tempfile

import png_pixels

SKIPPED = 77
NEAR = 2  # pixels: anti-aliasing spreads a thin stroke over neighbours

# The arrowhead rule, in pixels and shares: a sixth of the arc, at most
# half its radius and 16 pixels; none under 6 pixels.
ARC_SHARE, RADIUS_SHARE, LARGEST, SMALLEST = 1 / 6, 0.5, 16, 6
OPEN_END_RADIUS = 4  # pixels
RESOLUTION = 1e-5
MOST_RED_SHARE = 0.05  # of the inked pixels


def is_black(p):
    return max(p) < 160 and max(p) - min(p) < 40


def is_blue(p):
    return p[2] - max(p[0], p[1]) > 40


def is_green(p):
    return p[1] - max(p[0], p[2]) > 40


def is_red(p):
    return p[0] - max(p[1], p[2]) > 60 and p[1] < 90


def is_orange(p):
    return p[0] > 180 and 70 < p[1] < 200 and p[2] < 90


def is_white(p):
    return min(p) > 240


def is_ink(p):
    return not is_white(p)


class absent:
    """A check that no pixel near the point passes the test."""

    def __init__(self, test):
        self.test = test


def read_records(path):
    records = []
    with open(path, "rb") as f:
        for line in f.read().decode("ascii").splitlines():
            match = re.match(r"([LAC]) *-?\d+=(.*)$", line)
            if match:
                fields = match.group(2).split(",")
                numbers = [float(v) for v in fields[:6 if fields[-1] in
                                                    ("N", "S") else None]]
                records.append((match.group(1), numbers, fields[-1]))
    return records


class Picture:
    """Maps drawing coordinates (Y up) to pixels of the rendered PNG."""

    def __init__(self, svg_text, png_path):
        head = re.search(r'width="([\d.]+)" height="([\d.]+)" '
                         r'viewBox="([^"]+)"', svg_text)
        self.image = png_pixels.Image(png_path)
        self.left, self.top, view_w, view_h = map(float,
                                                 head.group(3).split())
        self.scale = min(self.image.width / view_w,
                         self.image.height / view_h)
        self.shift_x = (self.image.width - view_w * self.scale) / 2
        self.shift_y = (self.image.height - view_h * self.scale) / 2

    def pixel(self, x, y):
        return ((x - self.left) * self.scale + self.shift_x,
                (-y - self.top) * self.scale + self.shift_y)

    def passes(self, x, y, test):
        if isinstance(test, absent):
            return not self.near(x, y, test.test)
        return self.near(x, y, test)

    def near(self, x, y, test, reach=NEAR):
        px, py = self.pixel(x, y)
        for dy in range(-reach, reach + 1):
            for dx in range(-reach, reach + 1):
                cx, cy = int(px) + dx, int(py) + dy
                if (0 <= cx < self.image.width and 0 <= cy < self.image.height
                        and test(self.image.rgb(cx, cy))):
                    return True
        return False

    def share(self, test):
        """The share of the inked pixels that pass the test."""
        inked = passed = 0
        for y in range(self.image.height):
            for x in range(self.image.width):
                p = self.image.rgb(x, y)
                if is_ink(p):
                    inked += 1
                    passed += test(p)
        return passed / max(inked, 1)


def arc_point(centre, radius, angle):
    return (centre[0] + radius * math.cos(angle),
            centre[1] + radius * math.sin(angle))


def arc_checks(numbers, direction, picture, sparse):
    cx, cy, sx, sy, ex, ey = numbers
    radius = math.hypot(sx - cx, sy - cy)
    start = math.atan2(sy - cy, sx - cx)
    way = 1 if direction == "N" else -1
    sweep = (way * (math.atan2(ey - cy, ex - cx) - start)) % (2 * math.pi)
    sweep = sweep or 2 * math.pi
    for part in (0.25, 0.5, 0.75):
        yield ("on the arc", arc_point((cx, cy), radius,
                                       start + way * part * sweep), is_blue)
    if sparse and sweep < 2 * math.pi:
        other = start - way * (2 * math.pi - sweep) / 2
        yield ("the other way round", arc_point((cx, cy), radius, other),
               absent(is_blue))
    head = min(radius * sweep * ARC_SHARE, radius * RADIUS_SHARE,
               LARGEST / picture.scale)
    if head * picture.scale >= SMALLEST:
        yield ("arrowhead", arc_point((cx, cy), radius,
                                      start + way * 0.3 * head / radius),
               is_red)


def line_checks(numbers, picture, sparse):
    x1, y1, x2, y2 = numbers
    for part in (0.25, 0.5, 0.75):
        yield ("on the line", (x1 + part * (x2 - x1), y1 + part * (y2 - y1)),
               is_black)
    length = math.hypot(x2 - x1, y2 - y1)
    if sparse and length > 0:
        # Five pixels beside the middle: a stroke that grew with the
        # drawing's scale would cover them.
        off = 5 / picture.scale / length
        for side in (1, -1):
            yield ("beside the line",
                   ((x1 + x2) / 2 + side * off * (y1 - y2),
                    (y1 + y2) / 2 + side * off * (x2 - x1)), absent(is_ink))


def circle_checks(numbers, sparse):
    cx, cy, r = numbers
    for eighth in range(8):
        yield ("on the circle", arc_point((cx, cy), abs(r),
                                          eighth * math.pi / 4), is_green)
    if sparse:
        yield ("circle centre", (cx, cy), absent(is_ink))


def ends_of(records):
    """The ends of the line and arc records, with no circle among them."""
    for index, (kind, numbers, _) in enumerate(records):
        if kind == "L":
            yield index, numbers[0:2]
            yield index, numbers[2:4]
        elif kind == "A":
            yield index, numbers[2:4]
            yield index, numbers[4:6]


def open_ends(records):
    """Each end that no other end meets, found the plain way: every pair."""
    ends = list(ends_of(records))
    for i, (_, p) in enumerate(ends):
        if not any(j != i and abs(p[0] - q[0]) <= RESOLUTION and
                   abs(p[1] - q[1]) <= RESOLUTION
                   for j, (_, q) in enumerate(ends)):
            yield p


def ring_checks(records, picture):
    for x, y in open_ends(records):
        ring = OPEN_END_RADIUS / picture.scale
        found = sum(picture.near(*arc_point((x, y), ring, k * math.pi / 4),
                                 is_orange, reach=1) for k in range(8))
        # Strokes through the end cover a few of the eight points.
        yield "open end", (x, y), found >= 4


def checks(records, picture, sparse):
    for kind, numbers, direction in records:
        if kind == "L":
            found = line_checks(numbers, picture, sparse)
        elif kind == "A":
            found = arc_checks(numbers, direction, picture, sparse)
        else:
            found = circle_checks(numbers, sparse)
        for what, point, test in found:
            yield "%s %s: %s" % (kind, numbers, what), point, picture.passes(
                *point, test)
    for what, point, passed in ring_checks(records, picture):
        yield what, point, passed


def main():
    args = sys.argv[1:]
    sparse = "--sparse" in args
    dat2svg, render_script, dat_path = [a for a in args if a != "--sparse"]
    with tempfile.TemporaryDirectory() as work:
        svg_path = os.path.join(work, "picture.svg")
        png_path = os.path.join(work, "picture.png")
        rendered = subprocess.run([sys.executable, render_script, "--dat2svg",
                                   dat2svg, "--keep-svg", svg_path, dat_path,
                                   png_path], stderr=subprocess.PIPE)
        if rendered.returncode == SKIPPED:
            print("Chromium not found: rendering check skipped")
            return SKIPPED
        if rendered.returncode != 0:
            sys.stderr.buffer.write(rendered.stderr)
            return 1
        with open(svg_path, encoding="utf-8") as f:
            picture = Picture(f.read(), png_path)
    failures = 0
    for what, point, passed in checks(read_records(dat_path), picture,
                                      sparse):
        if not passed:
            failures += 1
            print("FAILED: %s at %s (pixel %s)" % (what, point,
                                                   picture.pixel(*point)))
    for corner in ((0, 0), (picture.image.width - 1, picture.image.height - 1)):
        if not is_white(picture.image.rgb(*corner)):
            failures += 1
            print("FAILED: background at pixel %s" % (corner,))
    red = picture.share(is_red)
    if red > MOST_RED_SHARE:
        failures += 1
        print("FAILED: %.1f %% of the ink is arrowheads" % (100 * red))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
