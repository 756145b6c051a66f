#!/usr/bin/env python3
"""Prints a closed outline of 32769 L records: 32768 steps of 1 along x,
and one line back to the start. The numbers wrap as the converter writes
them: 32767 is followed by -32768 and -32767."""

import sys

out = sys.stdout.buffer
count = 32769
for i in range(1, count + 1):
    number = i if i <= 32767 else i - 65536
    if i < count:
        ends = (i - 1, 0, i, 0)
    else:
        ends = (count - 1, 0, 0, 0)
    out.write(b"L%3d=%11.5f,%11.5f,%11.5f,%11.5f\r\n" % ((number,) + ends))
