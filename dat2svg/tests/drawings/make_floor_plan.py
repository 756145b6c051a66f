#!/usr/bin/env python3
"""Makes floor_plan.dat, the picture test's floor plan: walls drawn as
pairs of lines, windows, and doors whose leaves swing on quarter arcs,
in metres, saved by ezdxf and converted by dxfprep and dxf2dat.

Usage: make_floor_plan.py DXFPREP DXF2DAT OUT.dat   (needs python3-ezdxf)
"""

import os
import shutil
import subprocess
import sys
import tempfile

import ezdxf

WALL = 0.2
LEAF = 0.9


def wall(space, x1, y1, x2, y2):
    """A wall from (x1, y1) to (x2, y2), along x or y, as its two faces."""
    if y1 == y2:
        for y in (y1, y1 + WALL):
            space.add_line((x1, y), (x2, y))
    else:
        for x in (x1, x1 + WALL):
            space.add_line((x, y1), (x, y2))


def door(space, x, y, quarter):
    """A door hinged at (x, y): the open leaf and the arc it sweeps."""
    start = 90 * quarter
    space.add_arc((x, y), LEAF, start, start + 90)
    leaf_end = [(LEAF, 0), (0, LEAF), (-LEAF, 0), (0, -LEAF)][quarter]
    space.add_line((x, y), (x + leaf_end[0], y + leaf_end[1]))


def draw(path):
    doc = ezdxf.new("R2000")
    space = doc.modelspace()
    wall(space, 0, 0, 15, 0)
    wall(space, 0, 10, 15, 10)
    wall(space, 0, 0, 0, 10)
    wall(space, 15, 0, 15, 10)
    for x in (5, 10):
        wall(space, x, 0, x, 6)
    wall(space, 0, 6, 15, 6)
    for x in (3.5, 7.5, 11.5):
        wall(space, x, 6, x, 10)
    for x, y, quarter in [(1, 6.2, 0), (6, 6.2, 0), (11, 6.2, 0),
                          (4, 6, 3), (8.5, 6, 3), (13, 6, 3),
                          (5.2, 2, 1), (10.2, 3, 1), (7, 0.2, 0)]:
        door(space, x, y, quarter)
    for x in (1.5, 6.5, 11.5):
        for offset in (0.07, 0.13):
            space.add_line((x, offset), (x + 2, offset))
    doc.saveas(path)


def main():
    dxfprep, dxf2dat, out = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as work:
        draw(os.path.join(work, "plan.dxf"))
        subprocess.run([dxfprep, "--quiet", "plan.dxf", "plain.dxf"],
                       cwd=work, check=True)
        subprocess.run([dxf2dat], cwd=work, input=b"plain\nplan\n",
                       stdout=subprocess.DEVNULL, check=True)
        shutil.copyfile(os.path.join(work, "plan.dat"), out)


if __name__ == "__main__":
    main()
