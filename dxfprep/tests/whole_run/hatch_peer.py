#!/usr/bin/env python3
"""Hatch pattern lines of dxfprep --hatch against ezdxf's hatching.

Generates drawings of HATCH entities and an MPOLYGON with ezdxf: predefined patterns of one
or more lines, with and without dashes, scaled and turned; boundaries of
polyline paths with bulges and of edge paths (lines, arcs either way round,
ellipses, splines), islands in each hatch style, some in a flipped object
coordinate system. The reference lines are those of ezdxf.render.hatching,
its polygons the boundary paths drawn within 1e-7 from their edges; each of dxfprep's lines
must lie within 1e-3 of one of them at both ends, and the other way round,
with dxfprep's curves approximated within 1e-4: an approximation within a
tolerance moves a crossing along a line that meets the curve at a slant by
more than the tolerance.
Slivers shorter than 1e-2, where a line grazes a curve and either side may
see a crossing or not, may go unmatched.

Usage: hatch_peer.py DXFPREP WORK_DIR    (exit 77 when ezdxf is missing)
"""
import math
import pathlib
import random
import subprocess
import sys

try:
    import ezdxf
    from ezdxf.math import OCS, BSpline, Vec2, Vec3, bulge_to_arc
    from ezdxf.render import hatching
except ImportError:
    print(f"hatch_peer: ezdxf is not installed for {sys.executable}: skipped")
    sys.exit(77)

CLOSE = 1e-3
TOLERANCE = "0.0001"
SLIVER = 1e-2
PATTERNS = ["ANSI31", "ANSI32", "ANSI33", "ANSI37", "BRICK", "DASH", "NET"]


