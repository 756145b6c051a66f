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
  make_hostile_drawing.py fan COUNT OUT.dxf
      COUNT LINEs from the origin out to a circle of radius 100.
  make_hostile_drawing.py pile line|circle COLUMNS ROWS SPACING OUT.dxf
      a block of one LINE or CIRCLE inserted as an array of COLUMNS x ROWS
      copies SPACING apart (0: all at one place).
"""
import math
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
        else:
            sys.exit(f"unknown kind {kind}")


if __name__ == "__main__":
    main()
