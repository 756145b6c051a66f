#!/usr/bin/python3
"""--text against ezdxf's text layout.

Each TEXT and MTEXT of a set (alignments, rotations, width factors, heights,
wrapped and attached MTEXT) stands in a drawing of its own; dxfprep letters
it, and ezdxf measures both the box its own layout gives the text and the
box of the strokes written. The strokes must cover most of ezdxf's box and
stay near it: a text put at the wrong point, turned the wrong way or scaled
wrongly covers little of it. ezdxf gives an MTEXT without a reference width
a box of a fixed size, so each MTEXT here has one; its box is then as wide
as the column. A text too large for --max-entities is refused as every
explosion is.

The first set is in the style STANDARD, whose font txt is single-stroke:
dxfprep keeps its own widths for it, so the figures give the spread between
them and whatever ezdxf measures txt with (a monospaced font, each character
as wide as the cap height, where it has no real font support; a fallback
face where it has). The second set is in TrueType styles of the faces whose
widths dxfprep keeps (Liberation and DejaVu, found by ezdxf's font support
where matplotlib and those fonts are installed): there each line's strokes
must be as wide as ezdxf's real layout within the side bearings of its
first and last characters. Last, every TEXT and MTEXT of the drawings given
after WORK_DIR is measured the same way, each in a drawing of its own with
its style, and the figures printed.

Usage: text_boxes.py DXFPREP WORK_DIR [DRAWING.dxf ...]
"""
import logging
import pathlib
import subprocess
import sys

try:
    import ezdxf
    from ezdxf import bbox, recover
    from ezdxf.addons import MTextExplode
    # matplotlib names each face it lacks (txt, Arial) before it falls back.
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
except ImportError:
    print("ezdxf is not installed: skipped")
    sys.exit(77)

# Capitals leave the descenders' quarter of ezdxf's box free, and the stroke
# font is narrower than ezdxf's monospaced one.
LEAST_COVERED = 0.5   # of ezdxf's box, by the box of the strokes
MOST_OUTSIDE = 0.15   # of the strokes' box, outside ezdxf's
# In a face whose widths dxfprep keeps, the strokes' width over ezdxf's: the
# stroke font's side bearings differ from the face's (ezdxf's box ends at
# the last glyph's ink, dxfprep's line at its advance).
MATCHED_WIDTH = (0.93, 1.07)

# The faces of the second set: the file a style names, as ezdxf finds it.
FACES = ["LiberationSans-Regular.ttf", "LiberationSansNarrow-Regular.ttf",
         "LiberationSerif-Regular.ttf", "LiberationMono-Regular.ttf",
         "DejaVuSans.ttf"]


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


def styled_texts():
    """(name, a function that adds the style and the entity to a document)."""
    cases = []
    for face in FACES:
        def style(doc, face=face, width=1.0):
            name = f"S{len(doc.styles)}"
            doc.styles.new(name, dxfattribs={"font": face, "width": width})
            return name
        cases.append((f"{face}: TEXT", lambda doc, style=style: doc.modelspace().add_text(
            "LIFE 12 HIT", dxfattribs={"height": 2.5, "style": style(doc)})))
        cases.append((f"{face}: TEXT lower case", lambda doc, style=style: doc.modelspace().add_text(
            "engraved number 4711", dxfattribs={"height": 2.5, "style": style(doc)})))
        cases.append((f"{face}: TEXT width 0.7, centred", lambda doc, style=style: doc.modelspace().add_text(
            "Wall W-12", dxfattribs={"height": 4, "width": 0.7, "halign": 1,
                                     "insert": (3, 3), "align_point": (3, 3),
                                     "style": style(doc)})))
        cases.append((f"{face}: MTEXT, style width 0.8", lambda doc, style=style: doc.modelspace().add_mtext(
            "Steel tube\\PColumn 12", dxfattribs={"char_height": 2, "width": 100,
                                                  "style": style(doc, width=0.8)})))
    return cases


def area(box):
    return max(0.0, box[1][0] - box[0][0]) * max(0.0, box[1][1] - box[0][1])


def meet(a, b):
    return ((max(a[0][0], b[0][0]), max(a[0][1], b[0][1])),
            (min(a[1][0], b[1][0]), min(a[1][1], b[1][1])))


def flat(extents):
    return ((extents.extmin.x, extents.extmin.y), (extents.extmax.x, extents.extmax.y))


def real_fonts():
    """Whether ezdxf measures text in the real faces of FACES."""
    if not getattr(ezdxf.options, "use_matplotlib", True):
        return False
    doc = ezdxf.new("R2010")
    doc.styles.new("PROBE", dxfattribs={"font": "LiberationMono-Regular.ttf"})
    text = doc.modelspace().add_text("MMMMMMMMMM", dxfattribs={"height": 1, "style": "PROBE"})
    width = bbox.extents([text]).size.x
    # Liberation Mono sets each character 1229/2048 of the em, its H 1349 high.
    return abs(width - 10 * 1229 / 1349) < 0.3


def laid_out_box(doc, mtext):
    """The box of the lines ezdxf lays an MTEXT out in, column or not: the
    TEXT entities it explodes the MTEXT into. ezdxf sets them at width
    factor 1 whatever the style's, so their box is stretched from its left
    side by the style's width factor."""
    layout = doc.modelspace()
    style = doc.styles.get(mtext.dxf.get("style", "Standard"))
    factor = style.dxf.get("width", 1) if style is not None else 1
    with MTextExplode(layout) as explode:
        explode.explode(mtext, destroy=False)
    texts = layout.query("TEXT")
    box = flat(bbox.extents(texts))
    for text in texts:
        layout.delete_entity(text)
    return (box[0], (box[0][0] + factor * (box[1][0] - box[0][0]), box[1][1]))


