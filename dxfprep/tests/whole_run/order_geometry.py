#!/usr/bin/env python3
"""--order changes the order, the directions and the grouping into polylines,
never the geometry: the converter's records for the ordered drawing are
those for the drawing as it stands, up to direction, the splitting of a
record where a closed contour is entered and a circle written as two half
arcs, with the same total length; and what lies inside a plate comes
before the plate's outline. Besides: every closed contour runs the way its
nesting asks for, worked out here from the records alone (its signed area,
and how many other contours hold it); and with leads asked for, each lead
meets its contour at right angles (a line) or along its tangent (an arc),
and starts or ends on the scrap side.

Writes drawings of plates (outlines drawn as scattered lines, lines and
arcs, polylines with bulges, a polyline closed by a line; round holes,
slots, windows with a hole inside; bend lines, a branching cut), runs
dxfprep with and without --order, feeds each result to the real converter
and compares the DAT files.

Usage: order_geometry.py DXFPREP DXF2DAT WORK_DIR
"""
import math
import pathlib
import random
import subprocess
import sys

TOLERANCE = 5e-5  # the join distance and the records' fifth decimal


# ---- the drawings --------------------------------------------------------

def groups(*pairs):
    return "".join(f"{code:>3}\n{value}\n" for code, value in pairs)


def line(rng, a, b):
    if rng.random() < 0.5:
        a, b = b, a
    return groups((0, "LINE"), (8, "0"), (10, a[0]), (20, a[1]), (11, b[0]), (21, b[1]))


def arc(centre, radius, start, end):
    return groups((0, "ARC"), (8, "0"), (10, centre[0]), (20, centre[1]), (40, radius),
                  (50, start), (51, end))


def circle(centre, radius):
    return groups((0, "CIRCLE"), (8, "0"), (10, centre[0]), (20, centre[1]), (40, radius))


def lwpolyline(points, closed):
    """points: (x, y, bulge)"""
    text = groups((0, "LWPOLYLINE"), (8, "0"), (90, len(points)), (70, 1 if closed else 0))
    for x, y, bulge in points:
        text += groups((10, x), (20, y))
        if bulge:
            text += groups((42, bulge))
    return text


def outline(rng, style, x, y, w, h):
    r = 3.0
    if style == 0:  # four scattered lines, one joint a little apart
        gap = 0.5e-5
        return [line(rng, (x, y), (x + w, y)), line(rng, (x + w, y + gap), (x + w, y + h)),
                line(rng, (x + w, y + h), (x, y + h)), line(rng, (x, y + h), (x, y))]
    if style == 1:  # lines drawn either way and arcs always counter-clockwise
        return [line(rng, (x + r, y), (x + w - r, y)), line(rng, (x + w, y + r), (x + w, y + h - r)),
                line(rng, (x + w - r, y + h), (x + r, y + h)), line(rng, (x, y + h - r), (x, y + r)),
                arc((x + w - r, y + r), r, 270, 0), arc((x + w - r, y + h - r), r, 0, 90),
                arc((x + r, y + h - r), r, 90, 180), arc((x + r, y + r), r, 180, 270)]
    if style == 2:  # one closed polyline with rounded corners
        b = math.tan(math.radians(90) / 4)
        return [lwpolyline([(x + r, y, 0), (x + w - r, y, b), (x + w, y + r, 0),
                            (x + w, y + h - r, b), (x + w - r, y + h, 0), (x + r, y + h, b),
                            (x, y + h - r, 0), (x, y + r, b)], True)]
    # three sides as an open polyline drawn clockwise, the fourth a line
    return [lwpolyline([(x, y, 0), (x, y + h, 0), (x + w, y + h, 0), (x + w, y, 0)], False),
            line(rng, (x + w, y), (x, y))]


