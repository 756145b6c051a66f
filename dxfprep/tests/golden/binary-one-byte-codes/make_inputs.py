#!/usr/bin/env python3
"""Writes the inputs of the binary golden cases, run once by hand and the
bytes committed: one drawing as a binary file of one-byte codes (R12 and
older), of two-byte codes (R13 and later), as its ASCII twin, and the
two-byte file cut short in the middle of a double.

    python3 make_inputs.py     (from this folder; writes the sibling cases)
"""

import pathlib
import struct

SENTINEL = b"AutoCAD Binary DXF\r\n\x1a\x00"

# The drawing: a LINE with extended data (codes above 254, which a file of
# one-byte codes leads with 255, and a binary chunk), an ARC, a CIRCLE of
# radius 0.1 (no double holds it exactly), a closed LWPOLYLINE (32- and
# 16-bit integers) and flags, 64-bit integers and a chunk it passes over.
GROUPS = [
    (0, "SECTION"), (2, "HEADER"),
    (9, "$INSUNITS"), (70, 4),
    (0, "ENDSEC"),
    (0, "SECTION"), (2, "TABLES"),
    (0, "TABLE"), (2, "LAYER"), (70, 1),
    (0, "LAYER"), (2, "CUT"), (70, 0), (62, 1), (6, "CONTINUOUS"),
    (0, "ENDTAB"),
    (0, "ENDSEC"),
    (0, "SECTION"), (2, "ENTITIES"),
    (0, "LINE"), (8, "CUT"), (10, 0.0), (20, 0.0), (11, 100.5), (21, 0.0),
    (1001, "SHOP"), (1000, "cut first"), (1070, -2), (1040, 0.25),
    (1004, bytes([0x01, 0xAB, 0xFF])),
    (0, "ARC"), (8, "CUT"), (10, 50.0), (20, 10.0), (40, 4.75),
    (50, 0.0), (51, 90.0),
    (0, "CIRCLE"), (8, "CUT"), (10, 20.0), (20, 20.0), (40, 0.1),
    (290, 1), (160, -5000000000), (310, bytes([0x00, 0x10])),
    (0, "LWPOLYLINE"), (8, "CUT"), (90, 3), (70, 1),
    (10, 0.0), (20, 40.0), (10, 10.0), (20, 40.0), (10, 5.0), (20, 45.0),
    (0, "ENDSEC"),
    (0, "EOF"),
]

INT16 = {62, 70, 1070}
INT32 = {90}
INT64 = {160}
FLAG = {290}


def ascii_text(value):
    if isinstance(value, bytes):
        return value.hex().upper()
    if isinstance(value, float):
        return repr(value)  # the shortest text that reads back the same
    return str(value)


def binary_code(code, one_byte):
    if not one_byte:
        return struct.pack("<H", code)
    if code < 255:
        return bytes([code])
    return b"\xff" + struct.pack("<H", code)


def binary_value(code, value):
    if isinstance(value, bytes):
        return bytes([len(value)]) + value
    if isinstance(value, float):
        return struct.pack("<d", value)
    if code in INT16:
        return struct.pack("<h", value)
    if code in INT32:
        return struct.pack("<i", value)
    if code in INT64:
        return struct.pack("<q", value)
    if code in FLAG:
        return bytes([value])
    return value.encode("ascii") + b"\x00"


def binary(one_byte):
    return SENTINEL + b"".join(
        binary_code(code, one_byte) + binary_value(code, value)
        for code, value in GROUPS)


def ascii_drawing():
    return "".join(f"{code:3d}\r\n{ascii_text(value)}\r\n"
                   for code, value in GROUPS).encode("ascii")


def write(case, data):
    folder = pathlib.Path(__file__).resolve().parent.parent / case / "files"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "input.dxf").write_bytes(data)


two_byte = binary(one_byte=False)
write("binary-one-byte-codes", binary(one_byte=True))
write("binary-two-byte-codes", two_byte)
write("binary-layers-listed", two_byte)
write("binary-ascii-twin", ascii_drawing())
# Cut within the 8 bytes of the LINE's end x (11, 100.5): 3 of them left.
end_x = two_byte.index(struct.pack("<H", 11) + struct.pack("<d", 100.5))
write("error-binary-cut-short", two_byte[:end_x + 2 + 3])
print("cut short at offset", end_x + 2 + 3)
