#!/usr/bin/env python3
"""Peer check of dxfprep against an independent DXF library (ezdxf).

Generates drawings with ezdxf, runs dxfprep on them and reads input and
output back with ezdxf: the output must load without errors, hold only the
entity kinds the converter reads, and draw the same geometry. Exact
conversions must agree within 1e-9 relative; approximated curves within the
tolerance. Drawings on layers that are off, frozen, not plotted or
Defpoints, with entities flagged invisible, must give what the library
shows of them, and MLINEs what it explodes them into. Linetypes and colours,
BYLAYER and BYBLOCK through two levels of blocks, must be resolved as the
library's drawing add-on resolves them: what it draws dashed is left out by
default, kept with --all-linetypes, and --colors keeps what it colours so.
SOLID and TRACE must give the outline, 3DFACE the edges its drawing add-on
draws, seen from above.
A closed periodic spline written with the knots of one period only must be
drawn as the library's closed uniform B-spline of its control points.

Usage: peer_check.py DXFPREP WORK_DIR    (exit 77 when ezdxf is missing)
"""
import math
import pathlib
import random
import subprocess
import sys

try:
    import ezdxf
    import ezdxf.disassemble
    import ezdxf.math
    from ezdxf.math import Vec3
except ImportError:
    print(f"peer_check: ezdxf is not installed for {sys.executable}: skipped")
    sys.exit(77)

RELATIVE = 1e-9
SCALE = 1000.0  # the largest coordinate the drawings use
OUTPUT_KINDS = {"LINE", "ARC", "CIRCLE", "POLYLINE"}


def close(a, b):
    return (Vec3(a) - Vec3(b)).magnitude <= RELATIVE * SCALE


def coordinate(rng):
    return rng.uniform(-SCALE, SCALE)


def extrusion(rng):
    return (0, 0, -1) if rng.random() < 0.5 else (0, 0, 1)


def add_flat_entities(msp, rng, count):
    for _ in range(count):
        kind = rng.choice(["line", "arc", "circle", "lwpolyline", "polyline"])
        attribs = {"extrusion": extrusion(rng)}
        if kind == "line":
            msp.add_line((coordinate(rng), coordinate(rng), rng.uniform(-5, 5)),
                         (coordinate(rng), coordinate(rng), 0))
        elif kind == "arc":
            msp.add_arc((coordinate(rng), coordinate(rng), rng.uniform(-5, 5)),
                        rng.uniform(0.1, 100), rng.uniform(-360, 360),
                        rng.uniform(-360, 360), dxfattribs=attribs)
        elif kind == "circle":
            msp.add_circle((coordinate(rng), coordinate(rng)),
                           rng.uniform(0.1, 100), dxfattribs=attribs)
        else:
            points = [(coordinate(rng), coordinate(rng), 0, 0,
                       rng.choice([0, 0, rng.uniform(-3, 3)]))
                      for _ in range(rng.randint(2, 6))]
            closed = rng.random() < 0.5
            if kind == "lwpolyline":
                attribs["elevation"] = rng.uniform(-5, 5)
                msp.add_lwpolyline(points, format="xyseb", close=closed,
                                   dxfattribs=attribs)
            else:
                line = msp.add_polyline2d([p[:2] for p in points],
                                          close=closed, dxfattribs=attribs)
                for vertex, point in zip(line.vertices, points):
                    vertex.dxf.bulge = point[4]
    spatial = msp.add_polyline3d([(coordinate(rng), coordinate(rng),
                                   coordinate(rng)) for _ in range(4)])
    spatial.close(True)


def arc_key_points(arc):
    """Centre, both end points and the middle of an arc, in world space."""
    ocs = arc.ocs()
    start = arc.dxf.start_angle
    span = (arc.dxf.end_angle - start) % 360 or 360
    middle = math.radians(start + span / 2)
    centre = Vec3(arc.dxf.center)
    middle_point = centre + Vec3(math.cos(middle), math.sin(middle)) * arc.dxf.radius
    return (ocs.to_wcs(centre), arc.start_point, arc.end_point,
            ocs.to_wcs(middle_point))