def plate(rng, style, x, y):
    w, h = 60.0, 40.0
    shapes = outline(rng, style, x, y, w, h)
    shapes += [circle((x + 8, y + 32), rng.uniform(1, 3)), circle((x + 52, y + 32), 2.5)]
    sx, sy = x + 20, y + 8  # a slot of two lines and two half circles
    shapes += [line(rng, (sx, sy - 2), (sx + 12, sy - 2)), line(rng, (sx + 12, sy + 2), (sx, sy + 2)),
               arc((sx + 12, sy), 2, 270, 90), arc((sx, sy), 2, 90, 270)]
    # a window, and a small part in it
    shapes.append(lwpolyline([(x + 40, y + 5, 0), (x + 55, y + 5, 0.4),
                              (x + 55, y + 20, 0), (x + 40, y + 20, 0)], True))
    shapes.append(circle((x + 47.5, y + 12.5), 2))
    # a bend line of two pieces, an arc drawn against its run
    shapes += [line(rng, (x + 5, y + 24), (x + 30, y + 24)), arc((x + 35, y + 24), 5, 0, 180)]
    # a cut that branches: three pieces meet at one point
    shapes += [line(rng, (x + 10, y + 14), (x + 14, y + 18)), line(rng, (x + 14, y + 18), (x + 18, y + 14)),
               line(rng, (x + 14, y + 18), (x + 14, y + 22))]
    return shapes


