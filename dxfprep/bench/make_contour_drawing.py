#!/usr/bin/env python3
"""Writes a drawing for the --order benchmark: a sheet of parts in rows,
five contours to a part (a rounded outline of lines and arcs, two round
holes, a slot of lines and arcs, and an open bend line of two segments),
every entity in a random place in the file and every line drawn either
way round, as a drawing put together from many sources looks.

With --nested it writes CONTOURS closed squares one inside another
instead (about one centre, half sides 1, 2, 3, ...), drawn in random
order: the deepest nesting, whose work grows with the square of the depth.

Usage: make_contour_drawing.py [--nested] CONTOURS OUTPUT.dxf
  (CONTOURS / 5 parts)
"""
import math
import random
import sys


def groups(out, *pairs):
    for code, value in pairs:
        out.write(f"{code:>3}\n{value}\n")


def line(rng, a, b):
    if rng.random() < 0.5:
        a, b = b, a
    return ((0, "LINE"), (8, "0"), (10, a[0]), (20, a[1]), (11, b[0]), (21, b[1]))


def arc(centre, radius, start, end):
    return ((0, "ARC"), (8, "0"), (10, centre[0]), (20, centre[1]), (40, radius),
            (50, start), (51, end))


def part(rng, x, y):
    """The entities of one part with its lower left corner at x, y."""
    w, h, r = rng.uniform(18, 24), rng.uniform(12, 18), 2.0
    entities = [
        line(rng, (x + r, y), (x + w - r, y)),
        line(rng, (x + w, y + r), (x + w, y + h - r)),
        line(rng, (x + w - r, y + h), (x + r, y + h)),
        line(rng, (x, y + h - r), (x, y + r)),
        arc((x + w - r, y + r), r, 270, 360),
        arc((x + w - r, y + h - r), r, 0, 90),
        arc((x + r, y + h - r), r, 90, 180),
        arc((x + r, y + r), r, 180, 270),
    ]
    for cx in (x + 4, x + w - 4):
        entities.append(((0, "CIRCLE"), (8, "0"), (10, cx), (20, y + h - 4),
                         (40, rng.uniform(0.8, 1.6))))
    sx, sy, length, half = x + w / 2 - 3, y + 4, 6.0, 1.0
    entities += [
        line(rng, (sx, sy - half), (sx + length, sy - half)),
        line(rng, (sx + length, sy + half), (sx, sy + half)),
        arc((sx + length, sy), half, 270, 90),
        arc((sx, sy), half, 90, 270),
    ]
    bend = y + h / 2
    entities += [line(rng, (x + 3, bend), (x + w / 2, bend + 0.5)),
                 line(rng, (x + w / 2, bend + 0.5), (x + w - 3, bend))]
    return entities


def square(half):
    corners = ((-half, -half), (half, -half), (half, half), (-half, half))
    vertices = ()
    for x, y in corners:
        vertices += ((0, "VERTEX"), (8, "0"), (10, x), (20, y))
    return ((0, "POLYLINE"), (8, "0"), (66, 1), (70, 1)) + vertices + (
        (0, "SEQEND"),)


def main():
    arguments = sys.argv[1:]
    nested = arguments[:1] == ["--nested"]
    contours, path = int(arguments[nested]), arguments[nested + 1]
    rng = random.Random(7)
    entities = []
    if nested:
        entities = [square(k) for k in range(1, contours + 1)]
    else:
        parts = max(1, contours // 5)
        per_row = math.ceil(math.sqrt(parts))
        for k in range(parts):
            entities += part(rng, 30 * (k % per_row), 25 * (k // per_row))
    rng.shuffle(entities)
    with open(path, "w") as out:
        groups(out, (0, "SECTION"), (2, "ENTITIES"))
        for entity in entities:
            groups(out, *entity)
        groups(out, (0, "ENDSEC"), (0, "EOF"))


if __name__ == "__main__":
    main()
