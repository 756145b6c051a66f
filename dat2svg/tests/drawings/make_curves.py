#!/usr/bin/env python3
"""Makes curves.dat, the picture test's drawing of many short arcs: a
cam plate whose outline, slots and holes are ellipses and splines, as a
modern CAD program saves them. They reach the DAT file the way a user's
drawing does: ezdxf writes the drawing, dxfprep approximates the curves
by arcs, dxf2dat converts it.

Usage: make_curves.py DXFPREP DXF2DAT OUT.dat   (needs python3-ezdxf)
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile

import ezdxf


def draw(path):
    doc = ezdxf.new("R2000")
    space = doc.modelspace()
    space.add_ellipse((100, 60), major_axis=(90, 0), ratio=0.6)
    for i in range(6):
        angle = i * math.pi / 3
        centre = (100 + 55 * math.cos(angle), 60 + 33 * math.sin(angle))
        axis = (12 * math.cos(angle), 12 * math.sin(angle))
        space.add_ellipse(centre, major_axis=axis, ratio=0.4)
    space.add_ellipse((100, 60), major_axis=(0, 14), ratio=0.8)
    points = [(30 + 8 * i, 60 + 18 * math.sin(i * 0.9)) for i in range(18)]
    space.add_spline(points)
    wave = [(40 + 7 * i, 30 + 6 * math.cos(i * 1.3)) for i in range(18)]
    space.add_spline(wave)
    doc.saveas(path)


def main():
    dxfprep, dxf2dat, out = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as work:
        draw(os.path.join(work, "curves.dxf"))
        subprocess.run([dxfprep, "--quiet", "--tolerance", "0.0001",
                        "curves.dxf", "plain.dxf"],
                       cwd=work, check=True)
        subprocess.run([dxf2dat], cwd=work, input=b"plain\ncurves\n",
                       stdout=subprocess.DEVNULL, check=True)
        shutil.copyfile(os.path.join(work, "curves.dat"), out)


if __name__ == "__main__":
    main()