def write_drawing(path, seed):
    rng = random.Random(seed)
    plates, shapes = [], []
    for k in range(12):
        x, y = 70.0 * (k % 4) + rng.uniform(0, 3), 50.0 * (k // 4) + rng.uniform(0, 3)
        plates.append((x, y, x + 60, y + 40))
        shapes += plate(rng, k % 4, x, y)
    # loose parts below the plates
    shapes += [circle((rng.uniform(-50, 300), rng.uniform(-60, -10)), rng.uniform(0.5, 4))
               for _ in range(10)]
    rng.shuffle(shapes)
    path.write_text(groups((0, "SECTION"), (2, "ENTITIES")) + "".join(shapes) +
                    groups((0, "ENDSEC"), (0, "EOF")))
    return plates


# ---- the records ---------------------------------------------------------

def records(path):
    result = []
    for text in pathlib.Path(path).read_text().splitlines():
        kind, _, fields = text.partition("=")
        values = fields.split(",")
        if kind.startswith("L"):
            result.append(("L", tuple(map(float, values[:4]))))
        elif kind.startswith("A"):
            cx, cy, x1, y1, x2, y2 = map(float, values[:6])
            if values[6] == "S":  # the same arc, counter-clockwise
                x1, y1, x2, y2 = x2, y2, x1, y1
            result.append(("A", (cx, cy, x1, y1, x2, y2)))
        elif kind.startswith("C"):
            result.append(("C", tuple(map(float, values[:3]))))
        else:
            raise AssertionError(f"{path}: not a record: {text!r}")
    return result


def sweep(r):
    cx, cy, x1, y1, x2, y2 = r
    return (math.atan2(y2 - cy, x2 - cx) - math.atan2(y1 - cy, x1 - cx)) % (2 * math.pi)


def record_length(kind, r):
    if kind == "L":
        return math.dist(r[:2], r[2:])
    if kind == "C":
        return 2 * math.pi * r[2]
    return math.dist(r[:2], r[2:4]) * sweep(r)


def on_line(p, r):
    a, b = r[:2], r[2:]
    ab = (b[0] - a[0], b[1] - a[1])
    squared = ab[0] ** 2 + ab[1] ** 2
    t = 0 if squared == 0 else ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / squared
    t = min(1, max(0, t))
    return math.dist(p, (a[0] + t * ab[0], a[1] + t * ab[1])) <= TOLERANCE


def on_arc(p, r):
    cx, cy, x1, y1 = r[:4]
    radius = math.dist((cx, cy), (x1, y1))
    if abs(math.dist((cx, cy), p) - radius) > TOLERANCE:
        return False
    if math.dist(p, r[2:4]) <= TOLERANCE or math.dist(p, r[4:]) <= TOLERANCE:
        return True
    into = (math.atan2(p[1] - cy, p[0] - cx) - math.atan2(y1 - cy, x1 - cx)) % (2 * math.pi)
    return into <= sweep(r)


def arc_middle(r):
    cx, cy, x1, y1 = r[:4]
    angle = math.atan2(y1 - cy, x1 - cx) + sweep(r) / 2
    radius = math.dist((cx, cy), (x1, y1))
    return (cx + radius * math.cos(angle), cy + radius * math.sin(angle))


def lies_on(piece, whole):
    """Whether record `piece` is a part of record `whole`."""
    kind, r = piece
    if kind == "A" and whole[0] == "C":  # half of a circle turned
        cx, cy, radius = whole[1]
        return math.dist(r[:2], (cx, cy)) <= 10 * TOLERANCE and \
            abs(math.dist(r[:2], r[2:4]) - radius) <= 10 * TOLERANCE
    if kind != whole[0]:
        return False
    if kind == "C":
        return all(abs(a - b) <= TOLERANCE for a, b in zip(r, whole[1]))
    if kind == "L":
        return on_line(r[:2], whole[1]) and on_line(r[2:], whole[1])
    if math.dist(r[:2], whole[1][:2]) > 10 * TOLERANCE:
        return False
    return all(on_arc(p, whole[1]) for p in (r[2:4], r[4:], arc_middle(r)))


def same_record(a, b):
    if a[0] != b[0]:
        return False
    if a[0] == "L":  # either way round
        return (math.dist(a[1][:2], b[1][:2]) <= TOLERANCE and math.dist(a[1][2:], b[1][2:]) <= TOLERANCE) or \
               (math.dist(a[1][:2], b[1][2:]) <= TOLERANCE and math.dist(a[1][2:], b[1][:2]) <= TOLERANCE)
    return all(abs(p - q) <= 10 * TOLERANCE for p, q in zip(a[1], b[1]))


def compare(plain, ordered, label, may_split):
    def weight(records):  # a circle written as two half arcs weighs as much
        return sum(2 if kind == "C" else 1 for kind, _ in records)
    if not may_split and weight(plain) != weight(ordered):
        raise AssertionError(f"{label}: {len(ordered)} records, expected {len(plain)}")
    # Records written whole first, then the parts of split ones.
    unused = list(range(len(plain)))
    pieces = []
    for record in ordered:
        whole = next((i for i in unused if same_record(record, plain[i])), None)
        if whole is None:
            pieces.append(record)
        else:
            unused.remove(whole)
    left = {i: record_length(*plain[i]) for i in unused}
    for piece in pieces:
        size = record_length(*piece)
        home = next((i for i in unused
                     if left[i] >= size - TOLERANCE and lies_on(piece, plain[i])), None)
        if home is None:
            raise AssertionError(f"{label}: record {piece} is no part of the drawing")
        left[home] -= size
    rest = [(plain[i], l) for i, l in left.items() if abs(l) > 4 * TOLERANCE]
    if rest:
        raise AssertionError(f"{label}: not all of {rest[0][0]} is drawn ({rest[0][1]} left)")
    total_plain = sum(record_length(*r) for r in plain)
    total_ordered = sum(record_length(*r) for r in ordered)
    if abs(total_plain - total_ordered) > len(plain) * TOLERANCE:
        raise AssertionError(f"{label}: total length {total_ordered}, expected {total_plain}")


def points_of(record):
    kind, r = record
    if kind == "C":
        return [(r[0] + r[2], r[1]), (r[0] - r[2], r[1])]
    return [r[:2], r[2:4]] if kind == "L" else [r[2:4], r[4:]]


def check_inside_first(ordered, plates, label):
    for x0, y0, x1, y1 in plates:
        def on_border(p):
            return (min(abs(p[0] - x0), abs(p[0] - x1)) <= TOLERANCE and y0 - TOLERANCE <= p[1] <= y1 + TOLERANCE) or \
                   (min(abs(p[1] - y0), abs(p[1] - y1)) <= TOLERANCE and x0 - TOLERANCE <= p[0] <= x1 + TOLERANCE)

        def inside(p):
            return x0 < p[0] < x1 and y0 < p[1] < y1 and not on_border(p)
        border = [k for k, r in enumerate(ordered) if all(on_border(p) for p in points_of(r))]
        within = [k for k, r in enumerate(ordered) if all(inside(p) for p in points_of(r))]
        if not border or not within:
            raise AssertionError(f"{label}: plate at {x0}, {y0} not found")
        if max(within) > min(border):
            raise AssertionError(f"{label}: record {max(within) + 1} inside the plate at "
                                 f"{x0:.3f}, {y0:.3f} comes after its outline "
                                 f"(record {min(border) + 1})")


# ---- directions and leads ---------------------------------------------------

def raw_records(path):
    """The records as written: an A record runs from its first point to its
    second, counter-clockwise when it ends in N."""
    result = []
    for text in pathlib.Path(path).read_text().splitlines():
        kind, _, fields = text.partition("=")
        values = fields.split(",")
        if kind.startswith("A"):
            result.append(("A", tuple(map(float, values[:6])), values[6] == "N"))
        else:
            result.append((kind[0], tuple(map(float, values[:4 if kind[0] == "L" else 3])), True))
    return result


def ends(record):
    kind, r, _ = record
    if kind == "L":
        return r[:2], r[2:]
    if kind == "A":
        return r[2:4], r[4:]
    return (r[0] + r[2], r[1]), (r[0] + r[2], r[1])


def turn_of(record):
    """An arc's signed angle, counter-clockwise positive."""
    _, r, ccw = record
    cx, cy, x1, y1, x2, y2 = r
    angle = (math.atan2(y2 - cy, x2 - cx) - math.atan2(y1 - cy, x1 - cx)) % (2 * math.pi)
    if angle == 0:
        angle = 2 * math.pi
    return angle if ccw else angle - 2 * math.pi


def tangent(record, at_end):
    kind, r, ccw = record
    if kind == "L":
        d = (r[2] - r[0], r[3] - r[1])
    else:
        p = r[4:] if at_end else r[2:4]
        radial = (p[0] - r[0], p[1] - r[1])
        d = (-radial[1], radial[0]) if ccw else (radial[1], -radial[0])
    size = math.hypot(*d)
    return (d[0] / size, d[1] / size)


def polygon(loop, steps=64):
    """The loop as points, each arc in small steps."""
    points = []
    for record in loop:
        kind, r, _ = record
        if kind == "C":
            points += [(r[0] + r[2] * math.cos(2 * math.pi * k / steps),
                        r[1] + r[2] * math.sin(2 * math.pi * k / steps)) for k in range(steps)]
        elif kind == "L":
            points.append(r[:2])
        else:
            cx, cy, x1, y1 = r[:4]
            radius, start, turn = math.dist((cx, cy), (x1, y1)), math.atan2(y1 - cy, x1 - cx), turn_of(record)
            points += [(cx + radius * math.cos(start + turn * k / steps),
                        cy + radius * math.sin(start + turn * k / steps)) for k in range(steps)]
    return points


def signed_area(points):
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(points, points[1:] + points[:1])) / 2


