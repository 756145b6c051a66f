#!/usr/bin/python3
"""Measures how much of each drawing's linework reaches the DAT file, with
and without dxfprep, and how many records dxfprep now leaves out as
annotation, on hidden layers or as not continuous lines.

The reference is the length, seen from above, of the linework the drawing
means in model space, as ezdxf reads it: lines and curves not flagged
invisible on layers that are on, not frozen and plotted (not Defpoints),
block references exploded (an entity on layer 0 in a block on the
reference's layer, a reference on a frozen layer or flagged invisible
hidden with all it holds), dimensions, leaders and tolerances left out,
and linework whose linetype is not continuous (BYLAYER the layer's,
BYBLOCK the reference's; a pattern with a gap or dot, or a standard dashed
name without pattern), curves flattened finely. The DAT length is the length of the L, A and C
records the converter writes. A share above 100 % (records made of misread
groups) is counted as 100 %. The records left out are those of a run with
--all-layers --dimensions --all-linetypes less those of the default run;
those left out as not continuous are also counted alone (--all-linetypes
less the default run).

Usage: linework_share.py DXFPREP DXF2DAT FILE.dxf...   (prints a table and a
summary; needs python3-ezdxf)
"""
import math
import multiprocessing
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile

import ezdxf
import ezdxf.disassemble
from ezdxf import recover
from ezdxf.math import Vec3

CURVES = {"LINE", "ARC", "CIRCLE", "ELLIPSE", "SPLINE", "LWPOLYLINE", "POLYLINE"}


def chain_length(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))


def entity_length(entity):
    kind = entity.dxftype()
    if kind in ("LWPOLYLINE", "POLYLINE"):
        return sum(entity_length(part) for part in entity.virtual_entities())
    if kind == "LINE":
        return math.dist(Vec3(entity.dxf.start).vec2, Vec3(entity.dxf.end).vec2)
    if kind in ("ARC", "CIRCLE"):
        ocs, centre, radius = entity.ocs(), Vec3(entity.dxf.center), entity.dxf.radius
        start, span = 0.0, 360.0
        if kind == "ARC":
            start = entity.dxf.start_angle
            span = (entity.dxf.end_angle - start) % 360 or 360
        count = max(8, int(span))
        return chain_length([ocs.to_wcs(centre + Vec3.from_deg_angle(
            start + span * k / count, radius)).vec2 for k in range(count + 1)])
    if kind in ("ELLIPSE", "SPLINE"):
        size = 1.0
        if kind == "ELLIPSE":
            size = Vec3(entity.dxf.major_axis).magnitude
        return chain_length([v.vec2 for v in entity.flattening(size * 1e-5)])
    return 0.0


ANNOTATIONS = {"DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION", "LEADER",
               "MULTILEADER", "MLEADER", "TOLERANCE"}


def hidden_layers(doc):
    """The layers that hide their linework, and the frozen ones among them,
    which hide all a block reference on them holds."""
    hidden, frozen = {"DEFPOINTS"}, set()
    for layer in doc.layers:
        name = layer.dxf.name.upper()
        if layer.dxf.get("flags", 0) & 1:
            frozen.add(name)
        if (name in frozen or layer.dxf.get("color", 7) < 0 or
                layer.dxf.get("plot", 1) == 0):
            hidden.add(name)
    return hidden, frozen


DASHED_FAMILIES = {"CENTER", "DASHED", "HIDDEN", "PHANTOM", "DOT", "DASHDOT",
                   "DIVIDE", "BORDER"}


def standard_dashed(name):
    if name.startswith("ACAD_ISO") and name.endswith("W100") and name[8:-4].isdigit():
        return True
    for suffix in ("X2", "2", ""):
        if name.endswith(suffix) and name[:len(name) - len(suffix)] in DASHED_FAMILIES:
            return True
    return False


def broken_linetypes(doc):
    """The names (upper case) of the linetypes that are not continuous,
    and a test for those the table does not hold."""
    broken, known = set(), set()
    for linetype in doc.linetypes:
        name = linetype.dxf.name.upper()
        known.add(name)
        try:
            pattern = [v for c, v in linetype.pattern_tags.tags if c == 49]
        except Exception:
            pattern = []
        if any(element <= 0 for element in pattern) or (not pattern and standard_dashed(name)):
            broken.add(name)
    return lambda name: name in broken or (name not in known and standard_dashed(name))


def resolved_linetype(doc, entity, layer, inherited):
    name = entity.dxf.get("linetype", "BYLAYER").upper()
    if name == "BYLAYER":
        try:
            return doc.layers.get(layer).dxf.get("linetype", "CONTINUOUS").upper()
        except Exception:
            return "CONTINUOUS"
    if name == "BYBLOCK":
        return inherited or "CONTINUOUS"
    return name


def meant_entities(entities, layers, inherited=None, depth=0, linetypes=None,
                   inherited_linetype=None):
    """What the drawing means: its continuous linework on the layers that
    are shown."""
    hidden, frozen = layers
    doc, broken = linetypes
    for entity in entities:
        if (entity.dxf.get("paperspace", 0) == 1 or entity.dxftype() in ANNOTATIONS
                or entity.dxf.get("invisible", 0) == 1):
            continue
        layer = entity.dxf.get("layer", "0")
        if inherited is not None and layer == "0":
            layer = inherited
        linetype = resolved_linetype(doc, entity, layer, inherited_linetype)
        if entity.dxftype() == "INSERT" and depth < 64:
            if layer.upper() in frozen:
                continue
            try:
                parts = list(entity.virtual_entities())
            except Exception:
                continue
            yield from meant_entities(parts, layers, layer, depth + 1, linetypes, linetype)
        elif (entity.dxftype() in CURVES and layer.upper() not in hidden
              and not broken(linetype)):
            yield entity


