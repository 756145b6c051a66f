#!/usr/bin/env python3
"""Proves the approximation bound of dxfprep by sampling the true curves.

Each case is a drawing with one curve. The true curve is evaluated here from
first principles (the ellipse's parametric form, de Boor's recurrence for
B-splines); the approximation that dxfprep writes is sampled densely, arcs
of bulges included, and every sample must lie within the tolerance of the
true curve, and every point of the true curve within the tolerance of the
approximation. Some cases also have a shape worked out by hand.

Usage: curve_bounds.py DXFPREP WORK_DIR
"""
import math
import pathlib
import subprocess
import sys

TOLERANCE = 0.001


# ---- true curves --------------------------------------------------------

def ellipse(centre, major, ratio, t0, t1):
    minor = (-major[1] * ratio, major[0] * ratio)
    return lambda t: (centre[0] + major[0] * math.cos(t) + minor[0] * math.sin(t),
                      centre[1] + major[1] * math.cos(t) + minor[1] * math.sin(t)), t0, t1


def de_boor(degree, knots, points, weights):
    def at(t):
        n = len(points)
        span = degree
        while span + 1 < n and knots[span + 1] <= t:
            span += 1
        d = [(points[j][0] * weights[j], points[j][1] * weights[j], weights[j])
             for j in range(span - degree, span + 1)]
        for r in range(1, degree + 1):
            for j in range(degree, r - 1, -1):
                i = j + span - degree
                denominator = knots[i + degree - r + 1] - knots[i]
                alpha = 0 if denominator == 0 else (t - knots[i]) / denominator
                d[j] = tuple((1 - alpha) * a + alpha * b for a, b in zip(d[j - 1], d[j]))
        x, y, w = d[degree]
        return (x / w, y / w)
    return at, knots[degree], knots[len(points)]


def sample_curve(curve, count=20000):
    at, t0, t1 = curve
    return [at(t0 + (t1 - t0) * k / count) for k in range(count + 1)]


# ---- dxfprep's output ---------------------------------------------------

def read_pairs(path):
    lines = pathlib.Path(path).read_text().split("\n")
    return [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def polylines(path):
    result, current = [], None
    for code, value in read_pairs(path):
        if code == 0 and value == "POLYLINE":
            current = {"closed": False, "vertices": []}
            result.append(current)
        elif code == 0 and value == "VERTEX":
            current["vertices"].append([0.0, 0.0, 0.0])
        elif code == 70 and current is not None and not current["vertices"]:
            current["closed"] = value == "1"
        elif code in (10, 20, 42) and current and current["vertices"]:
            current["vertices"][-1][{10: 0, 20: 1, 42: 2}[code]] = float(value)
    return result


def sample_polyline(polyline, step):
    vertices = polyline["vertices"]
    pairs = list(zip(vertices, vertices[1:]))
    if polyline["closed"]:
        pairs.append((vertices[-1], vertices[0]))
    points = []
    for (x1, y1, bulge), (x2, y2, _) in pairs:
        chord = math.hypot(x2 - x1, y2 - y1)
        if bulge == 0:
            count = max(1, int(chord / step))
            points += [(x1 + (x2 - x1) * k / count, y1 + (y2 - y1) * k / count)
                       for k in range(count)]
            continue
        angle = 4 * math.atan(bulge)
        g = (1 - bulge * bulge) * 0.25 / bulge
        cx, cy = (x1 + x2) / 2 + g * (y1 - y2), (y1 + y2) / 2 + g * (x2 - x1)
        radius = math.hypot(x1 - cx, y1 - cy)
        start = math.atan2(y1 - cy, x1 - cx)
        count = max(1, int(abs(angle) * radius / step))
        points += [(cx + radius * math.cos(start + angle * k / count),
                    cy + radius * math.sin(start + angle * k / count))
                   for k in range(count)]
    points.append(tuple(pairs[-1][1][:2]) if pairs else tuple(vertices[0][:2]))
    return points


# ---- distances ----------------------------------------------------------

class SegmentIndex:
    """Nearest distance from a point to a chain of points, on a grid."""

    def __init__(self, points, cell):
        self.cell, self.grid = cell, {}
        for a, b in zip(points, points[1:]):
            for key in self._cells(a, b):
                self.grid.setdefault(key, []).append((a, b))

    def _cells(self, a, b):
        x0, x1 = sorted((a[0], b[0]))
        y0, y1 = sorted((a[1], b[1]))
        return [(i, j) for i in range(int(math.floor(x0 / self.cell)), int(math.floor(x1 / self.cell)) + 1)
                for j in range(int(math.floor(y0 / self.cell)), int(math.floor(y1 / self.cell)) + 1)]

    def distance(self, p):
        i, j = int(math.floor(p[0] / self.cell)), int(math.floor(p[1] / self.cell))
        best = math.inf
        for di in (-1, 0, 1):
            for dj in (-1, 0, 1):
                for a, b in self.grid.get((i + di, j + dj), ()):
                    best = min(best, segment_distance(p, a, b))
        return best


def segment_distance(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    squared = dx * dx + dy * dy
    t = 0 if squared == 0 else max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / squared))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def worst_distance(points, chain):
    index = SegmentIndex(chain, 4 * TOLERANCE)
    return max(index.distance(p) for p in points)


