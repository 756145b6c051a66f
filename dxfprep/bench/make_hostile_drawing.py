#!/usr/bin/env python3
"""Writes the drawings that once made dxfprep run without end.

  make_hostile_drawing.py nested LEVELS COPIES OUT.dxf
      LEVELS blocks, each inserting the next COPIES times; the last holds a
      LINE; the ENTITIES section inserts the first once.
  make_hostile_drawing.py ellipse CENTRE AXIS OUT.dxf
      one full ELLIPSE with major axis AXIS (ratio 0.5) centred at
      (CENTRE, 0).
  make_hostile_drawing.py long-line BYTES OUT
      a drawing whose second line is BYTES long and has no line feed (OUT
      may be - for standard output).
  make_hostile_drawing.py far-ellipse START END OUT
      one ELLIPSE (a circle of radius 10) from parameter START to END.
  make_hostile_drawing.py scaled-insert SCALE OUT
      an INSERT scaled by SCALE in x of a block holding a LINE 10 long.
  make_hostile_drawing.py line X Y OUT
      one LINE from the origin to (X, Y).
  make_hostile_drawing.py splines COUNT SIZE OUT
      COUNT cubic SPLINEs of five control points spread over SIZE.
  make_hostile_drawing.py ellipses BYTES AXIS RATIO OUT
      as many ELLIPSEs with major axis AXIS as fit in BYTES.
  make_hostile_drawing.py spline DEGREE POINTS OUT
      one SPLINE of DEGREE over POINTS control points scattered over a
      square of 1000 (the same points every time), without knots.
  make_hostile_drawing.py mesh ROWS COLUMNS OUT
      a polygon mesh POLYLINE of ROWS x COLUMNS (groups 71, 72) that holds
      four vertices.
  make_hostile_drawing.py fan COUNT OUT.dxf
      COUNT LINEs from the origin out to a circle of radius 100.
  make_hostile_drawing.py pile line|circle COLUMNS ROWS SPACING OUT.dxf
      a block of one LINE or CIRCLE inserted as an array of COLUMNS x ROWS
      copies SPACING apart (0: all at one place).
"""
import math
import random
import sys


def pairs(*groups):
    return "".join(f"{code:>3}\n{value}\n" for code, value in groups)


def nested(levels, copies):
    text = pairs((0, "SECTION"), (2, "BLOCKS"))
    for level in range(1, levels + 1):
        text += pairs((0, "BLOCK"), (2, f"L{level:02d}"), (10, 0), (20, 0))
        if level < levels:
            for copy in range(copies):
                text += pairs((0, "INSERT"), (2, f"L{level + 1:02d}"),
                              (10, copy), (20, 0))
        else:
            text += pairs((0, "LINE"), (10, 0), (20, 0), (11, 1), (21, 1))
        text += pairs((0, "ENDBLK"))
    text += pairs((0, "ENDSEC"), (0, "SECTION"), (2, "ENTITIES"),
                  (0, "INSERT"), (2, "L01"), (10, 0), (20, 0),
                  (0, "ENDSEC"), (0, "EOF"))
    return text


def ellipse(centre, axis):
    return pairs((0, "SECTION"), (2, "ENTITIES"), (0, "ELLIPSE"),
                 (10, centre), (20, 0), (11, axis), (21, 0), (40, 0.5),
                 (0, "ENDSEC"), (0, "EOF"))


def far_ellipse(start, end):
    return pairs((0, "SECTION"), (2, "ENTITIES"), (0, "ELLIPSE"), (10, 0),
                 (20, 0), (11, 10), (21, 0), (40, 1), (41, start), (42, end),
                 (0, "ENDSEC"), (0, "EOF"))


def scaled_insert(scale):
    return pairs((0, "SECTION"), (2, "BLOCKS"), (0, "BLOCK"), (2, "PART"),
                 (10, 0), (20, 0), (0, "LINE"), (10, 0), (20, 0), (11, 10),
                 (21, 0), (0, "ENDBLK"), (0, "ENDSEC"), (0, "SECTION"),
                 (2, "ENTITIES"), (0, "INSERT"), (2, "PART"), (10, 0),
                 (20, 0), (41, scale), (0, "ENDSEC"), (0, "EOF"))


def line(x, y):
    return pairs((0, "SECTION"), (2, "ENTITIES"), (0, "LINE"), (10, 0),
                 (20, 0), (11, x), (21, y), (0, "ENDSEC"), (0, "EOF"))