def add_boundary(hatch, rng, x, y):
    """An outer boundary around (x, y), 40 across, and islands in it."""
    if rng.random() < 0.5:
        hatch.paths.add_polyline_path(
            [(x - 20, y - 20, 0), (x + 20, y - 20, rng.uniform(-0.6, 0.6)),
             (x + 20, y + 20, 0), (x - 20, y + 20, rng.uniform(-0.4, 0.4))],
            flags=1)
    else:
        path = hatch.paths.add_edge_path(flags=1)
        path.add_line((x - 20, y - 20), (x + 20, y - 20))
        path.add_spline(control_points=[(x + 20, y - 20), (x + 26, y - 8),
                                        (x + 14, y + 8), (x + 20, y + 20)],
                        knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
        path.add_arc((x, y + 20), 20, 0, 180, ccw=rng.random() < 0.5)
        path.add_line((x - 20, y + 20), (x - 20, y - 20))
    ring = hatch.paths.add_edge_path(flags=16)
    if rng.random() < 0.5:
        ring.add_arc((x, y), 12, 0, 360)
    else:
        ring.add_ellipse((x, y), (13, 3), 0.6, 0, 360)
    hatch.paths.add_polyline_path(
        [(x - 4, y - 4), (x + 4, y - 4), (x + 4, y + 4), (x - 4, y + 4)],
        flags=0)


def make_drawing(path, seed):
    rng = random.Random(seed)
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for index in range(6):
        extrusion = (0, 0, -1) if rng.random() < 0.3 else (0, 0, 1)
        hatch = msp.add_hatch(dxfattribs={"extrusion": extrusion})
        hatch.set_pattern_fill(rng.choice(PATTERNS),
                               scale=rng.choice([0.5, 1, 2]),
                               angle=rng.choice([0, 15, 30, 90]))
        hatch.dxf.hatch_style = rng.choice([0, 1, 2])
        add_boundary(hatch, rng, index * 60.0, rng.uniform(-30, 30))
    # An MPOLYGON, of polyline paths alone.
    polygon = msp.add_mpolygon()
    polygon.set_pattern_fill(rng.choice(PATTERNS), scale=1,
                             angle=rng.choice([0, 45]))
    polygon.paths.add_polyline_path(
        [(0, 100, 0), (30, 100, rng.uniform(-0.5, 0.5)), (30, 120, 0),
         (0, 120, 0)], flags=1)
    polygon.paths.add_polyline_path(
        [(10, 105, 1), (20, 105, 1)], flags=0)
    doc.saveas(path)


def arc_points(centre, radius, start, end, forward):
    """An arc from `start` to `end` radians counter-clockwise, as points
    within 1e-7 of it, in the path's order."""
    while end <= start:
        end += math.tau
    steps = max(4, math.ceil((end - start) /
                             (2 * math.acos(max(0.0, 1 - 1e-7 / radius)))))
    points = [centre + Vec2.from_angle(start + (end - start) * i / steps,
                                       radius) for i in range(steps + 1)]
    return points if forward else points[::-1]


def edge_points(edge):
    kind = type(edge).__name__
    if kind == "LineEdge":
        return [Vec2(edge.start), Vec2(edge.end)]
    if kind == "ArcEdge":
        start, end = math.radians(edge.start_angle), math.radians(
            edge.end_angle)
        if math.isclose(edge.end_angle - edge.start_angle, 360):
            end = start + math.tau
        return arc_points(Vec2(edge.center), edge.radius, start, end,
                          edge.ccw)
    if kind == "EllipseEdge":
        ellipse = edge.construction_tool()
        start, end = ellipse.start_param, ellipse.end_param
        while end <= start:
            end += math.tau
        count = 20000
        points = [Vec2(p) for p in ellipse.vertices(
            [start + (end - start) * i / count for i in range(count + 1)])]
        return points if edge.ccw else points[::-1]
    spline = BSpline(edge.control_points, order=edge.degree + 1,
                     knots=edge.knot_values,
                     weights=edge.weights or None)
    return [Vec2(p) for p in spline.flattening(1e-7)]


def boundary_polygon(boundary):
    """The boundary path as a polygon within 1e-7 of it, drawn here from
    its edges rather than through the library's curves, which are cubic
    approximations of arcs."""
    if type(boundary).__name__ == "PolylinePath":
        vertices = boundary.vertices
        points = []
        for i, (x, y, bulge) in enumerate(vertices):
            start = Vec2(x, y)
            end = Vec2(vertices[(i + 1) % len(vertices)][:2])
            if bulge == 0:
                points.append(start)
                continue
            centre, a0, a1, radius = bulge_to_arc(start, end, bulge)
            points += arc_points(Vec2(centre), radius, a0, a1, bulge > 0)[:-1]
        return points
    points = []
    for edge in boundary.edges:
        points += edge_points(edge)
    return points


def reference_lines(path):
    lines = []
    for hatch in ezdxf.readfile(path).modelspace().query("HATCH MPOLYGON"):
        ocs = OCS(hatch.dxf.extrusion)
        elevation = hatch.dxf.elevation.z
        polygons = [boundary_polygon(boundary) for boundary in
                    hatch.paths.rendering_paths(hatch.dxf.hatch_style)]
        for baseline in hatching.pattern_baselines(hatch):
            for line in hatching.hatch_polygons(baseline, polygons):
                renderer = baseline.pattern_renderer(line.distance)
                for s, e in renderer.render(line.start, line.end):
                    if s.isclose(e):
                        continue
                    lines.append(tuple(Vec2(ocs.to_wcs(Vec3(p.x, p.y,
                                                               elevation)))
                                       for p in (s, e)))
    return lines


def output_lines(path):
    return [(Vec2(e.dxf.start), Vec2(e.dxf.end))
            for e in ezdxf.readfile(path).modelspace().query("LINE")]


def same(a, b):
    return ((a[0].isclose(b[0], abs_tol=CLOSE) and
             a[1].isclose(b[1], abs_tol=CLOSE)) or
            (a[0].isclose(b[1], abs_tol=CLOSE) and
             a[1].isclose(b[0], abs_tol=CLOSE)))


def unmatched(lines, others):
    """The lines of no match among the others, found through a grid."""
    cell = 1.0
    grid = {}
    for other in others:
        for p in other:
            grid.setdefault((math.floor(p.x / cell), math.floor(p.y / cell)),
                            []).append(other)
    missing = []
    for line in lines:
        x, y = math.floor(line[0].x / cell), math.floor(line[0].y / cell)
        near = [o for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                for o in grid.get((x + dx, y + dy), [])]
        if not any(same(line, o) for o in near):
            if (line[0] - line[1]).magnitude >= SLIVER:
                missing.append(line)
    return missing


def main():
    dxfprep, work = sys.argv[1], pathlib.Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    failures = 0
    total = 0
    for seed in range(8):
        source = work / f"hatch{seed}.dxf"
        output = work / f"hatch{seed}.out.dxf"
        make_drawing(source, seed)
        run = subprocess.run([dxfprep, "--hatch", "--keep-doubles", "--tolerance", TOLERANCE,
                              str(source), str(output)],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(f"seed {seed}: dxfprep failed: {run.stderr}")
            failures += 1
            continue
        want = reference_lines(source)
        got = output_lines(output)
        total += len(want)
        missing = unmatched(want, got)
        extra = unmatched(got, want)
        if missing or extra:
            failures += 1
            print(f"seed {seed}: {len(want)} lines of ezdxf, {len(got)} of "
                  f"dxfprep; {len(missing)} missing, {len(extra)} extra")
            for line in (missing + extra)[:4]:
                print("   ", line)
    print(f"hatch_peer: {total} pattern lines of 8 drawings compared")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
