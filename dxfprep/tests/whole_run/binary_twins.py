#!/usr/bin/env python3
"""Every ASCII drawing of the golden cases (dxfprep's with their options,
the converter's without) written again as binary DXF, in each width of
group code, by a plain model of the format here: each binary twin must give
the same output bytes, report and status as the ASCII drawing. Drawings
holding what binary DXF cannot (comments, a number that is not one, an
integer out of its range, a text with a NUL) are passed over, and counted.
Where the Python has ezdxf, a second writer, drawings it writes in both
forms (R12 and R2000) are compared the same way.

Usage: binary_twins.py DXFPREP WORK_DIR
"""
import pathlib
import re
import shutil
import struct
import subprocess
import sys

TESTS = pathlib.Path(__file__).parent.parent
ROOT = TESTS.parent.parent
SENTINEL = b"AutoCAD Binary DXF\r\n\x1a\x00"
DECIMAL = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")
WHOLE = re.compile(r"[+-]?\d+")
INTEGERS = {"h": (-2**15, 2**15 - 1), "i": (-2**31, 2**31 - 1),
            "q": (-2**63, 2**63 - 1), "B": (0, 255)}


def kind(code):
    def within(low, high):
        return low <= code <= high
    if (within(10, 59) or within(110, 149) or within(210, 239)
            or within(460, 469) or within(1010, 1059)):
        return "d"
    if (within(60, 79) or within(170, 179) or within(270, 289)
            or within(370, 389) or within(400, 409) or within(1060, 1070)):
        return "h"
    if within(90, 99) or within(420, 459) or code == 1071:
        return "i"
    if within(160, 169):
        return "q"
    if within(290, 299):
        return "B"
    if within(310, 319) or code == 1004:
        return "chunk"
    return "s"


def lines_of(data):
    """The lines as dxfprep splits them: LF, CR LF, CR CR LF or lone CR."""
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    return re.split(rb"\r\r\n|\r\n|\n|\r", data)


def binary(data, one_byte):
    """The binary twin, or None where binary DXF cannot hold the drawing."""
    lines = lines_of(data)
    if lines and lines[-1] == b"":
        lines.pop()
    if len(lines) % 2:
        return None
    out = [SENTINEL]
    for i in range(0, len(lines), 2):
        text = lines[i].strip(b" \t")
        if not WHOLE.fullmatch(text.decode("latin-1")):
            return None
        code = int(text)
        value = lines[i + 1]
        if code == 999 or not 0 <= code < 2**16 or b"\0" in value:
            return None
        if one_byte:
            out.append(bytes([code]) if code < 255
                       else b"\xff" + struct.pack("<H", code))
        else:
            out.append(struct.pack("<H", code))
        what = kind(code)
        plain = value.strip(b" \t").decode("latin-1")
        if what == "s":
            out.append(value + b"\0")
        elif what == "d":
            if not DECIMAL.fullmatch(plain):
                return None
            number = float(plain)
            if number in (float("inf"), float("-inf")):
                return None
            out.append(struct.pack("<d", number))
        elif what == "chunk":
            try:
                chunk = bytes.fromhex(plain)
            except ValueError:
                return None
            if len(chunk) > 255 or chunk.hex().upper() != plain.upper():
                return None
            out.append(bytes([len(chunk)]) + chunk)
        else:
            if not WHOLE.fullmatch(plain):
                return None
            low, high = INTEGERS[what]
            number = int(plain)
            if not low <= number <= high:
                return None
            out.append(struct.pack("<" + what, number))
    return b"".join(out)


def drawings():
    """(name, bytes, options) of each ASCII drawing that dxfprep prepares."""
    for case in sorted((TESTS / "golden").iterdir()):
        source = case / "files" / "input.dxf"
        if not source.is_file() or not (case / "args").is_file():
            continue
        args = [a for a in (case / "args").read_text().split("\n") if a]
        if args[-2:-1] != ["input.dxf"] or args[-1] not in ("output.dxf", "output.dat"):
            continue
        yield case.name, source.read_bytes(), args[:-2] + ["d.dxf", args[-1]]
    for source in sorted((ROOT / "tests" / "golden").glob("*/files/*.dxf")):
        if not source.is_file() or source.is_symlink():
            continue
        yield "converter " + source.parent.parent.name, source.read_bytes(), [
            "d.dxf", "output.dat"]