def primitives(entity):
    """Lines, arcs and circles as seen from above, polylines exploded."""
    if entity.dxftype() in ("LWPOLYLINE", "POLYLINE"):
        for part in entity.virtual_entities():
            yield from primitives(part)
    elif entity.dxftype() == "LINE":
        yield ("line", Vec3(entity.dxf.start).vec2, Vec3(entity.dxf.end).vec2)
    elif entity.dxftype() == "CIRCLE":
        centre = entity.ocs().to_wcs(entity.dxf.center)
        yield ("circle", centre.vec2, entity.dxf.radius)
    elif entity.dxftype() == "ARC":
        centre, start, end, middle = arc_key_points(entity)
        yield ("arc", centre.vec2, {start.vec2, end.vec2}, middle.vec2)
    else:
        raise AssertionError("unexpected entity " + entity.dxftype())


def same_primitive(a, b):
    if a[0] != b[0]:
        return False
    if a[0] == "line":
        return close(a[1], b[1]) and close(a[2], b[2])
    if a[0] == "circle":
        return close(a[1], b[1]) and abs(a[2] - b[2]) <= RELATIVE * SCALE
    ends_a, ends_b = sorted(a[2]), sorted(b[2])
    return (close(a[1], b[1]) and close(a[3], b[3]) and
            all(close(p, q) for p, q in zip(ends_a, ends_b)))


def match_primitives(expected, got):
    """The expected primitives that have no counterpart (any order: the
    library explodes closed polylines from different starting segments)."""
    left = list(got)
    unmatched = []
    for primitive in expected:
        match = next((i for i, other in enumerate(left)
                      if same_primitive(primitive, other)), None)
        if match is None:
            unmatched.append(primitive)
        else:
            left.pop(match)
    return unmatched + left


