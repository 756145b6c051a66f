#!/usr/bin/env python3
"""dat2svg on 32769 L records, too many to keep as a case: a closed outline
of 32768 steps of 1 along x and one line back, numbered as the converter
numbers them (32767 is followed by -32768). The check must say that the
numbering wraps, and --check must end with status 4.

Usage: wrapped_numbering.py DAT2SVG
"""

import os
import subprocess
import sys
import tempfile

EXPECTED = (
    b"dat2svg: input.dat: 32,769 L, 0 A and 0 C records\n"
    b"dat2svg: input.dat: extents x 0.00000 to 32768.00000, y 0.00000 to 0.00000\n"
    b"dat2svg: input.dat: length to cut 65536.00000\n"
    b"dat2svg: input.dat: 0 open ends, 0 gaps closer than 0.01000, 0 drawn twice, 0 of zero length\n"
    b"dat2svg: input.dat: 32,769 L records: their numbers pass 32,767 and wrap\n")


def main():
    dat2svg = os.path.abspath(sys.argv[1])
    count = 32769
    lines = []
    for i in range(1, count + 1):
        number = i if i <= 32767 else i - 65536
        ends = (i - 1, 0, i, 0) if i < count else (count - 1, 0, 0, 0)
        lines.append(b"L%3d=%11.5f,%11.5f,%11.5f,%11.5f\r\n" % ((number,) + ends))
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "input.dat"), "wb") as f:
            f.write(b"".join(lines))
        run = subprocess.run([dat2svg, "--check", "input.dat", "out.svg"],
                             cwd=work, capture_output=True, timeout=120)
    if run.stderr != EXPECTED or run.returncode != 4 or run.stdout:
        print("status %d, standard error:\n%s" %
              (run.returncode, run.stderr.decode(errors="replace")))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
