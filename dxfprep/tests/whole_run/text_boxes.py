#!/usr/bin/python3
"""--text against ezdxf's text layout.

Each TEXT and MTEXT of a set (alignments, rotations, width factors, heights,
wrapped and attached MTEXT) stands in a drawing of its own; dxfprep letters
it, and ezdxf measures both the box its own layout gives the text and the
box of the strokes written. The strokes must cover most of ezdxf's box and
stay near it: a text put at the wrong point, turned the wrong way or scaled
wrongly covers little of it. ezdxf, without font files of its own, lays
text out in a monospaced font (each character as wide as the cap height
times the width factor), so the figures also give the spread between that
width and the stroke font's. ezdxf gives an MTEXT without a reference
width a box of a fixed size, so each MTEXT here has one; its box is then
as wide as the column. A text too large for --max-entities is refused
as every explosion is.

Usage: text_boxes.py DXFPREP WORK_DIR
"""
import pathlib
import subprocess
import sys

try:
    import ezdxf
    from ezdxf import bbox
except ImportError:
    print("ezdxf is not installed: skipped")
    sys.exit(77)

# Capitals leave the descenders' quarter of ezdxf's box free, and the stroke
# font is narrower than ezdxf's monospaced one.
LEAST_COVERED = 0.5   # of ezdxf's box, by the box of the strokes
MOST_OUTSIDE = 0.15   # of the strokes' box, outside ezdxf's


def texts():
    """(name, a function that adds the entity to a modelspace)."""
    words = "LIFE 12 HIT"
    cases = []
    for halign in range(0, 3):
        for valign in range(0, 4):
            cases.append((f"TEXT halign {halign} valign {valign}",
                          lambda msp, h=halign, v=valign: msp.add_text(
                              words, dxfattribs={"height": 2.5, "halign": h, "valign": v,
                                                 "insert": (10, 20), "align_point": (10, 20)})))
    cases.append(("TEXT middle (72 = 4)", lambda msp: msp.add_text(
        words, dxfattribs={"height": 3, "halign": 4, "insert": (0, 0), "align_point": (5, 5)})))
    cases.append(("TEXT turned 30", lambda msp: msp.add_text(
        words, dxfattribs={"height": 2, "rotation": 30, "insert": (1, 2)})))
    cases.append(("TEXT width 0.7", lambda msp: msp.add_text(
        words, dxfattribs={"height": 5, "width": 0.7, "insert": (0, 0)})))
    cases.append(("TEXT lower case", lambda msp: msp.add_text(
        "engraved number 4711", dxfattribs={"height": 2.5, "insert": (0, 0)})))
    for attachment in (1, 5, 9):
        cases.append((f"MTEXT wrapped, attachment {attachment}",
                      lambda msp, a=attachment: msp.add_mtext(
                          "ONE TWO THREE FOUR FIVE SIX SEVEN", dxfattribs={
                              "char_height": 2, "width": 18, "attachment_point": a,
                              "insert": (3, 4)})))
    cases.append(("MTEXT paragraphs", lambda msp: msp.add_mtext(
        "FIRST LINE\\PSECOND\\PTHIRD ONE", dxfattribs={"char_height": 3, "width": 30,
                                                 "insert": (0, 0)})))
    return cases


def area(box):
    return max(0.0, box[1][0] - box[0][0]) * max(0.0, box[1][1] - box[0][1])


def meet(a, b):
    return ((max(a[0][0], b[0][0]), max(a[0][1], b[0][1])),
            (min(a[1][0], b[1][0]), min(a[1][1], b[1][1])))


def flat(extents):
    return ((extents.extmin.x, extents.extmin.y), (extents.extmax.x, extents.extmax.y))


def main():
    dxfprep, work = sys.argv[1], pathlib.Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    failures = []
    ratios = []
    for index, (name, add) in enumerate(texts()):
        doc = ezdxf.new("R2010")
        entity = add(doc.modelspace())
        given = flat(bbox.extents([entity]))
        source = work / f"text{index}.dxf"
        target = work / f"text{index}.out.dxf"
        doc.saveas(source)
        run = subprocess.run([dxfprep, "--text", str(source), str(target)],
                             capture_output=True, text=True)
        if run.returncode != 0:
            failures.append(f"{name}: dxfprep failed: {run.stderr.strip()}")
            continue
        drawn = ezdxf.readfile(target).modelspace()
        strokes = flat(bbox.extents(drawn.query("LINE ARC CIRCLE LWPOLYLINE POLYLINE")))
        covered = area(meet(strokes, given)) / area(given)
        outside = 1 - area(meet(strokes, given)) / area(strokes)
        width = (strokes[1][0] - strokes[0][0]) / (given[1][0] - given[0][0])
        ratios.append(width)
        print(f"{name}: covers {covered:.2f} of ezdxf's box, {outside:.2f} outside it, "
              f"width {width:.2f} of ezdxf's")
        if covered < LEAST_COVERED or outside > MOST_OUTSIDE:
            failures.append(f"{name}: covers {covered:.2f}, {outside:.2f} outside")
    print(f"the strokes' width against ezdxf's: {min(ratios):.2f} to {max(ratios):.2f}")

    big = work / "big.dxf"
    doc = ezdxf.new("R2010")
    doc.modelspace().add_text("L" * 5000, dxfattribs={"height": 1})
    doc.saveas(big)
    run = subprocess.run([dxfprep, "--text", "--max-entities", "1000", str(big),
                          str(work / "big.dat")], capture_output=True, text=True)
    if run.returncode == 0 or "--max-entities" not in run.stderr:
        failures.append(f"a text of 5000 characters passed --max-entities 1000: {run.stderr}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