# ---- the cases ----------------------------------------------------------

def dxf(entity_groups):
    body = "".join(f"{code:>3}\n{value}\n" for code, value in entity_groups)
    return f"  0\nSECTION\n  2\nENTITIES\n{body}  0\nENDSEC\n  0\nEOF\n"


def ellipse_groups(centre, major, ratio, t0, t1):
    return [(0, "ELLIPSE"), (10, centre[0]), (20, centre[1]), (30, 0),
            (11, major[0]), (21, major[1]), (31, 0), (40, ratio), (41, t0), (42, t1)]


def spline_groups(degree, knots, points, weights=None, flags=8):
    groups = [(0, "SPLINE"), (70, flags), (71, degree), (72, len(knots)), (73, len(points))]
    groups += [(40, k) for k in knots]
    groups += [(41, w) for w in (weights or [])]
    for x, y in points:
        groups += [(10, x), (20, y), (30, 0)]
    return groups


def closed_spline(points, degree):
    wrapped = points + points[:degree]
    knots = list(range(len(wrapped) + degree + 1))
    return degree, knots, wrapped


QUARTER = math.sqrt(0.5)
CASES = {
    "ellipse_full": ellipse((0, 0), (10, 0), 0.4, 0, 2 * math.pi),
    "ellipse_partial_rotated": ellipse((5, -3), (6, 8), 0.25, 0.5, 4.0),
    "ellipse_through_zero": ellipse((0, 0), (-3, 3), 0.7, 5.5, 2 * math.pi + 1.0),
    "spline_open": de_boor(3, [0, 0, 0, 0, 1, 2, 3, 3, 3, 3],
                           [(0, 0), (2, 6), (5, -4), (8, 7), (11, 0), (14, 3)],
                           [1] * 6),
    "spline_rational": de_boor(2, [0, 0, 0, 1, 1, 1], [(10, 0), (10, 10), (0, 10)],
                               [1, QUARTER, 1]),
    "spline_closed": de_boor(*closed_spline([(0, 0), (10, 2), (12, 10), (3, 12), (-2, 6)], 3),
                             [1] * 8),
    "spline_degree_one": de_boor(1, [0, 0, 1, 2, 2], [(0, 0), (4, 0), (4, 3)], [1] * 3),
    # Flagged closed, periodic and rational, with the 5 knots of one period
    # for its 4 control points: the closed curve of the wrapped polygon.
    "spline_periodic_one_period": de_boor(
        *closed_spline([(0, 0), (10, 0), (10, 10), (0, 10)], 3), [1, 3, 0.5, 2, 1, 3, 0.5]),
}


