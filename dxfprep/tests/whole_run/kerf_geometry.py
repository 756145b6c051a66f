#!/usr/bin/env python3
"""--kerf writes the path of the tool's centre: measured here on its own,
without the offset code, on the prepared drawing (exact numbers) and on the
DAT file the real converter makes of it (five decimals).

Every point of the written linework, sampled densely along each line and
arc, lies half the kerf from the drawn contours (within 1e-6 in the
prepared drawing, 2e-5 in the DAT file), on their scrap side: inside an
even number of the drawn closed contours (outside an outline, inside a
hole, outside an island in it). No written path crosses itself or another.
Where no contour is narrower than the kerf each drawn closed contour gets
one path and nothing is named in a warning.

The drawings: sheets of plates made at random (outlines with concave
corners and arcs, drawn either way round, as a polyline or as separate
lines and arcs; round holes, holes with corners, windows with an island),
and plates with slots, holes and necks about as wide as the kerf, where
the path is left out or split.

Usage: kerf_geometry.py DXFPREP DXF2DAT WORK_DIR
"""
import math
import pathlib
import random
import subprocess
import sys

EXACT = 1e-6   # the prepared drawing's numbers are the offset's own
ROUNDED = 2e-5  # the DAT file's fifth decimal, on centres and ends
STEP = 0.05    # the sampling, in drawing units


# ---- the linework: ("L", a, b) and ("A", centre, radius, start, sweep) ---

def arc_of_bulge(a, b, bulge):
    sweep = 4 * math.atan(bulge)
    chord = math.dist(a, b)
    radius = chord / (2 * abs(math.sin(sweep / 2)))
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    # The centre lies to the left of the chord for a counter-clockwise arc
    # of less than a half turn.
    h = math.sqrt(max(0.0, radius * radius - chord * chord / 4))
    if abs(sweep) > math.pi:
        h = -h
    left = (-(b[1] - a[1]) / chord, (b[0] - a[0]) / chord)
    sign = 1 if sweep > 0 else -1
    centre = (mid[0] + sign * h * left[0], mid[1] + sign * h * left[1])
    start = math.atan2(a[1] - centre[1], a[0] - centre[0])
    return ("A", centre, radius, start, sweep)


def pieces_of(vertices, closed=True):
    """vertices: (x, y, bulge)"""
    result = []
    n = len(vertices)
    for i in range(n if closed else n - 1):
        x, y, bulge = vertices[i]
        a = (x, y)
        b = vertices[(i + 1) % n][:2]
        if a == tuple(b):
            continue
        result.append(arc_of_bulge(a, b, bulge) if bulge else ("L", a, tuple(b)))
    return result


