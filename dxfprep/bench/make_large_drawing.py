#!/usr/bin/env python3
"""Writes a large drawing for the dxfprep benchmark: COUNT block references
(rotated, scaled, some non-uniformly, some arrays, one level nested) of a
block of lines, arcs, circles, a polyline with bulges, an ellipse and a
spline, and COUNT ellipses and splines of their own.

Usage: make_large_drawing.py COUNT OUTPUT.dxf
"""
import math
import random
import sys


def groups(out, *pairs):
    for code, value in pairs:
        out.write(f"{code:>3}\n{value}\n")


def part_block(out):
    groups(out, (0, "BLOCK"), (8, "0"), (2, "PART"), (70, 0), (10, 0), (20, 0), (30, 0))
    groups(out, (0, "LINE"), (8, "0"), (10, 0), (20, 0), (11, 10), (21, 0))
    groups(out, (0, "ARC"), (8, "0"), (10, 5), (20, 5), (40, 3), (50, 10), (51, 200))
    groups(out, (0, "CIRCLE"), (8, "0"), (10, 2), (20, 8), (40, 1.5))
    groups(out, (0, "LWPOLYLINE"), (8, "0"), (90, 4), (70, 1),
           (10, 0), (20, 0), (42, 0.4), (10, 6), (20, 0), (10, 6), (20, 4),
           (42, -0.7), (10, 0), (20, 4))
    groups(out, (0, "ELLIPSE"), (8, "0"), (10, 4), (20, -3), (30, 0), (11, 3),
           (21, 1), (31, 0), (40, 0.5), (41, 0), (42, 2 * math.pi))
    spline(out, [(0, 0), (2, 5), (5, -3), (8, 4), (10, 0)])
    groups(out, (0, "ENDBLK"), (8, "0"))
    groups(out, (0, "BLOCK"), (8, "0"), (2, "PAIR"), (70, 0), (10, 0), (20, 0), (30, 0))
    groups(out, (0, "INSERT"), (8, "0"), (2, "PART"), (10, 0), (20, 0), (50, 15))
    groups(out, (0, "INSERT"), (8, "0"), (2, "PART"), (10, 20), (20, 0), (41, -1))
    groups(out, (0, "ENDBLK"), (8, "0"))


def spline(out, points):
    knots = [0, 0, 0, 0] + list(range(1, len(points) - 3)) + [len(points) - 3] * 4
    groups(out, (0, "SPLINE"), (8, "0"), (70, 8), (71, 3), (72, len(knots)),
           (73, len(points)))
    for knot in knots:
        groups(out, (40, knot))
    for x, y in points:
        groups(out, (10, x), (20, y), (30, 0))


def main():
    count, path = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(1)
    with open(path, "w") as out:
        groups(out, (0, "SECTION"), (2, "BLOCKS"))
        part_block(out)
        groups(out, (0, "ENDSEC"), (0, "SECTION"), (2, "ENTITIES"))
        for i in range(count):
            x, y = rng.uniform(0, 5000), rng.uniform(0, 5000)
            name = "PAIR" if i % 5 == 0 else "PART"
            scale = (2, 0.5) if i % 3 == 0 else (1.5, 1.5)
            groups(out, (0, "INSERT"), (8, "0"), (2, name), (10, x), (20, y),
                   (41, scale[0]), (42, scale[1]), (50, rng.uniform(0, 360)))
            if i % 50 == 0:
                groups(out, (70, 3), (71, 2), (44, 30), (45, 30))
            groups(out, (0, "ELLIPSE"), (8, "0"), (10, x), (20, y + 50), (30, 0),
                   (11, rng.uniform(5, 20)), (21, rng.uniform(-5, 5)), (31, 0),
                   (40, rng.uniform(0.2, 0.9)), (41, 0), (42, 4))
            spline(out, [(x + 4 * k, y + rng.uniform(-8, 8)) for k in range(8)])
        groups(out, (0, "ENDSEC"), (0, "EOF"))


if __name__ == "__main__":
    main()