def inside(p, points):
    result = False
    for a, b in zip(points, points[1:] + points[:1]):
        if (a[1] > p[1]) != (b[1] > p[1]):
            if p[0] < a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]):
                result = not result
    return result


def near(p, q):
    return math.dist(p, q) <= TOLERANCE


def split_chains(raw):
    """Runs of records each starting where the one before ends."""
    chains = []
    for record in raw:
        if chains and record[0] != "C" and chains[-1][-1][0] != "C" and \
                near(ends(chains[-1][-1])[1], ends(record)[0]):
            chains[-1].append(record)
        else:
            chains.append([record])
    return chains


def closes(records):
    return bool(records) and (records[0][0] == "C" or
                              near(ends(records[0])[0], ends(records[-1])[1]))


def loops_of(raw, with_leads):
    """The closed contours, each with its lead-in and lead-out or None."""
    found = []
    for chain in split_chains(raw):
        tries = [(0, len(chain))]
        if with_leads:
            tries = [(1, len(chain) - 1), (1, len(chain)), (0, len(chain) - 1)] + tries
        for first, last in tries:
            if first < last and closes(chain[first:last]):
                found.append((chain[first:last], chain[0] if first else None,
                              chain[-1] if last < len(chain) else None))
                break
    return found


def check_directions_and_leads(raw, label, clockwise, with_leads):
    loops = loops_of(raw, with_leads)
    shapes = [polygon(loop) for loop, _, _ in loops]
    leads = 0
    for k, (loop, lead_in, lead_out) in enumerate(loops):
        probe = shapes[k][0]
        depth = sum(1 for j, other in enumerate(shapes)
                    if j != k and abs(signed_area(other)) > abs(signed_area(shapes[k])) and
                    inside(probe, other))
        ccw = signed_area(shapes[k]) > 0
        if ccw != ((depth % 2 == 0) != clockwise):
            raise AssertionError(f"{label}: the contour from {ends(loop[0])[0]} at depth {depth} "
                                 f"runs {'counter-clockwise' if ccw else 'clockwise'}")
        hole = depth % 2 == 1
        for lead, at_end in ((lead_in, False), (lead_out, True)):
            if lead is None:
                continue
            leads += 1
            joint = loop[-1] if at_end else loop[0]
            along = tangent(joint, at_end)
            if lead[0] == "L":
                d = tangent(lead, at_end)
                if abs(d[0] * along[0] + d[1] * along[1]) > 1e-3:
                    raise AssertionError(f"{label}: lead {lead} is not at right angles to {joint}")
            else:
                d = tangent(lead, not at_end)
                if d[0] * along[0] + d[1] * along[1] < 1 - 1e-4:
                    raise AssertionError(f"{label}: lead {lead} does not meet {joint} along its tangent")
            free = ends(lead)[1 if at_end else 0]
            if inside(free, shapes[k]) != hole:
                raise AssertionError(f"{label}: lead {lead} starts or ends off the scrap side")
    return loops, leads