# Where messages point: a line of an ASCII file, a byte offset of a binary,
# in brackets or at the head of a warning.
PLACE = re.compile(rb"(\(|warning: )(line|offset) \d+")


def ezdxf_drawings(work):
    """(name, ASCII bytes, binary bytes) of drawings that ezdxf writes."""
    try:
        import ezdxf
    except ImportError:
        return
    import random
    generator = random.Random(28)
    for version in ("R12", "R2000"):
        doc = ezdxf.new(version)
        block = doc.blocks.new("HOLE")
        block.add_circle((0, 0), generator.uniform(0.5, 3))
        space = doc.modelspace()
        for _ in range(40):
            x, y = generator.uniform(-1e3, 1e3), generator.uniform(-1e3, 1e3)
            space.add_line((x, y), (x + generator.uniform(-50, 50), y + 1 / 3))
            space.add_arc((x, y), generator.uniform(0.1, 99),
                          generator.uniform(0, 360), generator.uniform(0, 360))
            space.add_circle((y, x), generator.uniform(1e-3, 1e3))
            points = [(x, y, 0, 0, generator.uniform(-1, 1)),
                      (x + 7, y, 0, 0, 0), (x + 7, y + 7, 0, 0, 0)]
            if version == "R12":
                space.add_polyline2d(points, format="xyseb", close=True)
            else:
                space.add_lwpolyline(points, format="xyseb", close=True)
            space.add_blockref("HOLE", (x, -y), dxfattribs={"rotation": x})
        if version != "R12":
            space.add_ellipse((5, 5), (10, 3), 0.4, 0, 4)
            space.add_spline([(0, 0), (3, 7), (9, -2), (12, 4)])
        ascii_name, binary_name = work / f"{version}.dxf", work / f"{version}-bin.dxf"
        doc.saveas(ascii_name)
        doc.saveas(binary_name, fmt="bin")
        yield f"ezdxf {version}", ascii_name.read_bytes(), binary_name.read_bytes()


def run(dxfprep, folder, data, args):
    folder.mkdir(parents=True)
    (folder / "d.dxf").write_bytes(data)
    done = subprocess.run([dxfprep, *args], cwd=folder, capture_output=True)
    output = folder / args[-1]
    return (done.returncode, PLACE.sub(rb"\1PLACE", done.stderr),
            output.read_bytes() if output.exists() else None)


def main():
    dxfprep, work = sys.argv[1], pathlib.Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    failures, compared, passed_over = [], 0, 0
    for number, (name, data, args) in enumerate(drawings()):
        if data.startswith(SENTINEL):
            continue
        ascii_run = run(dxfprep, work / f"{number}-ascii", data, args)
        if ascii_run[0] != 0:
            continue
        for one_byte in (True, False):
            twin = binary(data, one_byte)
            if twin is None:
                passed_over += 1
                continue
            width = "one-byte" if one_byte else "two-byte"
            twin_run = run(dxfprep, work / f"{number}-{width}", twin, args)
            compared += 1
            if twin_run != ascii_run:
                failures.append(f"{name} ({width} codes): status {twin_run[0]}, "
                                f"{twin_run[1].decode(errors='replace')!r}")
    work.mkdir(parents=True, exist_ok=True)
    for name, ascii_data, binary_data in ezdxf_drawings(work):
        for output in ("output.dat", "output.dxf"):
            args = ["d.dxf", output]
            runs = [run(dxfprep, work / f"{name}-{kind}-{output}".replace(" ", "-"),
                        data, args)
                    for kind, data in (("ascii", ascii_data), ("binary", binary_data))]
            compared += 1
            if runs[0][0] != 0 or runs[0] != runs[1]:
                failures.append(f"{name} into {output}: {runs[0][:2]} / {runs[1][:2]}")
    print(f"{compared} binary twins compared, {passed_over} passed over")
    for failure in failures:
        print("MISMATCH", failure)
    if compared < 100:
        print("too few drawings compared")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