def measure(dxfprep, work, stem, doc, entity, laid_out=False):
    """(covered, outside, width ratio) of the entity's strokes against its
    box (an MTEXT's laid-out lines where `laid_out`), a message where
    dxfprep failed, or None where a box has no area."""
    source = work / f"{stem}.dxf"
    target = work / f"{stem}.out.dxf"
    doc.saveas(source)
    if laid_out and entity.dxftype() == "MTEXT":
        given = laid_out_box(doc, entity)
    else:
        given = flat(bbox.extents([entity]))
    run = subprocess.run([dxfprep, "--text", str(source), str(target)],
                         capture_output=True, text=True)
    if run.returncode != 0:
        return f"dxfprep failed: {run.stderr.strip()}"
    drawn = ezdxf.readfile(target).modelspace()
    strokes = flat(bbox.extents(drawn.query("LINE ARC CIRCLE LWPOLYLINE POLYLINE")))
    if area(given) == 0 or area(strokes) == 0:
        return None  # a single stroke, as of an I, has no area to cover
    covered = area(meet(strokes, given)) / area(given)
    outside = 1 - area(meet(strokes, given)) / area(strokes)
    width = (strokes[1][0] - strokes[0][0]) / (given[1][0] - given[0][0])
    return covered, outside, width


def spread(name, ratios):
    if ratios:
        print(f"{name}: the strokes' width against ezdxf's: "
              f"{min(ratios):.2f} to {max(ratios):.2f}, mean {sum(ratios) / len(ratios):.2f}"
              f" over {len(ratios)} texts")


def noted(name, found, ratios, failures):
    """Prints and keeps what one text's measure found; the measure itself,
    or None where there is nothing to judge."""
    if isinstance(found, str):
        failures.append(f"{name}: {found}")
        return None
    if found is None:
        print(f"{name}: a box without area: not measured")
        return None
    covered, outside, width = found
    ratios.append(width)
    print(f"{name}: covers {covered:.2f} of ezdxf's box, {outside:.2f} outside it, "
          f"width {width:.2f} of ezdxf's")
    return found


def tracked(dxfprep, work, drawings):
    """The figures of each TEXT and MTEXT of the drawings, alone with its
    style; none fails the check but a run of dxfprep that fails."""
    failures = []
    ratios = []
    for path in drawings:
        try:
            # Read as ezdxf recovers a drawing: the cases' R12 MTEXT lacks
            # the subclass markers its strict reader asks for.
            source, _ = recover.readfile(path)
        except (IOError, ezdxf.DXFError) as error:
            print(f"{path}: not read by ezdxf ({error}): skipped")
            continue
        for index, entity in enumerate(source.modelspace().query("TEXT MTEXT")):
            doc = ezdxf.new("R2010")
            style = source.styles.get(entity.dxf.get("style", "Standard"))
            if style is not None and style.dxf.name.upper() != "STANDARD":
                doc.styles.new(style.dxf.name, dxfattribs={
                    "font": style.dxf.get("font", "txt"), "width": style.dxf.get("width", 1),
                    "oblique": style.dxf.get("oblique", 0)})
            copy = entity.copy()
            doc.modelspace().add_entity(copy)
            found = measure(dxfprep, work, f"tracked{len(ratios)}_{index}", doc, copy,
                            laid_out=True)
            name = f"{pathlib.Path(path).parent.parent.name}/{pathlib.Path(path).name} " \
                   f"{entity.dxftype()} {index}"
            noted(name, found, ratios, failures)
    spread("the tracked drawings", ratios)
    return failures


def main():
    dxfprep, work = sys.argv[1], pathlib.Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    failures = []
    ratios = []
    for index, (name, add) in enumerate(texts()):
        doc = ezdxf.new("R2010")
        found = measure(dxfprep, work, f"text{index}", doc, add(doc.modelspace()))
        if not isinstance(found, tuple):
            failures.append(f"{name}: {found or 'a box without area'}")
            continue
        covered, outside, width = found
        ratios.append(width)
        print(f"{name}: covers {covered:.2f} of ezdxf's box, {outside:.2f} outside it, "
              f"width {width:.2f} of ezdxf's")
        if covered < LEAST_COVERED or outside > MOST_OUTSIDE:
            failures.append(f"{name}: covers {covered:.2f}, {outside:.2f} outside")
    spread("STANDARD (txt, dxfprep's own widths)", ratios)

    if real_fonts():
        ratios = []
        for index, (name, add) in enumerate(styled_texts()):
            doc = ezdxf.new("R2010")
            found = measure(dxfprep, work, f"styled{index}", doc, add(doc), laid_out=True)
            if noted(name, found, ratios, failures) is None:
                continue
            covered, outside, width = found
            if not MATCHED_WIDTH[0] <= width <= MATCHED_WIDTH[1]:
                failures.append(f"{name}: width {width:.2f} of ezdxf's")
            if covered < LEAST_COVERED or outside > MOST_OUTSIDE:
                failures.append(f"{name}: covers {covered:.2f}, {outside:.2f} outside")
        spread("the faces dxfprep keeps the widths of", ratios)
    else:
        print("ezdxf measures text without the real faces (matplotlib or the "
              "Liberation fonts missing): the faces' set skipped")

    failures += tracked(dxfprep, work, sys.argv[3:])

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