def groups_for(name):
    if name == "ellipse_full":
        return ellipse_groups((0, 0), (10, 0), 0.4, 0, 2 * math.pi)
    if name == "ellipse_partial_rotated":
        return ellipse_groups((5, -3), (6, 8), 0.25, 0.5, 4.0)
    if name == "ellipse_through_zero":
        return ellipse_groups((0, 0), (-3, 3), 0.7, 5.5, 1.0)
    if name == "spline_open":
        return spline_groups(3, [0, 0, 0, 0, 1, 2, 3, 3, 3, 3],
                             [(0, 0), (2, 6), (5, -4), (8, 7), (11, 0), (14, 3)])
    if name == "spline_rational":
        return spline_groups(2, [0, 0, 0, 1, 1, 1], [(10, 0), (10, 10), (0, 10)],
                             [1, QUARTER, 1], flags=12)
    if name == "spline_closed":
        degree, knots, points = closed_spline([(0, 0), (10, 2), (12, 10), (3, 12), (-2, 6)], 3)
        return spline_groups(degree, knots, points, flags=11)
    if name == "spline_periodic_one_period":
        return spline_groups(3, [0, 1, 2, 3, 4], [(0, 0), (10, 0), (10, 10), (0, 10)],
                             [1, 3, 0.5, 2], flags=15)
    return spline_groups(1, [0, 0, 1, 2, 2], [(0, 0), (4, 0), (4, 3)])


def hand_checks(name, polyline):
    """Shapes that follow from the geometry without any computing."""
    vertices = polyline["vertices"]
    if name == "spline_degree_one":
        # A spline of degree one is its control polygon: two straight pieces.
        corners = [(v[0], v[1]) for v in vertices if v[2] == 0]
        assert (4, 0) in [(round(x, 12), round(y, 12)) for x, y in corners], vertices
        assert all(v[2] == 0 for v in vertices), "a straight spline got arcs"
    if name == "spline_rational":
        # Exactly a quarter circle of radius 10: one arc of 90 degrees.
        assert len(vertices) == 2, vertices
        assert abs(vertices[0][2] - math.tan(math.pi / 8)) < 1e-12, vertices
    if name in ("ellipse_full", "spline_closed", "spline_periodic_one_period"):
        assert polyline["closed"], "a closed curve came out open"
    if name == "ellipse_partial_rotated":
        at, t0, t1 = CASES[name]
        for point, t in ((vertices[0], t0), (vertices[-1], t1)):
            expected = at(t)
            assert math.dist(point[:2], expected) < 1e-9, (point, expected)


FIT_POINTS = [(0, 0), (3, 5), (6, -2), (10, 4), (12, 0), (15, 1)]


def check_fit_points(dxfprep, work):
    """Where only fit points are given, the curve passes through them."""
    groups = [(0, "SPLINE"), (70, 8), (71, 3), (74, len(FIT_POINTS))]
    for x, y in FIT_POINTS:
        groups += [(11, x), (21, y), (31, 0)]
    source, target = work / "spline_fit_points.dxf", work / "spline_fit_points.out.dxf"
    source.write_text(dxf(groups))
    subprocess.run([dxfprep, "--quiet", str(source), str(target)], check=True)
    found = polylines(target)
    assert len(found) == 1, f"{len(found)} polylines"
    vertices = found[0]["vertices"]
    assert tuple(vertices[0][:2]) == FIT_POINTS[0], vertices[0]
    assert tuple(vertices[-1][:2]) == FIT_POINTS[-1], vertices[-1]
    away = worst_distance(FIT_POINTS, sample_polyline(found[0], TOLERANCE / 4))
    assert away <= TOLERANCE, f"a fit point lies {away} from the approximation"
    return len(vertices), away


# Far from the origin the doubles are too coarse for a fine tolerance: it is
# raised to 16 spacings at the largest coordinate, and that is met. Worked
# out by hand: 1e7 + 10 lies in [2^23, 2^24), where doubles are 2^-29
# apart, so the floor is 2^-25; 5e9 + 10 lies in [2^32, 2^33): 2^-16.
FAR_ELLIPSES = [
    # centre x, major axis, asked tolerance, the tolerance met as reported
    (1e7, 10.0, 3e-9, "2.98023e-08", 2.0 ** -25),
    (5e9, 10.0, 1e-6, "1.52588e-05", 2.0 ** -16),
]
FAR_RATIO = 0.5


