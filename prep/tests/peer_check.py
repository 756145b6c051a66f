#!/usr/bin/python3
"""Peer check of dxfprep against an independent DXF library (ezdxf).

Generates drawings with ezdxf, runs dxfprep on them and reads input and
output back with ezdxf: the output must load without errors, hold only the
entity kinds the converter reads, and draw the same geometry. Exact
conversions must agree within 1e-9 relative; approximated curves within the
tolerance.

Usage: peer_check.py DXFPREP WORK_DIR    (exit 77 when ezdxf is missing)
"""
import math
import pathlib
import random
import subprocess
import sys

try:
    import ezdxf
    from ezdxf.math import Vec3
except ImportError:
    print("peer_check: ezdxf is not installed for /usr/bin/python3: skipped")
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
    subprocess.run([dxfprep, "--quiet", str(source), str(target)], check=True)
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
    passed = len(checks) - failures
    print(f"{passed} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