def splines(count, size):
    # The mutated control points of the benchmark's spline: far out, the
    # tolerance is raised to the floor of the doubles there, some 10^-15 of
    # the curve's size, which takes some 10^5 segments.
    shape = [(0, 0), (0.2, 0.5), (0.5, -0.3), (0.8, 0.4), (1, 0)]
    knots = [0, 0, 0, 0, 1, 2, 2, 2, 2]
    entity = pairs((0, "SPLINE"), (70, 8), (71, 3), (72, len(knots)),
                   (73, len(shape)), *[(40, k) for k in knots])
    for x, y in shape:
        entity += pairs((10, f"{x * size:g}"), (20, f"{y * size:g}"))
    return (pairs((0, "SECTION"), (2, "ENTITIES")) + entity * count +
            pairs((0, "ENDSEC"), (0, "EOF")))


def ellipses(size, axis, ratio):
    entity = pairs((0, "ELLIPSE"), (10, 0), (20, 0), (11, axis), (21, 0),
                   (40, ratio))
    frame = pairs((0, "SECTION"), (2, "ENTITIES")), pairs((0, "ENDSEC"),
                                                          (0, "EOF"))
    count = (size - len(frame[0]) - len(frame[1])) // len(entity)
    return frame[0] + entity * count + frame[1]


def spline(degree, count):
    scatter = random.Random(1)
    points = "".join(
        pairs((10, scatter.randint(0, 999)), (20, scatter.randint(0, 999)))
        for _ in range(count))
    return (pairs((0, "SECTION"), (2, "ENTITIES"), (0, "SPLINE"), (70, 8),
                  (71, degree)) + points + pairs((0, "ENDSEC"), (0, "EOF")))


def mesh(rows, columns):
    vertices = "".join(
        pairs((0, "VERTEX"), (10, x), (20, y), (70, 64))
        for x, y in [(0, 0), (10, 0), (0, 10), (10, 10)])
    return (pairs((0, "SECTION"), (2, "ENTITIES"), (0, "POLYLINE"), (66, 1),
                  (70, 16), (71, rows), (72, columns)) + vertices +
            pairs((0, "SEQEND"), (0, "ENDSEC"), (0, "EOF")))


def fan(count):
    text = pairs((0, "SECTION"), (2, "ENTITIES"))
    for k in range(count):
        angle = 2 * math.pi * k / count
        text += pairs((0, "LINE"), (10, 0), (20, 0),
                      (11, repr(100 * math.cos(angle))),
                      (21, repr(100 * math.sin(angle))))
    return text + pairs((0, "ENDSEC"), (0, "EOF"))


def pile(kind, columns, rows, spacing):
    entity = (pairs((0, "LINE"), (10, 0), (20, 0), (11, 1), (21, 0.5))
              if kind == "line" else
              pairs((0, "CIRCLE"), (10, 0), (20, 0), (40, 0.25)))
    return (pairs((0, "SECTION"), (2, "BLOCKS"), (0, "BLOCK"), (2, "B"),
                  (10, 0), (20, 0)) + entity +
            pairs((0, "ENDBLK"), (0, "ENDSEC"), (0, "SECTION"),
                  (2, "ENTITIES"), (0, "INSERT"), (2, "B"), (10, 0), (20, 0),
                  (70, columns), (71, rows), (44, spacing), (45, spacing),
                  (0, "ENDSEC"), (0, "EOF")))


def main():
    kind, *values, out = sys.argv[1:]
    with (sys.stdout if out == "-" else open(out, "w")) as file:
        if kind == "nested":
            file.write(nested(int(values[0]), int(values[1])))
        elif kind == "ellipse":
            file.write(ellipse(values[0], values[1]))
        elif kind == "fan":
            file.write(fan(int(values[0])))
        elif kind == "pile":
            file.write(pile(values[0], int(values[1]), int(values[2]),
                            values[3]))
        elif kind == "long-line":
            file.write("  0\n")
            chunk = "x" * (1 << 20)
            left = int(values[0])
            while left > 0:
                file.write(chunk[:min(left, len(chunk))])
                left -= len(chunk)
        elif kind == "far-ellipse":
            file.write(far_ellipse(values[0], values[1]))
        elif kind == "scaled-insert":
            file.write(scaled_insert(values[0]))
        elif kind == "line":
            file.write(line(values[0], values[1]))
        elif kind == "splines":
            file.write(splines(int(values[0]), float(values[1])))
        elif kind == "ellipses":
            file.write(ellipses(int(values[0]), values[1], values[2]))
        elif kind == "spline":
            file.write(spline(int(values[0]), int(values[1])))
        elif kind == "mesh":
            file.write(mesh(values[0], values[1]))
        else:
            sys.exit(f"unknown kind {kind}")


if __name__ == "__main__":
    main()
