#!/usr/bin/python3
"""Record numbers that wrap: the machine numbers each kind's records in 16
bits, so that after 32,767 comes -32,768. Where a kind's records pass
32,767, dxfprep warns, counting the records the converter makes (a
polyline's segments each), for the DAT file of one run and the prepared
drawing alike, with --quiet and, with -o, per drawing. The drawings are
made here: 40,000 lines are too large to keep. Both sides of the bound are
tried, and the DAT file shows the wrap the warning tells of.

Usage: record_wrap.py DXFPREP WORK_DIR
"""
import pathlib
import shutil
import subprocess
import sys

WRAP = ("40,000 L records: their numbers pass 32,767 and "
        "wrap on the machine (L32767 is followed by L-32768)")


def drawing(entities):
    return "  0\nSECTION\n  2\nENTITIES\n" + "".join(entities) + "  0\nENDSEC\n  0\nEOF\n"


def lines(count):
    return [f"  0\nLINE\n 10\n{i}\n 20\n0\n 11\n{i}\n 21\n1\n" for i in range(count)]


def circles(count):
    return [f"  0\nCIRCLE\n 10\n{i}\n 20\n0\n 40\n0.25\n" for i in range(count)]


def bulged_polyline(vertices):
    """A closed LWPOLYLINE whose every segment, the closing one too, is an
    arc: one entity, as many A records as vertices."""
    body = "".join(f" 10\n{i}\n 20\n{i % 2}\n 42\n0.5\n" for i in range(vertices))
    return [f"  0\nLWPOLYLINE\n 90\n{vertices}\n 70\n1\n{body}"]


def run(dxfprep, folder, *args):
    done = subprocess.run([dxfprep, *args], cwd=folder, capture_output=True, text=True)
    return done.returncode, done.stderr


def cases(dxfprep, work):
    """(name, what happened, what must happen)"""
    (work / "big.dxf").write_text(drawing(lines(40000)))
    yield ("40,000 lines, one run into the DAT file", run(dxfprep, work, "big.dxf", "big.dat"),
           (0, "dxfprep: LINE: 40,000 copied\n"
               "dxfprep: units: not said\n"
               "dxfprep: wrote 40,000 entities, converted into big.dat\n"
               "dxfprep: the DAT file gets 40,000 L, 0 A and 0 C records\n"
               "dxfprep: the part spans 39999 x 1, from (0, 0) to (39999, 1)\n"
               f"dxfprep: big.dxf: warning: the DAT file gets {WRAP}\n"))
    dat = (work / "big.dat").read_bytes().split(b"\r\n")
    yield ("the DAT file's records around the wrap",
           [record.partition(b"=")[0] for record in dat[32766:32768]],
           [b"L32767", b"L-32768"])
    yield ("40,000 lines, the prepared drawing, --quiet",
           run(dxfprep, work, "--quiet", "big.dxf", "big.out.dxf"),
           (0, f"dxfprep: big.dxf: warning: dxf2dat will make {WRAP}\n"))
    (work / "under.dxf").write_text(drawing(circles(32767)))
    yield ("32,767 circles: the last number the machine has", run(
        dxfprep, work, "under.dxf", "under.dxf.out"),
           (0, "dxfprep: CIRCLE: 32,767 copied\n"
               "dxfprep: units: not said\n"
               "dxfprep: wrote 32,767 entities to under.dxf.out\n"
               "dxfprep: dxf2dat will make 0 L, 0 A and 32,767 C records\n"
               "dxfprep: the part spans 32766.5 x 0.5, from (-0.25, -0.25) to "
               "(32766.25, 0.25)\n"))
    (work / "over.dxf").write_text(drawing(circles(32768)))
    yield ("32,768 circles: one past it", run(dxfprep, work, "over.dxf", "over.dxf.out"),
           (0, "dxfprep: CIRCLE: 32,768 copied\n"
               "dxfprep: units: not said\n"
               "dxfprep: wrote 32,768 entities to over.dxf.out\n"
               "dxfprep: dxf2dat will make 0 L, 0 A and 32,768 C records\n"
               "dxfprep: the part spans 32767.5 x 0.5, from (-0.25, -0.25) to "
               "(32767.25, 0.25)\n"
               "dxfprep: over.dxf: warning: dxf2dat will make 32,768 C records: their "
               "numbers pass 32,767 and wrap on the machine (C32767 is followed by "
               "C-32768)\n"))
    (work / "bulges.dxf").write_text(drawing(bulged_polyline(33000) + lines(10)))
    yield ("one polyline of 33,000 arcs", run(dxfprep, work, "bulges.dxf", "bulges.dat"),
           (0, "dxfprep: LINE: 10 copied\n"
               "dxfprep: LWPOLYLINE: 1 converted\n"
               "dxfprep: units: not said\n"
               "dxfprep: wrote 11 entities, converted into bulges.dat\n"
               "dxfprep: the DAT file gets 10 L, 33,000 A and 0 C records\n"
               # The closing arc's bulge reaches up to 1/2 + 32999 / 4; the
               # last small one, about (32998.125, 0.875) with radius
               # 1.25 sqrt(2) / 2, out to x 32999.00888 and, as the first,
               # down to y -0.00888.
               "dxfprep: the part spans 32999.00888 x 8250.25889, from (0, -0.00888) "
               "to (32999.00888, 8250.25001)\n"
               "dxfprep: bulges.dxf: warning: the DAT file gets 33,000 A records: their "
               "numbers pass 32,767 and wrap on the machine (A32767 is followed by "
               "A-32768)\n"))
    batch = work / "batch"
    batch.mkdir()
    yield ("-o: the drawing that wraps, and one that does not",
           run(dxfprep, work, "-o", "batch", "under.dxf", "big.dxf"),
           (0, "dxfprep: 1/2 under.dxf -> batch/under.dat: 0 L, 0 A and 32,767 C records\n"
               "dxfprep: 2/2 big.dxf -> batch/big.dat: 40,000 L, 0 A and 0 C records\n"
               f"dxfprep: 2/2 big.dxf: warning: the DAT file gets {WRAP}\n"
               "dxfprep: 2 drawings: 2 written, 0 failed\n"))


def main():
    dxfprep, work = sys.argv[1], pathlib.Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    failures = 0
    for name, got, expected in cases(dxfprep, work):
        if got != expected:
            failures += 1
            print(f"record_wrap: FAILED {name}:\n  got      {got!r}\n  expected {expected!r}")
        else:
            print(f"record_wrap: {name}: as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
