#!/usr/bin/env python3
"""End-to-end check of generate_drawing: runs it and reads the drawing back
with a parser of its own, independent of the generator's code. The CAD-style
drawing (--cad) is converted too, and the converter's records counted
against the entities and segments read here.

usage: check_generated_drawing.py GENERATOR SCRATCH_DIR DXF2DAT
"""

import collections
import os
import re
import subprocess
import sys

SIZE = 400_000
REAL = re.compile(rb"-?[0-9]+\.[0-9]{6}\Z")
INTEGER = re.compile(rb" *-?[0-9]+\Z")
REAL_CODES = {10, 20, 30, 11, 21, 31, 12, 22, 40, 41, 42, 43, 49, 50, 51,
              140}
INTEGER_CODES = {62, 66, 70, 71, 72, 73, 76, 77}
# Lines a converter recognises by their text alone: no value may read so.
RESERVED = {b"ENTITIES", b"ENDSEC", b"POINT", b"LINE", b"ARC", b"POLYLINE",
            b"CIRCLE", b"BLOCK", b"VERTEX", b"SEQEND", b"EOF"}
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def generate(generator, path, seed, size=SIZE, kind=()):
    subprocess.run([generator, "--seed", str(seed), *kind, "--size",
                    str(size), path], check=True)
    with open(path, "rb") as file:
        return file.read()


def read_groups(data):
    check(data.endswith(b"\r\n"), "the file does not end in CR LF")
    lines = data[:-2].split(b"\r\n")
    check(all(b"\r" not in l and b"\n" not in l for l in lines),
          "a line end other than CR LF")
    check(len(lines) % 2 == 0, "an odd number of lines")
    groups = []
    for code_line, value in zip(lines[0::2], lines[1::2]):
        heading = groups[-1:] == [(0, b"SECTION")] and code_line == b"  2"
        check(len(code_line) == 3 and code_line.strip().isdigit()
              and code_line == code_line.strip().rjust(3),
              f"group code not right-justified in three columns: {code_line}")
        code = int(code_line)
        if code in REAL_CODES:
            check(REAL.match(value), f"real of group {code} reads {value}")
        if code in INTEGER_CODES:
            check(INTEGER.match(value) and len(value) == 6,
                  f"integer of group {code} reads {value}")
        if code != 0 and not heading:
            check(value not in RESERVED, f"group {code} value reads {value}")
        groups.append((code, value))
    return groups


def split_sections(groups):
    sections, current = [], None
    for index, (code, value) in enumerate(groups):
        if groups[index - 1] == (0, b"SECTION"):
            continue  # the section's name, taken below
        if code == 0 and value == b"SECTION":
            current = []
            sections.append((groups[index + 1][1], current))
        elif code == 0 and value == b"ENDSEC":
            current = None
        elif current is not None:
            current.append((code, value))
    check(groups[-1] == (0, b"EOF"), "the file does not end with EOF")
    return sections


def entities_of(section):
    entities = []
    for code, value in section:
        if code == 0:
            entities.append((value, []))
        elif entities:
            entities[-1][1].append((code, value))
    return entities


def check_polylines(entities, shares=None):
    """Checks the outlines; gives the L and A records they make. With
    `shares`, the percentages of closed and of curved polylines."""
    polylines = closed = curved = 0
    straight_segments = arc_segments = 0
    i = 0
    while i < len(entities):
        name, body = entities[i]
        i += 1
        if name != b"POLYLINE":
            check(name not in (b"VERTEX", b"SEQEND"), f"stray {name}")
            continue
        flags = dict(body)
        check(flags.get(66) == b"     1", "POLYLINE without 66")
        is_closed = flags.get(70) == b"     1"
        polylines += 1
        closed += is_closed
        bulges = []
        while entities[i][0] == b"VERTEX":
            keys = [c for c, _ in entities[i][1]]
            check(keys[:2] == [5, 8] and keys[2:5] == [10, 20, 30],
                  f"VERTEX groups {keys}")
            bulges.append(dict(entities[i][1]).get(42))
            i += 1
        vertices = len(bulges)
        check(2 <= vertices <= 20, f"POLYLINE with {vertices} vertices")
        curved += any(bulges)
        # Each segment takes the bulge of its start vertex; a closed outline
        # gets one more, from its last vertex back to its first.
        starts = bulges if is_closed else bulges[:-1]
        arc_segments += sum(1 for b in starts if b)
        straight_segments += sum(1 for b in starts if not b)
        check(entities[i][0] == b"SEQEND", "POLYLINE without SEQEND")
        i += 1
    check(closed > 0 and curved > 0, "no closed or no curved polyline")
    if shares:
        for what, count, percent in (("closed", closed, shares[0]),
                                     ("curved", curved, shares[1])):
            share = 100 * count / polylines
            check(abs(share - percent) < 6,
                  f"{share:.1f} % of {polylines} polylines {what}")
    return straight_segments, arc_segments