def point_at(record, t):
    kind, r, _ = record
    if kind == "L":
        return (r[0] + t * (r[2] - r[0]), r[1] + t * (r[3] - r[1]))
    cx, cy, x1, y1 = r[:4]
    radius, start = math.dist((cx, cy), (x1, y1)), math.atan2(y1 - cy, x1 - cx)
    angle = start + t * turn_of(record)
    return (cx + radius * math.cos(angle), cy + radius * math.sin(angle))


def meets(points, record):
    """Whether a path through the points meets the record: comes within a
    millionth of it, or passes from one side of its line or circle to the
    other at a point of it."""
    kind, r, _ = record
    if kind == "C":
        r = (r[0], r[1], r[0] + r[2], r[1], r[0] + r[2], r[1])
        record = ("A", r, True)
    if kind == "L":
        a, b = r[:2], r[2:]
        def side(p):
            return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])

        def holds(p):
            return on_line_within(p, a, b)
    else:
        centre, radius = r[:2], math.dist(r[:2], r[2:4])

        def side(p):
            return math.dist(p, centre) - radius

        def holds(p):
            into = (math.atan2(p[1] - centre[1], p[0] - centre[0]) -
                    math.atan2(r[3] - centre[1], r[2] - centre[0]))
            turn = turn_of(record)
            into = into % (2 * math.pi) if turn > 0 else -((-into) % (2 * math.pi))
            return abs(into) <= abs(turn) + 1e-9
    for p, q in zip(points, points[1:]):
        sp, sq = side(p), side(q)
        if (sp > 0) != (sq > 0) or abs(sp) < 1e-9:
            t = sp / (sp - sq) if sp != sq else 0
            crossing = (p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]))
            if holds(crossing):
                return True
    return False


def on_line_within(p, a, b):
    ab = (b[0] - a[0], b[1] - a[1])
    squared = ab[0] ** 2 + ab[1] ** 2
    t = 0 if squared == 0 else ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / squared
    return -1e-9 <= t <= 1 + 1e-9