def point_at(piece, t):
    if piece[0] == "L":
        a, b = piece[1], piece[2]
        return (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
    _, c, r, start, sweep = piece
    angle = start + t * sweep
    return (c[0] + r * math.cos(angle), c[1] + r * math.sin(angle))


def piece_length(piece):
    if piece[0] == "L":
        return math.dist(piece[1], piece[2])
    return abs(piece[4]) * piece[2]


def samples(piece):
    n = max(8, int(piece_length(piece) / STEP))
    return [point_at(piece, k / n) for k in range(n + 1)]


def within_sweep(piece, p, slack=0.0):
    _, c, r, start, sweep = piece
    turned = math.atan2(p[1] - c[1], p[0] - c[0]) - start
    if sweep > 0:
        turned %= 2 * math.pi
        return turned <= sweep + slack or turned >= 2 * math.pi - slack
    turned = -((-turned) % (2 * math.pi))
    return turned >= sweep - slack or turned <= -2 * math.pi + slack


def distance(p, piece):
    if piece[0] == "L":
        a, b = piece[1], piece[2]
        dx, dy = b[0] - a[0], b[1] - a[1]
        t = ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / (dx * dx + dy * dy)
        t = min(1.0, max(0.0, t))
        return math.dist(p, (a[0] + t * dx, a[1] + t * dy))
    _, c, r, _, _ = piece
    if p != c and within_sweep(piece, p):
        return abs(math.dist(p, c) - r)
    return min(math.dist(p, point_at(piece, 0)), math.dist(p, point_at(piece, 1)))


def ray_crossings(p, piece):
    """How often the ray from p towards +x crosses the piece."""
    count = 0
    if piece[0] == "L":
        a, b = piece[1], piece[2]
        if (a[1] > p[1]) != (b[1] > p[1]):
            x = a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
            count += x > p[0]
        return count
    _, c, r, start, sweep = piece
    dy = p[1] - c[1]
    if abs(dy) >= r:
        return 0
    dx = math.sqrt(r * r - dy * dy)
    for x in (c[0] - dx, c[0] + dx):
        if x > p[0] and within_sweep(piece, (x, p[1])):
            count += 1
    return count


def inside(p, contour):
    return sum(ray_crossings(p, piece) for piece in contour) % 2 == 1


def box_of(pieces, grow=0.0):
    points = [pt for piece in pieces for pt in samples(piece)[:: 4] + [point_at(piece, 1)]]
    xs = [q[0] for q in points]
    ys = [q[1] for q in points]
    return (min(xs) - grow, min(ys) - grow, max(xs) + grow, max(ys) + grow)


def boxes_meet(a, b):
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


# ---- where two pieces meet, worked on their own ---------------------------

def meeting_points(s, t):
    if s[0] == "L" and t[0] == "L":
        (a, b), (c, d) = (s[1], s[2]), (t[1], t[2])
        r = (b[0] - a[0], b[1] - a[1])
        q = (d[0] - c[0], d[1] - c[1])
        den = r[0] * q[1] - r[1] * q[0]
        if den == 0:
            # Parallel: they meet only where one's end lies on the other.
            return [e for e in (a, b) if distance(e, t) < 1e-12] + \
                   [e for e in (c, d) if distance(e, s) < 1e-12]
        u = ((c[0] - a[0]) * q[1] - (c[1] - a[1]) * q[0]) / den
        v = ((c[0] - a[0]) * r[1] - (c[1] - a[1]) * r[0]) / den
        if -1e-12 <= u <= 1 + 1e-12 and -1e-12 <= v <= 1 + 1e-12:
            return [(a[0] + u * r[0], a[1] + u * r[1])]
        return []
    if s[0] == "A" and t[0] == "L":
        s, t = t, s
    if s[0] == "L":
        a, b = s[1], s[2]
        _, c, radius, _, _ = t
        d = (b[0] - a[0], b[1] - a[1])
        f = (a[0] - c[0], a[1] - c[1])
        qa = d[0] * d[0] + d[1] * d[1]
        qb = 2 * (f[0] * d[0] + f[1] * d[1])
        qc = f[0] * f[0] + f[1] * f[1] - radius * radius
        disc = qb * qb - 4 * qa * qc
        if disc < 0:
            return []
        found = []
        for u in ((-qb - math.sqrt(disc)) / (2 * qa), (-qb + math.sqrt(disc)) / (2 * qa)):
            p = (a[0] + u * d[0], a[1] + u * d[1])
            if -1e-12 <= u <= 1 + 1e-12 and within_sweep(t, p, 1e-12):
                found.append(p)
        return found
    _, c1, r1, _, _ = s
    _, c2, r2, _, _ = t
    d = math.dist(c1, c2)
    if d == 0 or d > r1 + r2 or d < abs(r1 - r2):
        return []
    along = (r1 * r1 - r2 * r2 + d * d) / (2 * d)
    across = math.sqrt(max(0.0, r1 * r1 - along * along))
    ux, uy = (c2[0] - c1[0]) / d, (c2[1] - c1[1]) / d
    foot = (c1[0] + along * ux, c1[1] + along * uy)
    found = []
    for sign in (1, -1):
        p = (foot[0] - sign * across * uy, foot[1] + sign * across * ux)
        if within_sweep(s, p, 1e-12) and within_sweep(t, p, 1e-12):
            found.append(p)
    return found


def check_no_crossing(paths, label):
    """paths: lists of pieces, each closed. Two pieces meet only where one
    follows the other, at their joint."""
    flat = []
    for k, path in enumerate(paths):
        for i, piece in enumerate(path):
            flat.append((k, i, len(path), piece, box_of([piece], 1e-3)))
    flat.sort(key=lambda e: e[4][0])
    for x in range(len(flat)):
        k, i, n, s, bs = flat[x]
        for y in range(x + 1, len(flat)):
            l, j, _, t, bt = flat[y]
            if bt[0] > bs[2]:
                break
            if not boxes_meet(bs, bt):
                continue
            joints = []
            if k == l and (i + 1) % n == j:
                joints.append(point_at(s, 1))
            if k == l and (j + 1) % n == i:
                joints.append(point_at(t, 1))
            for p in meeting_points(s, t):
                if all(math.dist(p, q) > 1e-9 for q in joints):
                    raise AssertionError(f"{label}: the path crosses itself at {p}")


# ---- the drawings ---------------------------------------------------------

def groups(*pairs):
    return "".join(f"{code:>3}\n{value}\n" for code, value in pairs)


def lwpolyline(vertices):
    text = groups((0, "LWPOLYLINE"), (8, "0"), (90, len(vertices)), (70, 1))
    for x, y, bulge in vertices:
        text += groups((10, repr(x)), (20, repr(y)))
        if bulge:
            text += groups((42, repr(bulge)))
    return text


def separate_entities(vertices):
    """The same closed contour as LINE and ARC entities."""
    text = ""
    for piece in pieces_of(vertices):
        if piece[0] == "L":
            (x1, y1), (x2, y2) = piece[1], piece[2]
            text += groups((0, "LINE"), (8, "0"), (10, repr(x1)), (20, repr(y1)),
                           (11, repr(x2)), (21, repr(y2)))
            continue
        _, c, r, start, sweep = piece
        a, b = (start, start + sweep) if sweep > 0 else (start + sweep, start)
        text += groups((0, "ARC"), (8, "0"), (10, repr(c[0])), (20, repr(c[1])),
                       (40, repr(r)), (50, repr(math.degrees(a))), (51, repr(math.degrees(b))))
    return text


def circle_vertices(c, r):
    return [(c[0] + r, c[1], 1.0), (c[0] - r, c[1], 1.0)]


def reversed_vertices(vertices):
    n = len(vertices)
    return [(vertices[(n - k) % n][0], vertices[(n - k) % n][1], -vertices[n - k - 1][2])
            for k in range(n)]


def star(rng, centre, radius, low, bulged):
    n = rng.randint(5, 10)
    phase = rng.uniform(0, 2 * math.pi)
    vertices = []
    for k in range(n):
        angle = phase + 2 * math.pi * k / n
        r = radius * rng.uniform(low, 1.0)
        bulge = rng.uniform(-0.15, 0.15) if bulged and rng.random() < 0.4 else 0.0
        vertices.append((centre[0] + r * math.cos(angle), centre[1] + r * math.sin(angle), bulge))
    return vertices


def sheet(rng, plates, kerf):
    """Plates 60 apart: each an outline about 24 round, with holes well
    clear of each other and of it, or a window with an island."""
    contours = []  # (vertices, how it is written)
    side = math.ceil(math.sqrt(plates))
    for p in range(plates):
        c = (60.0 * (p % side) + 40, 60.0 * (p // side) + 40)
        contours.append(star(rng, c, 24, 0.7, True))
        if rng.random() < 0.25 and kerf <= 0.4:
            contours.append(star(rng, c, 10, 0.75, False))
            contours.append(circle_vertices(c, rng.uniform(1.5, 3.5)) if rng.random() < 0.5
                            else star(rng, c, 4, 0.7, False))
            continue
        for dx, dy in ((-6, -6), (6, -6), (-6, 6), (6, 6)):
            h = (c[0] + dx, c[1] + dy)
            roll = rng.random()
            if roll < 0.3:
                contours.append(circle_vertices(h, rng.uniform(1.2, 3.2)))
            elif roll < 0.7:
                contours.append(star(rng, h, 3.4, 0.7, True))
    text = ""
    for vertices in contours:
        if rng.random() < 0.5:
            vertices[:] = reversed_vertices(vertices)
        text += separate_entities(vertices) if rng.random() < 0.3 else lwpolyline(vertices)
    return contours, text


def narrow_plates(rng, kerf):
    """Slots, holes and necks from half to one and a half kerfs wide, in
    plates 60 apart."""
    contours = []
    for p in range(8):
        x, y = 60.0 * p + 20, 20.0
        width = kerf * rng.uniform(0.5, 1.5)
        contours.append([(x, y, 0), (x + 30, y, 0), (x + 30, y + 20, 0), (x, y + 20, 0)])
        # A slot with round ends; a square hole; a hole of two rooms
        # joined by a neck; a notch into the outline from above.
        contours.append([(x + 4, y + 3, 0), (x + 12, y + 3, 1), (x + 12, y + 3 + width, 0),
                         (x + 4, y + 3 + width, 1)])
        contours.append([(x + 20, y + 3, 0), (x + 20 + width, y + 3, 0),
                         (x + 20 + width, y + 3 + width, 0), (x + 20, y + 3 + width, 0)])
        ny = y + 10
        contours.append([(x + 3, ny - 3, 0), (x + 8, ny - 3, 0), (x + 8, ny - width / 2, 0),
                         (x + 14, ny - width / 2, 0), (x + 14, ny - 3, 0), (x + 19, ny - 3, 0),
                         (x + 19, ny + 3, 0), (x + 14, ny + 3, 0), (x + 14, ny + width / 2, 0),
                         (x + 8, ny + width / 2, 0), (x + 8, ny + 3, 0), (x + 3, ny + 3, 0)])
        outline = contours[-4]
        outline[2:3] = [(x + 30, y + 20, 0), (x + 25 + width / 2, y + 20, 0),
                        (x + 25 + width / 2, y + 16, 0), (x + 25 - width / 2, y + 16, 0),
                        (x + 25 - width / 2, y + 20, 0)]
    text = ""
    for vertices in contours:
        if rng.random() < 0.5:
            vertices[:] = reversed_vertices(vertices)
        text += lwpolyline(vertices)
    return contours, text


def write_drawing(path, body):
    path.write_text(groups((0, "SECTION"), (2, "ENTITIES")) + body +
                    groups((0, "ENDSEC"), (0, "EOF")))


# ---- what was written -----------------------------------------------------

def dxf_paths(path):
    """The closed paths of the prepared drawing, each a list of pieces."""
    lines = pathlib.Path(path).read_text().splitlines()
    pairs = [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    paths = []
    k = 0
    while k < len(pairs):
        code, value = pairs[k]
        k += 1
        if code != 0:
            continue
        if value == "CIRCLE":
            fields = {}
            while pairs[k][0] != 0:
                fields[pairs[k][0]] = float(pairs[k][1])
                k += 1
            c, r = (fields[10], fields[20]), fields[40]
            paths.append([("A", c, r, 0.0, 2 * math.pi)])
        elif value == "POLYLINE":
            closed = False
            vertices = []
            while pairs[k] != (0, "SEQEND"):
                code, value = pairs[k]
                if code == 70 and not vertices:
                    closed = int(value) & 1 == 1
                if (code, value) == (0, "VERTEX"):
                    vertices.append([0.0, 0.0, 0.0])
                elif vertices and code in (10, 20, 42):
                    vertices[-1][{10: 0, 20: 1, 42: 2}[code]] = float(value)
                k += 1
            if not closed:
                raise AssertionError(f"{path}: an open polyline where closed ones were expected")
            paths.append(pieces_of([tuple(v) for v in vertices]))
        elif value in ("LINE", "ARC"):
            raise AssertionError(f"{path}: a {value} where closed contours were expected")
    return paths


def dat_pieces(path):
    result = []
    for text in pathlib.Path(path).read_text().splitlines():
        kind, _, fields = text.partition("=")
        values = fields.split(",")
        if kind.startswith("L"):
            x1, y1, x2, y2 = map(float, values[:4])
            result.append(("L", (x1, y1), (x2, y2)))
        elif kind.startswith("A"):
            cx, cy, x1, y1, x2, y2 = map(float, values[:6])
            start = math.atan2(y1 - cy, x1 - cx)
            turned = (math.atan2(y2 - cy, x2 - cx) - start) % (2 * math.pi)
            sweep = turned if values[6] == "N" else turned - 2 * math.pi
            result.append(("A", (cx, cy), math.dist((cx, cy), (x1, y1)), start, sweep))
        elif kind.startswith("C"):
            cx, cy, r = map(float, values[:3])
            result.append(("A", (cx, cy), r, 0.0, 2 * math.pi))
    return result


class Drawn:
    """The drawn closed contours, found near a point through a grid."""

    def __init__(self, contours, reach):
        self.contours = [pieces_of(v) for v in contours]
        self.cell = 10.0
        self.grid = {}
        for index, contour in enumerate(self.contours):
            for piece in contour:
                x0, y0, x1, y1 = box_of([piece], reach)
                for gx in range(int(x0 // self.cell), int(x1 // self.cell) + 1):
                    for gy in range(int(y0 // self.cell), int(y1 // self.cell) + 1):
                        self.grid.setdefault((gx, gy), []).append((index, piece))
        self.boxes = [box_of(contour) for contour in self.contours]

    def nearest(self, p):
        near = self.grid.get((int(p[0] // self.cell), int(p[1] // self.cell)), [])
        return min((distance(p, piece), index) for index, piece in near) if near else (math.inf, -1)

    def depth(self, p):
        return sum(1 for box, contour in zip(self.boxes, self.contours)
                   if box[0] <= p[0] <= box[2] and box[1] <= p[1] <= box[3] and inside(p, contour))


def check_path_points(pieces, drawn, half, tolerance, label):
    """Returns the drawn contours the pieces follow."""
    followed = set()
    for piece in pieces:
        for p in samples(piece):
            away, index = drawn.nearest(p)
            if abs(away - half) > tolerance:
                raise AssertionError(f"{label}: {p} lies {away!r} from the drawn contours, "
                                     f"not {half} (piece {piece})")
            followed.add(index)
        middle = point_at(piece, 0.5)
        if drawn.depth(middle) % 2 == 1:
            raise AssertionError(f"{label}: {middle} lies on the part's side of its contour")
    return followed


def run(dxfprep, dxf2dat, work, name, contours, body, kerf, options=()):
    source = work / f"{name}-in.dxf"
    write_drawing(source, body)
    done = subprocess.run([dxfprep, "--kerf", repr(kerf), *options, str(source),
                           str(work / f"{name}.dxf")],
                          capture_output=True, text=True, check=True)
    subprocess.run([dxf2dat], input=f"{name}\n{name}\n", text=True, cwd=work,
                   stdout=subprocess.DEVNULL, check=True)
    half = kerf / 2
    drawn = Drawn(contours, half + 1)
    paths = dxf_paths(work / f"{name}.dxf")
    for k, path in enumerate(paths):
        followed = check_path_points(path, drawn, half, EXACT, f"{name}: path {k + 1}")
        if len(followed) != 1:
            raise AssertionError(f"{name}: path {k + 1} follows contours {sorted(followed)}")
    check_path_points(dat_pieces(work / f"{name}.dat"), drawn, half, ROUNDED, f"{name}.dat")
    check_no_crossing(paths, name)
    return paths, done.stderr


def main():
    dxfprep, dxf2dat, work = (pathlib.Path(a).resolve() for a in sys.argv[1:4])
    work.mkdir(parents=True, exist_ok=True)
    checked = 0
    for seed, kerf in enumerate((0.1, 0.2, 0.4, 1.0, 0.25)):
        rng = random.Random(2900 + seed)
        contours, body = sheet(rng, 12, kerf)
        options = ("--order=any-start",) if seed == 4 else ()
        paths, report = run(dxfprep, dxf2dat, work, f"sheet{seed}", contours, body, kerf, options)
        if "warning" in report:
            raise AssertionError(f"sheet{seed}: a warning where every contour is wider than "
                                 f"the kerf:\n{report}")
        if len(paths) != len(contours):
            raise AssertionError(f"sheet{seed}: {len(paths)} paths for {len(contours)} contours")
        checked += len(paths)
    for seed, kerf in enumerate((0.2, 1.0, 2.0)):
        rng = random.Random(2950 + seed)
        contours, body = narrow_plates(rng, kerf)
        paths, report = run(dxfprep, dxf2dat, work, f"narrow{seed}", contours, body, kerf)
        named = report.count("narrower than the kerf")
        if named == 0:
            raise AssertionError(f"narrow{seed}: nothing named narrower than the kerf")
        checked += len(paths)
    print(f"{checked} kerf paths measured")


if __name__ == "__main__":
    main()