def reference_length(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception:
        doc, _ = recover.readfile(path)
    total = 0.0
    linetypes = (doc, broken_linetypes(doc))
    for entity in meant_entities(doc.modelspace(), hidden_layers(doc),
                                 linetypes=linetypes):
        try:
            total += entity_length(entity)
        except Exception:
            pass
    return total


def dat_length(path):
    total = 0.0
    for line in pathlib.Path(path).read_text(errors="replace").splitlines():
        kind, _, rest = line.partition("=")
        fields = rest.split(",")
        try:
            if kind.startswith("L"):
                x1, y1, x2, y2 = map(float, fields[:4])
                total += math.hypot(x2 - x1, y2 - y1)
            elif kind.startswith("C"):
                total += 2 * math.pi * abs(float(fields[2]))
            elif kind.startswith("A"):
                cx, cy, x1, y1, x2, y2 = map(float, fields[:6])
                radius = math.hypot(x1 - cx, y1 - cy)
                sweep = math.atan2(y2 - cy, x2 - cx) - math.atan2(y1 - cy, x1 - cx)
                if fields[6].strip() == "S":
                    sweep = -sweep
                total += radius * (sweep % (2 * math.pi))
        except (ValueError, IndexError):
            pass
    return total


def convert(dxf2dat, folder, stem):
    try:
        subprocess.run([dxf2dat], input=f"{stem}\n{stem}\n", text=True, cwd=folder,
                       stdout=subprocess.DEVNULL, timeout=60)
    except subprocess.TimeoutExpired:
        return 0.0
    dat = pathlib.Path(folder) / f"{stem}.dat"
    return dat_length(dat) if dat.exists() else 0.0


def records(path):
    text = pathlib.Path(path).read_text(errors="replace")
    return sum(1 for line in text.splitlines() if line[:1] in "LAC")


def measure(job):
    dxfprep, dxf2dat, path = job
    try:
        reference = reference_length(path)
    except Exception as error:  # the reference library cannot read it
        print(f"linework_share: {path}: skipped: {error}", file=sys.stderr)
        return path, 0.0, 0.0, 0.0, 0, 0, 0
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(path, pathlib.Path(folder) / "d.dxf")
        direct = convert(dxf2dat, folder, "d")
        prepared = 0.0
        run = subprocess.run([dxfprep, "--quiet", "d.dxf", "p.dxf"], cwd=folder,
                             stderr=subprocess.PIPE, text=True)
        left_out = not_continuous = 0
        if run.returncode == 0:
            prepared = convert(dxf2dat, folder, "p")
            subprocess.run([dxfprep, "--quiet", "d.dxf", "kept.dat"], cwd=folder)
            everything = subprocess.run(
                [dxfprep, "--quiet", "--all-layers", "--dimensions", "--all-linetypes",
                 "d.dxf", "all.dat"], cwd=folder)
            kept = records(pathlib.Path(folder) / "kept.dat")
            if everything.returncode == 0:
                left_out = records(pathlib.Path(folder) / "all.dat") - kept
            solid = subprocess.run([dxfprep, "--quiet", "--all-linetypes", "d.dxf",
                                    "solid.dat"], cwd=folder)
            if solid.returncode == 0:
                not_continuous = records(pathlib.Path(folder) / "solid.dat") - kept
    return (path, reference, direct, prepared, run.returncode, left_out,
            not_continuous)


def share(part, whole):
    return min(1.0, part / whole) if whole > 0 else 1.0


def main():
    dxfprep, dxf2dat, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    with multiprocessing.Pool() as pool:
        results = pool.map(measure, [(dxfprep, dxf2dat, f) for f in files])
    rows = [(p, share(d, r), share(q, r), code, cut, dashed)
            for p, r, d, q, code, cut, dashed in results if r > 0]
    for path, direct, prepared, code, cut, _ in rows:
        print(f"{direct * 100:7.2f} {prepared * 100:7.2f} {code} {cut:6d} {path}")
    print(f"drawings with linework: {len(rows)} of {len(files)}")
    for label, column in (("without dxfprep", 1), ("with dxfprep", 2)):
        values = [row[column] for row in rows]
        print(f"{label}: median {statistics.median(values) * 100:.1f} %, "
              f"mean {statistics.mean(values) * 100:.1f} %, "
              f">= 99 %: {sum(v >= 0.99 for v in values) / len(values) * 100:.1f} % of drawings, "
              f"nothing: {sum(v < 0.001 for v in values) / len(values) * 100:.1f} %")
    print(f"dxfprep refused: {sum(row[3] != 0 for row in rows)}")
    cut = [row for row in rows if row[4] > 0]
    print(f"records left out as annotation, hidden or not continuous: "
          f"{sum(row[4] for row in rows)} in {len(cut)} drawings")
    for path, _, _, _, count, _ in sorted(cut, key=lambda row: -row[4])[:20]:
        print(f"  {count:6d} {path}")
    dashed = [row for row in rows if row[5] > 0]
    print(f"records left out as not continuous lines: {sum(row[5] for row in rows)} "
          f"in {len(dashed)} drawings")


if __name__ == "__main__":
    main()