def distance_to_ellipse(point, cx, a, b):
    """The nearest point of (cx + a cos t, b sin t), by Newton's method."""
    px, py = point
    t = math.atan2(py / b, (px - cx) / a)
    for _ in range(30):
        ex, ey = a * math.cos(t), b * math.sin(t)
        dx, dy = -a * math.sin(t), b * math.cos(t)
        rx, ry = (px - cx) - ex, py - ey
        slope = rx * dx + ry * dy
        curvature = -(dx * dx + dy * dy) - rx * ex - ry * ey
        t -= slope / curvature
    return math.hypot(px - cx - a * math.cos(t), py - b * math.sin(t))


def check_far_ellipses(dxfprep, work):
    for cx, axis, asked, reported, met in FAR_ELLIPSES:
        source, target = work / f"far_{cx:g}.dxf", work / f"far_{cx:g}.out.dxf"
        source.write_text(dxf(ellipse_groups((cx, 0), (axis, 0), FAR_RATIO, 0,
                                             2 * math.pi)))
        run = subprocess.run([dxfprep, "--tolerance", str(asked), str(source),
                              str(target)], check=True, capture_output=True,
                             text=True)
        line = (f"dxfprep: ELLIPSE: tolerance raised from {asked:g} to {reported}"
                " for 1 of them, the finest their coordinates carry\n")
        assert line in run.stderr, run.stderr
        found = polylines(target)
        assert len(found) == 1, f"{len(found)} polylines"
        # The approximation, sampled finely, each point measured exactly.
        points = sample_polyline(found[0], axis / 20000)
        away = max(distance_to_ellipse(p, cx, axis, axis * FAR_RATIO)
                   for p in points)
        assert away <= met, f"a point lies {away} from the ellipse at {cx:g}"
        print(f"curve_bounds: ellipse at {cx:g}: {len(found[0]['vertices'])} "
              f"vertices, farthest {away:.2e}, tolerance met {met:.2e}")


def check_case(dxfprep, work, name):
    source, target = work / f"{name}.dxf", work / f"{name}.out.dxf"
    source.write_text(dxf(groups_for(name)))
    subprocess.run([dxfprep, "--quiet", "--tolerance", str(TOLERANCE), str(source),
                    str(target)], check=True)
    found = polylines(target)
    assert len(found) == 1, f"{len(found)} polylines"
    approximation = sample_polyline(found[0], TOLERANCE)
    truth = sample_curve(CASES[name])
    away = worst_distance(approximation, truth)
    missed = worst_distance(truth, sample_polyline(found[0], TOLERANCE / 4))
    assert away <= TOLERANCE, f"a point of the approximation lies {away} from the curve"
    assert missed <= TOLERANCE, f"a point of the curve lies {missed} from the approximation"
    hand_checks(name, found[0])
    return len(found[0]["vertices"]), away


def main():
    dxfprep, work = sys.argv[1], pathlib.Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    failures = 0
    for name in CASES:
        try:
            vertices, away = check_case(dxfprep, work, name)
            print(f"curve_bounds: {name}: {vertices} vertices, farthest {away:.2e}")
        except AssertionError as error:
            failures += 1
            print(f"curve_bounds: FAILED {name}: {error}")
    try:
        vertices, away = check_fit_points(dxfprep, work)
        print(f"curve_bounds: spline_fit_points: {vertices} vertices, "
              f"farthest fit point {away:.2e}")
    except AssertionError as error:
        failures += 1
        print(f"curve_bounds: FAILED spline_fit_points: {error}")
    try:
        check_far_ellipses(dxfprep, work)
    except AssertionError as error:
        failures += 1
        print(f"curve_bounds: FAILED far_ellipses: {error}")
    print(f"{len(CASES) + 2 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