def check_leads_clear(raw, loops, label):
    pairs = {}
    for _, lead_in, lead_out in loops:
        for lead in (lead_in, lead_out):
            if lead:
                pairs[id(lead)] = (lead, id(lead_out if lead is lead_in else lead_in))
    def box(points):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        return min(xs) - TOLERANCE, min(ys) - TOLERANCE, max(xs) + TOLERANCE, max(ys) + TOLERANCE

    def overlap(a, b):
        return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]
    boxes = [box([point_at(r, k / 16) for k in range(17)] if r[0] != "C" else
                 [(r[1][0] - r[1][2], r[1][1] - r[1][2]), (r[1][0] + r[1][2], r[1][1] + r[1][2])])
             for r in raw]
    ins = {id(lead_in) for _, lead_in, _ in loops if lead_in}
    for lead, partner in pairs.values():
        joint_at_end = id(lead) in ins
        ts = [k / 400 for k in range(401)]
        ts = [t for t in ts if (t < 0.99 if joint_at_end else t > 0.01)]
        points = [point_at(lead, t) for t in ts]
        around = box(points)
        for other, other_box in zip(raw, boxes):
            if other is lead or id(other) == partner or not overlap(around, other_box):
                continue
            if meets(points, other):
                raise AssertionError(f"{label}: lead {lead} meets {other}")


def without_leads(raw, loops):
    """The records with the leads taken out, as records() reads them."""
    drop = {id(lead) for _, lead_in, lead_out in loops for lead in (lead_in, lead_out) if lead}
    result = []
    for record in raw:
        if id(record) in drop:
            continue
        kind, r, ccw = record
        if kind == "A" and not ccw:
            r = r[:2] + r[4:] + r[2:4]
        result.append((kind, r))
    return result


# ---- the runs --------------------------------------------------------------

def convert(dxfprep, dxf2dat, work, source, name, options, raw=False):
    subprocess.run([dxfprep, "--quiet", *options, str(source), str(work / f"{name}.dxf")],
                   check=True)
    subprocess.run([dxf2dat], input=f"{name}\n{name}\n", text=True, cwd=work,
                   stdout=subprocess.DEVNULL, check=True)
    return (raw_records if raw else records)(work / f"{name}.dat")


RUNS = (  # options, name, whether a contour may be entered anywhere
    (["--order"], "order", False),
    (["--order=any-start"], "any_start", True),
    (["--order", "--direction", "cw"], "clockwise", False),
    (["--order", "--lead-in", "2", "--lead-out-arc", "1"], "leads", False),
    (["--order=any-start", "--direction", "cw", "--lead-in-arc", "1.5", "--lead-out", "1"],
     "any_start_leads", True),
)


def main():
    dxfprep, dxf2dat, work = (pathlib.Path(a).resolve() for a in sys.argv[1:4])
    work.mkdir(parents=True, exist_ok=True)
    failures = 0
    for seed in range(3):
        source = work / f"plates_{seed}.dxf"
        plates = write_drawing(source, seed)
        plain = convert(dxfprep, dxf2dat, work, source, f"plain_{seed}", [])
        for options, name, may_split in RUNS:
            label = f"plates_{seed} {' '.join(options)}"
            try:
                raw = convert(dxfprep, dxf2dat, work, source, f"{name}_{seed}", options, raw=True)
                with_leads = any(o.startswith("--lead") for o in options)
                loops, leads = check_directions_and_leads(raw, label, "cw" in options, with_leads)
                check_leads_clear(raw, loops, label)
                ordered = without_leads(raw, loops)
                compare(plain, ordered, label, may_split)
                check_inside_first(ordered, plates, label)
                print(f"order_geometry: {label}: {len(ordered)} records, the same geometry; "
                      f"{len(loops)} closed contours each the right way round, {leads} leads")
            except AssertionError as error:
                failures += 1
                print(f"order_geometry: FAILED {error}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