def load_output(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    if auditor.has_errors:
        raise AssertionError(f"{path}: ezdxf finds errors: {auditor.errors}")
    kinds = {e.dxftype() for e in doc.modelspace()}
    if not kinds <= OUTPUT_KINDS:
        raise AssertionError(f"{path}: unexpected kinds {kinds - OUTPUT_KINDS}")
    return doc


def check_exact(dxfprep, work, name, build):
    source = work / f"{name}.dxf"
    target = work / f"{name}.out.dxf"
    doc = ezdxf.new("R2000")
    build(doc.modelspace())
    doc.saveas(source)
    # Entity by entity, as the library reads them: a closed polyline of two
    # vertices runs along its stretch and back, which would otherwise be
    # cut once and lose its closing segment.
    subprocess.run([dxfprep, "--quiet", "--keep-doubles", str(source), str(target)],
                   check=True)
    inputs = list(doc.modelspace())
    outputs = list(load_output(target).modelspace())
    if len(inputs) != len(outputs):
        raise AssertionError(f"{name}: {len(outputs)} entities, expected {len(inputs)}")
    count = 0
    for index, (entity, result) in enumerate(zip(inputs, outputs)):
        expected, got = list(primitives(entity)), list(primitives(result))
        count += len(expected)
        unmatched = match_primitives(expected, got)
        if unmatched:
            raise AssertionError(f"{name}: entity {index} ({entity.dxftype()}): "
                                 f"no match for {unmatched[0]}")
    return count


# ---- inserts and curves: same drawing within the tolerance ---------------

CURVE_TOLERANCE = 0.01


def add_blocks_and_curves(doc, rng):
    inner = doc.blocks.new("INNER")
    inner.add_circle((1, 1), 2)
    inner.add_arc((0, 0), 3, 20, 250)
    inner.add_lwpolyline([(0, 0, 0, 0, 0.7), (4, 0, 0, 0, -0.3), (4, 3)],
                         format="xyseb")
    inner.add_ellipse((2, -2), major_axis=(2, 1), ratio=0.5)
    outer = doc.blocks.new("OUTER", base_point=(1, 2))
    outer.add_blockref("INNER", (5, 5), dxfattribs={"rotation": 33})
    outer.add_line((0, 0), (7, 1))
    msp = doc.modelspace()
    for _ in range(6):
        msp.add_blockref("INNER", (coordinate(rng) / 20, coordinate(rng) / 20), dxfattribs={
            "xscale": rng.choice([1, 2, -1.5]), "yscale": rng.choice([1, 0.5, -1]),
            "rotation": rng.uniform(0, 360)})
    # Nested under a non-uniform scale, ezdxf moves, turns and scales the
    # inner reference instead of composing the maps, which cannot hold the
    # shear; the outer reference is therefore scaled uniformly here.
    msp.add_blockref("OUTER", (-20, 30), dxfattribs={
        "xscale": -1.5, "yscale": 1.5, "rotation": 10})
    array = msp.add_blockref("INNER", (30, -30), dxfattribs={"rotation": 15})
    array.dxf.column_count, array.dxf.row_count = 3, 2
    array.dxf.column_spacing, array.dxf.row_spacing = 12, 9
    msp.add_ellipse((0, 0), major_axis=(10, 4), ratio=0.3, start_param=1, end_param=5)
    msp.add_ellipse((10, 10), major_axis=(-3, 8), ratio=0.6)
    msp.add_arc((40, 40), 6, 30, 300, dxfattribs={"extrusion": (0.3, 0.4, 0.866)})
    msp.add_open_spline([(0, 0), (10, 20), (20, -10), (30, 15), (40, 0)], degree=3)
    msp.add_rational_spline([(0, 50), (10, 70), (20, 50), (30, 60)],
                            weights=[1, 4, 0.5, 1], degree=2)
    closed = ezdxf.math.closed_uniform_bspline(
        [Vec3(-40, -40), Vec3(-20, -45), Vec3(-15, -25), Vec3(-35, -20)], order=4)
    msp.add_spline().apply_construction_tool(closed)


def curve_samples(entity, step):
    """Points along what the entity draws, seen from above."""
    kind = entity.dxftype()
    if kind in ("LWPOLYLINE", "POLYLINE"):
        return [p for part in entity.virtual_entities() for p in curve_samples(part, step)]
    if kind == "LINE":
        a, b = Vec3(entity.dxf.start), Vec3(entity.dxf.end)
        count = max(1, int(a.distance(b) / step))
        return [a.lerp(b, k / count).vec2 for k in range(count + 1)]
    if kind in ("ARC", "CIRCLE"):
        ocs, centre, radius = entity.ocs(), Vec3(entity.dxf.center), entity.dxf.radius
        start, span = 0.0, 360.0
        if kind == "ARC":
            start = entity.dxf.start_angle
            span = (entity.dxf.end_angle - start) % 360 or 360
        count = max(8, int(math.radians(span) * abs(radius) / step))
        return [ocs.to_wcs(centre + Vec3.from_deg_angle(start + span * k / count, radius)).vec2
                for k in range(count + 1)]
    if kind == "ELLIPSE":
        tool = entity.construction_tool()
        t0, t1 = tool.start_param, tool.end_param
        if t1 <= t0:
            t1 += 2 * math.pi
        count = int((t1 - t0) * tool.major_axis.magnitude / step) + 8
        return [v.vec2 for v in tool.vertices([t0 + (t1 - t0) * k / count
                                               for k in range(count + 1)])]
    if kind == "SPLINE":
        # The curve is defined from the knot at its degree to the knot at
        # its control point count; unclamped knots run on beyond that.
        tool = entity.construction_tool()
        knots = tool.knots()
        t0, t1 = knots[tool.degree], knots[tool.count]
        count = 5000
        return [v.vec2 for v in tool.points([t0 + (t1 - t0) * k / count
                                             for k in range(count + 1)])]
    return []


def chains(entities, step):
    return [curve_samples(e, step) for e in entities]


def worst_gap(points, chain_list):
    sys.path.insert(0, str(pathlib.Path(__file__).parent))
    from curve_bounds import SegmentIndex
    index = SegmentIndex([], 4 * CURVE_TOLERANCE)
    for chain in chain_list:
        for a, b in zip(chain, chain[1:]):
            for key in index._cells(a, b):
                index.grid.setdefault(key, []).append((a, b))
    return max(index.distance(p) for p in points)


def check_within_tolerance(dxfprep, work, name, seed):
    source, target = work / f"{name}.dxf", work / f"{name}.out.dxf"
    doc = ezdxf.new("R2000")
    add_blocks_and_curves(doc, random.Random(seed))
    doc.saveas(source)
    subprocess.run([dxfprep, "--quiet", "--tolerance", str(CURVE_TOLERANCE),
                    str(source), str(target)], check=True)
    reference = [e for e in ezdxf.disassemble.recursive_decompose(doc.modelspace())]
    output = list(load_output(target).modelspace())
    truth = chains(reference, CURVE_TOLERANCE / 2)
    ours = chains(output, CURVE_TOLERANCE)
    away = worst_gap([p for chain in ours for p in chain], truth)
    missed = worst_gap([p for chain in truth for p in chain], ours)
    # The reference chains are flattened finely; their own error is tiny.
    if max(away, missed) > CURVE_TOLERANCE * 1.01:
        raise AssertionError(f"{name}: output strays {away}, misses {missed}")
    return away, missed


# ---- a closed periodic spline with the knots of one period -----------------

PERIODIC_POINTS = [(0, 0), (40, 0), (40, 40), (0, 40)]


def periodic_spline_text(weights):
    """A SPLINE flagged closed and periodic (and rational where weighted)
    with its control points unrepeated and 5 knots, as some writers leave
    it: ezdxf cannot build its curve from these groups."""
    groups = [(0, "SPLINE"), (8, "0"), (70, 11 if weights is None else 15),
              (71, 3), (72, 5), (73, len(PERIODIC_POINTS))]
    groups += [(40, k) for k in range(5)]
    groups += [(41, w) for w in (weights or [])]
    for x, y in PERIODIC_POINTS:
        groups += [(10, x), (20, y), (30, 0)]
    body = "".join(f"{code:>3}\n{value}\n" for code, value in groups)
    return f"  0\nSECTION\n  2\nENTITIES\n{body}  0\nENDSEC\n  0\nEOF\n"


def check_periodic_spline(dxfprep, work, name, weights):
    """The curve drawn is ezdxf's closed uniform B-spline of the control
    points; without weights it passes where the uniform cubic's basis puts
    it by hand: (P[i] + 4 P[i+1] + P[i+2]) / 6 at each knot."""
    source, target = work / f"{name}.dxf", work / f"{name}.out.dxf"
    source.write_text(periodic_spline_text(weights))
    run = subprocess.run([dxfprep, "--tolerance", str(CURVE_TOLERANCE),
                          str(source), str(target)],
                         check=True, capture_output=True, text=True)
    if "drawn as the closed periodic curve its flags say" not in run.stderr:
        raise AssertionError(f"{name}: no warning: {run.stderr}")
    output = list(load_output(target).modelspace())
    if len(output) != 1 or not output[0].is_closed:
        raise AssertionError(f"{name}: not one closed polyline: {output}")
    tool = ezdxf.math.closed_uniform_bspline(
        [Vec3(p) for p in PERIODIC_POINTS], order=4, weights=weights)
    knots = tool.knots()
    t0, t1 = knots[tool.degree], knots[tool.count]
    truth = [[v.vec2 for v in tool.points([t0 + (t1 - t0) * k / 5000
                                           for k in range(5001)])]]
    ours = chains(output, CURVE_TOLERANCE)
    away = worst_gap([p for chain in ours for p in chain], truth)
    missed = worst_gap([p for chain in truth for p in chain], ours)
    if max(away, missed) > CURVE_TOLERANCE * 1.01:
        raise AssertionError(f"{name}: output strays {away}, misses {missed}")
    if weights is None:
        n = len(PERIODIC_POINTS)
        for i in range(n):
            a, b, c = (Vec3(PERIODIC_POINTS[(i + k) % n]) for k in range(3))
            at = ((a + 4 * b + c) / 6).vec2
            gap = worst_gap([at], ours)
            if gap > CURVE_TOLERANCE * 1.01:
                raise AssertionError(f"{name}: misses {at} by {gap}")
    return away, missed


# ---- layers: what a CAD program shows -----------------------------------

LAYERS = ["0", "CUT", "MARKS", "OFF", "FROZEN", "NOPLOT", "Defpoints"]
HIDDEN = {"OFF", "FROZEN", "NOPLOT", "DEFPOINTS"}
FROZEN = {"FROZEN"}


def invisible_or_not(rng, attribs):
    if rng.random() < 0.15:
        attribs["invisible"] = 1
    return attribs


def save_with_invisible_flags(doc, path):
    """Saves the drawing with group 60 of its invisible entities, which the
    library keeps but does not write."""
    handles = {e.dxf.handle for layout in (doc.modelspace(), *doc.blocks)
               for e in layout if e.dxf.invisible}
    doc.saveas(path)
    lines = path.read_text().split("\n")
    out, handle = [], None
    for code, value in zip(lines[0::2], lines[1::2]):
        out += [code, value]
        if code.strip() == "0":
            handle = None
        elif code.strip() == "5":
            handle = value.strip()
        elif code.strip() == "100" and value == "AcDbEntity" and handle in handles:
            out += [" 60", "1"]
    path.write_text("\n".join(out) + "\n")


def add_layered_drawing(doc, rng):
    doc.layers.add("CUT")
    doc.layers.add("MARKS")
    doc.layers.add("OFF").off()
    doc.layers.add("FROZEN").freeze()
    doc.layers.add("NOPLOT").dxf.plot = 0
    if "Defpoints" not in doc.layers:
        doc.layers.add("Defpoints")
    part = doc.blocks.new("PART")
    # Parts on every kind of layer, so that each reference shows what its
    # layer hides of them.
    for part_layer in ["0", "CUT", "0", "MARKS", "FROZEN", "OFF", "NOPLOT"]:
        attribs = invisible_or_not(rng, {"layer": part_layer})
        part.add_line((coordinate(rng) / 50, coordinate(rng) / 50),
                      (coordinate(rng) / 50, coordinate(rng) / 50), dxfattribs=attribs)
        part.add_arc((coordinate(rng) / 50, coordinate(rng) / 50), rng.uniform(1, 5),
                     rng.uniform(0, 360), rng.uniform(0, 360), dxfattribs=attribs)
    msp = doc.modelspace()
    for _ in range(40):
        attribs = invisible_or_not(rng, {"layer": rng.choice(LAYERS)})
        kind = rng.choice(["line", "circle", "insert"])
        if kind == "line":
            msp.add_line((coordinate(rng), coordinate(rng)),
                         (coordinate(rng), coordinate(rng)), dxfattribs=attribs)
        elif kind == "circle":
            msp.add_circle((coordinate(rng), coordinate(rng)), rng.uniform(1, 50),
                           dxfattribs=attribs)
        else:
            attribs["rotation"] = rng.uniform(0, 360)
            msp.add_blockref("PART", (coordinate(rng), coordinate(rng)), dxfattribs=attribs)


def shown_entities(doc, chosen=None, hidden=HIDDEN, frozen=FROZEN):
    """The drawn entities as the library explodes them, on the layers that
    are shown: an entity flagged invisible is not, nor what it holds; an
    entity on layer 0 in a block takes the reference's layer; a reference on
    a frozen layer hides all it holds, one on a layer that is off or not
    plotted only what takes its layer."""
    for entity in doc.modelspace():
        layer = entity.dxf.layer
        if entity.dxf.invisible:
            continue
        parts = [(entity, layer)]
        if entity.dxftype() == "INSERT":
            if layer.upper() in frozen:
                continue
            parts = [(part, layer if part.dxf.layer == "0" else part.dxf.layer)
                     for part in entity.virtual_entities()
                     if not part.dxf.invisible]
        for part, part_layer in parts:
            if part_layer.upper() in hidden:
                continue
            if chosen is None or part_layer.upper() in chosen:
                yield part


def check_layers(dxfprep, work, name, seed, options, chosen, every_layer):
    source, target = work / f"{name}.dxf", work / f"{name}.out.dxf"
    doc = ezdxf.new("R2000")
    add_layered_drawing(doc, random.Random(seed))
    save_with_invisible_flags(doc, source)
    doc = ezdxf.readfile(source)
    subprocess.run([dxfprep, "--quiet", *options, str(source), str(target)], check=True)
    hiding = {"hidden": set(), "frozen": set()} if every_layer else {}
    expected = [p for e in shown_entities(doc, chosen, **hiding)
                for p in primitives(e)]
    got = [p for e in load_output(target).modelspace() for p in primitives(e)]
    unmatched = match_primitives(expected, got)
    if unmatched:
        raise AssertionError(f"{name}: {len(unmatched)} primitives without a match, "
                             f"such as {unmatched[0]}")
    return len(expected)


# ---- MLINE: its element lines and caps ------------------------------------

def add_mlines(doc, rng):
    msp = doc.modelspace()
    flags = [0, 2 | 16 | 256, 64 | 1024, 2 | 32 | 64 | 512 | 1024]
    for index, offsets in enumerate([[0.5, -0.5], [1, 0, -1], [1.5, 0.5, -0.5, -1.5]]):
        for flag in flags:
            copy = doc.mline_styles.new(f"STYLE{index}_{flag}")
            for offset in offsets:
                copy.elements.append(offset)
            copy.dxf.flags = flag
            # Gentle corners: a sharp one puts its miter points far out.
            closed = rng.random() < 0.3
            origin = (coordinate(rng) / 20, coordinate(rng) / 20)
            if closed:
                corners = rng.randint(3, 6)
                points = [(origin[0] + 10 * math.cos(2 * math.pi * k / corners),
                           origin[1] + 10 * math.sin(2 * math.pi * k / corners))
                          for k in range(corners)]
            else:
                points = [(origin[0] + 8 * k, origin[1] + rng.uniform(-3, 3))
                          for k in range(rng.randint(2, 5))]
            msp.add_mline(points, close=closed,
                          dxfattribs={"style_name": copy.dxf.name,
                                      "scale_factor": rng.choice([1, 2.5])})


def check_mlines(dxfprep, work, name, seed):
    source, target = work / f"{name}.dxf", work / f"{name}.out.dxf"
    doc = ezdxf.new("R2000")
    add_mlines(doc, random.Random(seed))
    doc.saveas(source)
    subprocess.run([dxfprep, "--quiet", "--tolerance", str(CURVE_TOLERANCE),
                    str(source), str(target)], check=True)
    reference = [part for mline in doc.modelspace() for part in mline.virtual_entities()]
    output = list(load_output(target).modelspace())
    truth = chains(reference, CURVE_TOLERANCE / 2)
    ours = chains(output, CURVE_TOLERANCE)
    away = worst_gap([p for chain in ours for p in chain], truth)
    missed = worst_gap([p for chain in truth for p in chain], ours)
    if max(away, missed) > CURVE_TOLERANCE * 1.01:
        raise AssertionError(f"{name}: output strays {away}, misses {missed}")
    return away, missed


# ---- linetypes and colours: resolved as the library's drawing add-on ------

LINETYPE_CHOICES = ["BYLAYER", "BYBLOCK", "CONTINUOUS", "CENTER", "DASHED",
                    "PHANTOM", "DOT"]
COLOUR_CHOICES = [256, 0, 1, 2, 3, 4, 5, 6]


def styled(rng, layers):
    return {"layer": rng.choice(layers), "linetype": rng.choice(LINETYPE_CHOICES),
            "color": rng.choice(COLOUR_CHOICES)}


def add_styled_drawing(doc, rng):
    layers = ["0"]
    for index, (linetype, colour) in enumerate(
            [("CONTINUOUS", 1), ("CENTER", 2), ("DASHED", 3), ("CONTINUOUS", 4)]):
        name = f"L{index}"
        doc.layers.add(name, color=colour, linetype=linetype)
        layers.append(name)
    inner = doc.blocks.new("INNER")
    for _ in range(12):
        inner.add_line((coordinate(rng) / 50, coordinate(rng) / 50),
                       (coordinate(rng) / 50, coordinate(rng) / 50),
                       dxfattribs=styled(rng, layers))
    outer = doc.blocks.new("OUTER")
    for _ in range(3):
        outer.add_circle((coordinate(rng) / 20, coordinate(rng) / 20), rng.uniform(1, 5),
                         dxfattribs=styled(rng, layers))
        attribs = styled(rng, layers)
        attribs["rotation"] = rng.uniform(0, 360)
        outer.add_blockref("INNER", (coordinate(rng) / 20, coordinate(rng) / 20),
                           dxfattribs=attribs)
    msp = doc.modelspace()
    # BYBLOCK in model space the add-on draws as the layout's "STANDARD"
    # linetype, continuous as ours, but of a colour of its own: left out.
    top_linetypes = [t for t in LINETYPE_CHOICES if t != "BYBLOCK"]
    for _ in range(12):
        attribs = {"layer": rng.choice(layers), "linetype": rng.choice(top_linetypes),
                   "color": rng.choice([c for c in COLOUR_CHOICES if c != 0])}
        if rng.random() < 0.5:
            msp.add_line((coordinate(rng), coordinate(rng)),
                         (coordinate(rng), coordinate(rng)), dxfattribs=attribs)
        else:
            attribs["rotation"] = rng.uniform(0, 360)
            msp.add_blockref("OUTER", (coordinate(rng), coordinate(rng)), dxfattribs=attribs)


def styled_linework(doc):
    """Each piece of linework with its linetype pattern and colour as the
    drawing add-on resolves them, through the references that draw it."""
    from ezdxf.addons.drawing.properties import RenderContext
    context = RenderContext(doc)
    context.set_current_layout(doc.modelspace())

    def walk(entities):
        for entity in entities:
            properties = context.resolve_all(entity)
            if entity.dxftype() == "INSERT":
                context.push_state(properties)
                yield from walk(entity.virtual_entities())
                context.pop_state()
            else:
                yield entity, properties
    yield from walk(doc.modelspace())


def check_linetypes(dxfprep, work, name, seed, options, keep):
    source, target = work / f"{name}.dxf", work / f"{name}.out.dxf"
    doc = ezdxf.new("R2000", setup=True)
    add_styled_drawing(doc, random.Random(seed))
    doc.saveas(source)
    doc = ezdxf.readfile(source)
    subprocess.run([dxfprep, "--quiet", *options, str(source), str(target)], check=True)
    expected, left_out = [], 0
    for entity, properties in styled_linework(doc):
        continuous = len(properties.linetype_pattern) == 0
        if keep(continuous, properties.color):
            expected += primitives(entity)
        else:
            left_out += 1
    if left_out == 0 and not keep(False, None):
        raise AssertionError(f"{name}: the drawing leaves nothing out: no check")
    got = [p for e in load_output(target).modelspace() for p in primitives(e)]
    unmatched = match_primitives(expected, got)
    if unmatched:
        raise AssertionError(f"{name}: {len(unmatched)} primitives without a match, "
                             f"such as {unmatched[0]}")
    return len(expected), left_out


# ---- SOLID, TRACE and 3DFACE: the edges the library draws ----------------

FACE_EXTRUSIONS = [(0, 0, 1), (0, 0, -1), (0.3, 0.4, 0.866)]


def add_faces(msp, rng):
    for _ in range(40):
        kind = rng.choice(["SOLID", "TRACE", "3DFACE"])
        triangle = rng.random() < 0.3
        if kind == "3DFACE":
            corners = [(coordinate(rng), coordinate(rng), rng.uniform(-5, 5))
                       for _ in range(4)]
            if triangle:
                corners[3] = corners[2]
            msp.add_3dface(corners, dxfattribs={"invisible": rng.randrange(16)})
            continue
        # A SOLID's corners lie in its plane, at one elevation.
        elevation = rng.uniform(-5, 5)
        corners = [(coordinate(rng), coordinate(rng), elevation) for _ in range(4)]
        if triangle:
            corners[3] = corners[2]
        attribs = {"extrusion": rng.choice(FACE_EXTRUSIONS)}
        if kind == "SOLID":
            msp.add_solid(corners, dxfattribs=attribs)
        else:
            msp.add_trace(corners, dxfattribs=attribs)


def face_edges(entity):
    """The edges the library's drawing add-on draws, seen from above."""
    if entity.dxftype() == "3DFACE":
        dxf = entity.dxf
        points = [dxf.vtx0, dxf.vtx1, dxf.vtx2, dxf.vtx3, dxf.vtx0]
        seen = entity.get_edges_visibility()
    else:
        points = entity.wcs_vertices(close=True)
        seen = [True] * (len(points) - 1)
    return [(Vec3(a).vec2, Vec3(b).vec2)
            for a, b, shown in zip(points, points[1:], seen)
            if shown and not Vec3(a).isclose(Vec3(b))]


def same_edge(a, b):
    return ((close(a[0], b[0]) and close(a[1], b[1])) or
            (close(a[0], b[1]) and close(a[1], b[0])))


def check_faces(dxfprep, work, name, seed):
    source, target = work / f"{name}.dxf", work / f"{name}.out.dxf"
    doc = ezdxf.new("R2000")
    add_faces(doc.modelspace(), random.Random(seed))
    doc.saveas(source)
    subprocess.run([dxfprep, "--quiet", str(source), str(target)], check=True)
    expected = [edge for entity in doc.modelspace() for edge in face_edges(entity)]
    got = [(p[1], p[2]) for entity in load_output(target).modelspace()
           for p in primitives(entity)]
    if any(p[0] != "line" for entity in load_output(target).modelspace()
           for p in primitives(entity)):
        raise AssertionError(f"{name}: an edge that is not a line")
    left = list(got)
    for edge in expected:
        match = next((i for i, other in enumerate(left) if same_edge(edge, other)), None)
        if match is None:
            raise AssertionError(f"{name}: no match for the edge {edge}")
        left.pop(match)
    if left:
        raise AssertionError(f"{name}: {len(left)} edges more, the first {left[0]}")
    return len(expected)


def main():
    dxfprep, work = sys.argv[1], pathlib.Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    failures = 0
    checks = [(f"flat_{seed}", lambda msp, seed=seed:
               add_flat_entities(msp, random.Random(seed), 60))
              for seed in range(5)]
    for name, build in checks:
        try:
            count = check_exact(dxfprep, work, name, build)
            print(f"peer_check: {name}: {count} primitives agree")
        except AssertionError as error:
            failures += 1
            print(f"peer_check: FAILED {error}")
    for seed in range(2):
        name = f"blocks_curves_{seed}"
        try:
            away, missed = check_within_tolerance(dxfprep, work, name, seed)
            print(f"peer_check: {name}: within {max(away, missed):.2e} "
                  f"of ezdxf's explode and curves")
        except AssertionError as error:
            failures += 1
            print(f"peer_check: FAILED {error}")
    layer_checks = [("layers_shown", [], None),
                    ("layers_all", ["--all-layers"], set()),
                    ("layers_chosen", ["--layers", "cut,marks"], {"CUT", "MARKS"})]
    for seed, (name, options, chosen) in enumerate(layer_checks):
        try:
            every_layer = chosen == set()
            count = check_layers(dxfprep, work, name, seed, options,
                                 None if every_layer else chosen, every_layer)
            print(f"peer_check: {name}: {count} primitives agree")
        except AssertionError as error:
            failures += 1
            print(f"peer_check: FAILED {error}")
    for seed in range(2):
        name = f"mlines_{seed}"
        try:
            away, missed = check_mlines(dxfprep, work, name, seed)
            print(f"peer_check: {name}: within {max(away, missed):.2e} of ezdxf's MLINE lines and caps")
        except AssertionError as error:
            failures += 1
            print(f"peer_check: FAILED {error}")
    chosen_colours = {"#%02x%02x%02x" % tuple(ezdxf.colors.aci2rgb(aci))
                      for aci in (1, 3)}
    linetype_checks = [
        ("linetypes_default", [], lambda continuous, colour: continuous),
        ("linetypes_all", ["--all-linetypes"], lambda continuous, colour: True),
        ("linetypes_colours", ["--colors", "1,3"],
         lambda continuous, colour: continuous and colour in chosen_colours)]
    for seed, (name, options, keep) in enumerate(linetype_checks):
        try:
            kept, left_out = check_linetypes(dxfprep, work, name, seed, options, keep)
            print(f"peer_check: {name}: {kept} primitives agree, {left_out} left out")
        except AssertionError as error:
            failures += 1
            print(f"peer_check: FAILED {error}")
    for seed in range(3):
        name = f"faces_{seed}"
        try:
            count = check_faces(dxfprep, work, name, seed)
            print(f"peer_check: {name}: {count} edges agree")
        except AssertionError as error:
            failures += 1
            print(f"peer_check: FAILED {error}")
    periodic_checks = [("periodic_spline", None),
                       ("periodic_spline_rational", [1, 3, 0.5, 2])]
    for name, weights in periodic_checks:
        try:
            away, missed = check_periodic_spline(dxfprep, work, name, weights)
            print(f"peer_check: {name}: within {max(away, missed):.2e} "
                  f"of ezdxf's closed uniform B-spline")
        except AssertionError as error:
            failures += 1
            print(f"peer_check: FAILED {error}")
    passed = (len(checks) + 2 + len(layer_checks) + 2 + len(linetype_checks)
              + 3 + len(periodic_checks) - failures)
    print(f"{passed} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