def check_mix(entities):
    counts = collections.Counter(name for name, _ in entities
                                 if name not in (b"VERTEX", b"SEQEND"))
    total = sum(counts.values())
    shares = {b"LINE": 45, b"ARC": 15, b"CIRCLE": 10, b"POLYLINE": 20}
    for name, percent in shares.items():
        share = 100 * counts[name] / total
        check(abs(share - percent) < 3, f"{name} is {share:.1f} % of {total}")
    skipped = counts[b"TEXT"] + counts[b"POINT"] + counts[b"INSERT"]
    check(all(counts[n] for n in (b"TEXT", b"POINT", b"INSERT")),
          "a passed-over kind is missing")
    check(abs(100 * skipped / total - 10) < 3, "passed-over share is off")
    check(set(counts) <= set(shares) | {b"TEXT", b"POINT", b"INSERT"},
          f"unexpected entities {set(counts)}")
    return counts


def check_drawing(data, polyline_shares=None):
    """Checks a drawing; gives its entity counts and the L and A records its
    polylines make."""
    check(SIZE <= len(data) < SIZE + 2000, f"size {len(data)} for {SIZE}")
    sections = split_sections(read_groups(data))
    names = [name for name, _ in sections]
    check(names == [b"HEADER", b"TABLES", b"BLOCKS", b"ENTITIES"],
          f"sections {names}")
    blocks = entities_of(sections[2][1])
    check(any(name == b"LINE" for name, _ in blocks), "no LINE in BLOCKS")
    check(blocks[0][0] == b"BLOCK" and blocks[-1][0] == b"ENDBLK",
          "BLOCKS not made of BLOCK ... ENDBLK")
    entities = entities_of(sections[3][1])
    segments = check_polylines(entities, polyline_shares)
    return check_mix(entities), segments, sections


def check_cad_drawing(data, converter, scratch):
    """The CAD-style drawing: some sixty header variables, every table, a
    plant whose coordinates run to five integer digits; converted, it gives
    one record per LINE, ARC and CIRCLE and per polyline segment."""
    counts, (straight, curved), sections = check_drawing(data, (40, 33))
    header = sections[0][1]
    variables = sum(1 for code, _ in header if code == 9)
    check(55 <= variables <= 65, f"{variables} header variables")
    tables = [value for code, value in sections[1][1]
              if code == 2 and value in (b"VPORT", b"LTYPE", b"LAYER",
                                          b"STYLE", b"VIEW", b"UCS",
                                          b"APPID", b"DIMSTYLE")]
    check(len(set(tables)) == 8, f"tables {tables}")
    widest = max(len(value.split(b".")[0].lstrip(b"-"))
                 for code, value in entities_of(sections[3][1])
                 for code, value in value if code in (10, 20))
    check(widest == 5, f"coordinates of {widest} integer digits at most")
    path = os.path.join(scratch, "cad.dxf")
    with open(path, "wb") as file:
        file.write(data)
    subprocess.run([os.path.abspath(converter)], input=b"cad cad\n",
                   cwd=scratch, stdout=subprocess.DEVNULL, check=True)
    with open(os.path.join(scratch, "cad.dat"), "rb") as file:
        records = collections.Counter(line[:1] for line in
                                      file.read().split(b"\r\n") if line)
    expected = {b"L": counts[b"LINE"] + straight,
                b"A": counts[b"ARC"] + curved,
                b"C": counts[b"CIRCLE"]}
    check(records == expected, f"records {dict(records)} for {expected}")


def main():
    generator, scratch, converter = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(scratch, exist_ok=True)
    first = generate(generator, os.path.join(scratch, "seed7.dxf"), 7)
    again = generate(generator, os.path.join(scratch, "again7.dxf"), 7)
    other = generate(generator, os.path.join(scratch, "seed8.dxf"), 8)
    check(first == again, "the same seed gave different drawings")
    check(first != other, "two seeds gave the same drawing")
    check_drawing(first)
    cad = generate(generator, os.path.join(scratch, "cad7.dxf"), 7,
                   kind=("--cad",))
    check_cad_drawing(cad, converter, scratch)
    tiny = generate(generator, os.path.join(scratch, "tiny.dxf"), 7, 10)
    check(split_sections(read_groups(tiny))[3][1] == [],
          "a size below the frame still got entities")
    for failure in failures[:20]:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
