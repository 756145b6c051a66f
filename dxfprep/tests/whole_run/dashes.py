#!/usr/bin/python3
"""--dashes against a plain model of dash patterns.

For arcs, circles and polylines with bulges, each in a drawing of its own
with a dashed linetype (a dot among its elements), $LTSCALE and its own
linetype scale, the dashes dxfprep writes must be those the model lays out
along the shape's length: the pattern from the start (a circle's from angle
0), dashes drawn, gaps passed over, dots left out, the last dash cut short.
Every piece must lie on the shape. The model walks the pattern element by
element and measures positions by arc length; it shares nothing with the
program but the rules.

Usage: dashes.py DXFPREP WORK_DIR
"""
import math
import pathlib
import random
import subprocess
import sys

PATTERN = [0.7, -0.3, 0, -0.2, 0.4, -0.25]
LTSCALE = 1.5
CLOSE = 1e-7


def groups(*pairs):
    return "".join(f"{pairs[i]:3d}\n{pairs[i + 1]}\n" for i in range(0, len(pairs), 2))


def drawing(entity):
    ltype = [0, "LTYPE", 2, "DASHDOTS", 70, 0, 72, 65, 73, len(PATTERN), 40,
             sum(abs(e) for e in PATTERN)]
    for element in PATTERN:
        ltype += [49, element]
    return (groups(0, "SECTION", 2, "HEADER", 9, "$LTSCALE", 40, LTSCALE, 0, "ENDSEC",
                   0, "SECTION", 2, "TABLES", 0, "TABLE", 2, "LTYPE", 70, 1)
            + groups(*ltype) + groups(0, "ENDTAB", 0, "ENDSEC", 0, "SECTION", 2, "ENTITIES")
            + entity + groups(0, "ENDSEC", 0, "EOF"))


def model_dashes(length, scale):
    """[from, to] of each dash along a shape of that length."""
    pattern = [e * scale for e in PATTERN]
    dashes, at = [], 0.0
    while at < length:
        for element in pattern:
            if at >= length:
                break
            if element > 0:
                dashes.append((at, min(at + element, length)))
            at += abs(element)
    return dashes


def bulge_arc(a, b, bulge):
    """Centre, radius, start angle and turn (radians) of a bulged segment."""
    turn = 4 * math.atan(bulge)
    chord = math.dist(a, b)
    radius = chord / (2 * math.sin(abs(turn) / 2))
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    offset = 0.5 / math.tan(turn / 2)
    centre = (mx - offset * (b[1] - a[1]), my + offset * (b[0] - a[0]))
    return centre, radius, math.atan2(a[1] - centre[1], a[0] - centre[0]), turn


def segment_length(a, b, bulge):
    if bulge == 0:
        return math.dist(a, b)
    _, radius, _, turn = bulge_arc(a, b, bulge)
    return radius * abs(turn)


class Polyline:
    def __init__(self, vertices, closed):
        self.vertices, self.closed = vertices, closed
        count = len(vertices)
        self.segments = [(vertices[i][:2], vertices[(i + 1) % count][:2], vertices[i][2])
                         for i in range(count if closed else count - 1)]
        self.length = sum(segment_length(*s) for s in self.segments)

    def positions(self, point):
        """The arc lengths at which the point lies on the polyline (more
        than one where it crosses itself)."""
        found, at = [], 0.0
        for a, b, bulge in self.segments:
            span = segment_length(a, b, bulge)
            if bulge == 0:
                dx, dy = b[0] - a[0], b[1] - a[1]
                t = ((point[0] - a[0]) * dx + (point[1] - a[1]) * dy) / (dx * dx + dy * dy)
                near = (a[0] + t * dx, a[1] + t * dy)
            else:
                centre, radius, start, turn = bulge_arc(a, b, bulge)
                angle = math.atan2(point[1] - centre[1], point[0] - centre[0]) - start
                angle = math.remainder(angle, 2 * math.pi)
                if turn < 0:
                    angle = -angle
                if angle < -CLOSE:
                    angle += 2 * math.pi
                t = angle / abs(turn)
                near = (centre[0] + radius * math.cos(start + t * turn),
                        centre[1] + radius * math.sin(start + t * turn))
            if -CLOSE <= t <= 1 + CLOSE and math.dist(near, point) < CLOSE:
                found.append(at + t * span)
            at += span
        if not found:
            raise AssertionError(f"{point} lies off the polyline")
        return found


def read_output(path):
    lines = path.read_text().split("\n")
    pairs = [(int(c), v.strip()) for c, v in zip(lines[0::2], lines[1::2])]
    entities, current = [], None
    for code, value in pairs:
        if code == 0:
            current = {"kind": value, "vertices": []}
            if value in ("LINE", "ARC", "CIRCLE", "POLYLINE"):
                entities.append(current)
            elif value == "VERTEX":
                entities[-1]["vertices"].append(current)
        elif current is not None and code in (10, 20, 40, 42, 50, 51, 11, 21):
            current[code] = float(value)
    return entities


