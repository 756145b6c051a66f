"""A small reader for the PNG files that Chromium writes: 8-bit RGB or
RGBA, not interlaced. Standard library only."""

import struct
import zlib


def _paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = (abs(estimate - left), abs(estimate - up),
                 abs(estimate - up_left))
    if distances[0] <= distances[1] and distances[0] <= distances[2]:
        return left
    return up if distances[1] <= distances[2] else up_left


def _unfilter(kind, line, previous, step):
    out = bytearray(line)
    for i in range(len(out)):
        left = out[i - step] if i >= step else 0
        up = previous[i]
        up_left = previous[i - step] if i >= step else 0
        if kind == 1:
            out[i] = (out[i] + left) & 255
        elif kind == 2:
            out[i] = (out[i] + up) & 255
        elif kind == 3:
            out[i] = (out[i] + (left + up) // 2) & 255
        elif kind == 4:
            out[i] = (out[i] + _paeth(left, up, up_left)) & 255
    return out


class Image:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG file")
        position, packed = 8, b""
        while position < len(data):
            length, kind = struct.unpack(">I4s", data[position:position + 8])
            body = data[position + 8:position + 8 + length]
            if kind == b"IHDR":
                (self.width, self.height, depth, colour, _, _,
                 interlace) = struct.unpack(">IIBBBBB", body)
                if depth != 8 or colour not in (2, 6) or interlace:
                    raise ValueError("unsupported PNG layout")
                self.step = 3 if colour == 2 else 4
            elif kind == b"IDAT":
                packed += body
            position += 12 + length
        raw = zlib.decompress(packed)
        stride = self.width * self.step
        previous = bytearray(stride)
        self.rows = []
        for y in range(self.height):
            start = y * (stride + 1)
            line = raw[start + 1:start + 1 + stride]
            previous = _unfilter(raw[start], line, previous, self.step)
            self.rows.append(previous)

    def rgb(self, x, y):
        row, i = self.rows[y], x * self.step
        return row[i], row[i + 1], row[i + 2]
