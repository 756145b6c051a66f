#!/usr/bin/python3
"""Writes examples/plan.dxf: a small room plan with lettering, a hatch with
an island, a solid fill and a dimension, the drawing that README's picture of
dxfprep --text --hatch --dimensions is made from.

Usage: make_plan.py [OUT.dxf]   (examples/plan.dxf beside this script unless
given). Needs ezdxf (python3-ezdxf).

doc/pictures/plan-text-hatch.png was made of it with the open-end rings
hidden, since every stroke of a letter and of a hatch ends open:
  dxfprep --text --hatch --dimensions examples/plan.dxf plan.dat
  dat2svg --no-arrows plan.dat - |
    sed 's/\.open-end { stroke: #ff8000; }/.open-end { display: none; }/' >plan.svg
  chromium --headless --no-sandbox --hide-scrollbars --window-size=800,691 \
    --screenshot=doc/pictures/plan-text-hatch.png plan.svg
"""

import pathlib
import sys

import ezdxf


def add_layers(doc):
    for name, colour in (("WALLS", 7), ("OPENINGS", 3), ("HATCH", 8),
                         ("TEXT", 2), ("DIMENSIONS", 1)):
        doc.layers.add(name, color=colour)


def add_room(msp):
    # The walls in millimetres, one outline with a gap for the door on the
    # bottom side and one for the window on the top side.
    walls = {"layer": "WALLS"}
    msp.add_lwpolyline([(1800, 0), (0, 0), (0, 4000), (2500, 4000)], dxfattribs=walls)
    msp.add_lwpolyline([(4000, 4000), (6000, 4000), (6000, 0), (2700, 0)],
                       dxfattribs=walls)
    # The door: its leaf standing open and the arc it swings through.
    door = {"layer": "OPENINGS"}
    msp.add_line((1800, 0), (1800, 900), dxfattribs=door)
    msp.add_arc((1800, 0), 900, 0, 90, dxfattribs=door)
    # The window: frame ends and the glass as two lines.
    for y in (3950, 4050):
        msp.add_line((2500, y), (4000, y), dxfattribs=door)
    for x in (2500, 4000):
        msp.add_line((x, 3900), (x, 4100), dxfattribs=door)


def add_fills(msp):
    # A tiled floor area hatched ANSI31 around a round column.
    hatch = msp.add_hatch(dxfattribs={"layer": "HATCH"})
    hatch.set_pattern_fill("ANSI31", scale=20)
    hatch.paths.add_polyline_path([(3400, 400), (5600, 400), (5600, 2600), (3400, 2600)],
                                  is_closed=True, flags=ezdxf.const.BOUNDARY_PATH_EXTERNAL)
    island = hatch.paths.add_edge_path(flags=ezdxf.const.BOUNDARY_PATH_OUTERMOST)
    island.add_arc((4500, 1500), 400, 0, 360)
    # A solid square pillar in the room's corner.
    solid = msp.add_hatch(color=7, dxfattribs={"layer": "HATCH"})
    solid.paths.add_polyline_path([(150, 3550), (450, 3550), (450, 3850), (150, 3850)],
                                  is_closed=True)


def add_lettering(msp):
    msp.add_text("GROUND FLOOR PLAN", height=250,
                 dxfattribs={"layer": "TEXT", "insert": (0, -1100)})
    note = msp.add_mtext("Floor: tiles on screed.\\PColumn: steel tube, 800 across.",
                         dxfattribs={"layer": "TEXT", "char_height": 120,
                                     "width": 2600})
    note.set_location((300, 3000), attachment_point=ezdxf.enums.MTextEntityAlignment.TOP_LEFT)


def add_dimension(msp, doc):
    doc.dimstyles.new("PLAN", dxfattribs={"dimtxt": 150, "dimasz": 120,
                                          "dimblk": "ARCHTICK", "dimexe": 80,
                                          "dimexo": 60, "dimgap": 40})
    dimension = msp.add_linear_dim(base=(0, -500), p1=(0, 0), p2=(6000, 0),
                                   dimstyle="PLAN", dxfattribs={"layer": "DIMENSIONS"})
    dimension.render()


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else (
        pathlib.Path(__file__).resolve().parent / "plan.dxf")
    doc = ezdxf.new("R2000", units=ezdxf.units.MM, setup=False)
    add_layers(doc)
    msp = doc.modelspace()
    add_room(msp)
    add_fills(msp)
    add_lettering(msp)
    add_dimension(msp, doc)
    doc.saveas(out)


if __name__ == "__main__":
    main()