def pieces_of_arc(entities, centre, radius, start):
    pieces = []
    for entity in entities:
        if entity["kind"] == "CIRCLE":
            pieces.append((0.0, 2 * math.pi * radius))
            continue
        assert entity["kind"] == "ARC", entity["kind"]
        assert math.dist((entity[10], entity[20]), centre) < CLOSE
        assert abs(entity[40] - radius) < CLOSE
        begin = (entity[50] - start) % 360
        sweep = (entity[51] - entity[50]) % 360 or 360
        if begin > 360 - 1e-9:
            begin = 0.0
        pieces.append((radius * math.radians(begin), radius * math.radians(begin + sweep)))
    return pieces


def pieces_of_polyline(entities, shape):
    pieces = []
    for entity in entities:
        assert entity["kind"] == "POLYLINE", entity["kind"]
        points = [(v[10], v[20], v.get(42, 0.0)) for v in entity["vertices"]]
        length = Polyline(points, False).length
        # Where the polyline crosses itself, the start and end that are the
        # piece's length apart (a closed polyline's end may be its start).
        spans = [(begin, end) for begin in shape.positions(points[0][:2])
                 for end in shape.positions(points[-1][:2])
                 if abs(end - begin - length) <= 1e-6]
        if not spans:
            raise AssertionError(f"a piece of {length} is not where it lies")
        pieces.append(spans[0])
    return pieces


def random_shape(rng):
    kind = rng.choice(["arc", "circle", "polyline"])
    scale = rng.choice([1, 0.5, 2.5])
    group48 = [48, scale] if scale != 1 else []
    if kind in ("arc", "circle"):
        centre, radius = (rng.uniform(-50, 50), rng.uniform(-50, 50)), rng.uniform(0.5, 8)
        if kind == "circle":
            entity = groups(0, "CIRCLE", 6, "DASHDOTS", *group48, 10, centre[0], 20,
                            centre[1], 40, radius)
            return entity, 2 * math.pi * radius, scale, (kind, centre, radius, 0.0)
        start, end = rng.uniform(0, 360), rng.uniform(0, 360)
        entity = groups(0, "ARC", 6, "DASHDOTS", *group48, 10, centre[0], 20, centre[1],
                        40, radius, 50, start, 51, end)
        sweep = (end - start) % 360 or 360
        return entity, radius * math.radians(sweep), scale, (kind, centre, radius, start)
    closed = rng.random() < 0.4
    vertices = [(rng.uniform(-20, 20), rng.uniform(-20, 20),
                 rng.choice([0, 0, 0.4, -0.7, 1.0])) for _ in range(rng.randint(2, 6))]
    if not closed:
        vertices[-1] = vertices[-1][:2] + (0,)
    fields = [0, "LWPOLYLINE", 6, "DASHDOTS", *group48, 90, len(vertices), 70, int(closed)]
    for x, y, bulge in vertices:
        fields += [10, x, 20, y] + ([42, bulge] if bulge else [])
    shape = Polyline(vertices, closed)
    return groups(*fields), shape.length, scale, ("polyline", shape)


def check(dxfprep, work, index, rng):
    entity, length, scale, shape = random_shape(rng)
    source, target = work / f"dashes_{index}.dxf", work / f"dashes_{index}.out.dxf"
    source.write_text(drawing(entity))
    # A closed polyline of two vertices runs along its stretch and back:
    # its dashes, laid out as the model lays them, may cut a stretch twice,
    # which is not for this check to take out.
    subprocess.run([dxfprep, "--quiet", "--dashes", "--keep-doubles", str(source),
                    str(target)], check=True)
    output = read_output(target)
    if shape[0] == "polyline":
        got = pieces_of_polyline(output, shape[1])
    else:
        got = pieces_of_arc(output, *shape[1:])
    expected = model_dashes(length, scale * LTSCALE)
    got.sort()
    if len(got) != len(expected) or any(
            abs(a - c) > 1e-6 or abs(b - d) > 1e-6 for (a, b), (c, d) in zip(got, expected)):
        raise AssertionError(f"{source.name} ({shape[0]}): dashes {got[:4]}..., "
                             f"expected {expected[:4]}... ({len(got)} for {len(expected)})")
    return len(expected)


def main():
    dxfprep, work = sys.argv[1], pathlib.Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    rng = random.Random(26)
    failures, dashes = 0, 0
    for index in range(60):
        try:
            dashes += check(dxfprep, work, index, rng)
        except (AssertionError, subprocess.CalledProcessError) as error:
            failures += 1
            print(f"dashes: FAILED {error}")
    print(f"dashes: 60 shapes, {dashes} dashes as the model lays them out, "
          f"{failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
