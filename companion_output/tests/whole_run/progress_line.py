#!/usr/bin/env python3
"""The progress line of dxfprep and dat2svg: on a terminal (a
pseudo-terminal here) a long run shows one line on standard error,
rewritten in place with CR and cleared before the report; with standard
error not a terminal nothing of it. COMPANION_PROGRESS_AFTER_MS lowers the
wait before the first line, so that a run of any length shows it: nothing
is timed.

Usage: progress_line.py DXFPREP DAT2SVG
"""

import os
import pty
import select
import subprocess
import sys
import tempfile


def big_drawing(path, lines):
    with open(path, "w") as out:
        out.write("  0\nSECTION\n  2\nENTITIES\n")
        for i in range(lines):
            out.write(f"  0\nLINE\n  8\n0\n 10\n{i}\n 20\n0\n 11\n{i + 1}\n"
                      f" 21\n0\n")
        out.write("  0\nENDSEC\n  0\nEOF\n")


def big_dat(path, records):
    with open(path, "wb") as out:
        for i in range(records):
            out.write(f"L{i % 30000 + 1:3d}={i:11.5f},{0:11.5f},"
                      f"{i + 1:11.5f},{0:11.5f}\r\n".encode())


def on_terminal(command, work, env):
    """Runs command with standard error on a pseudo-terminal: its status
    and all it wrote there."""
    master, slave = pty.openpty()
    run = subprocess.Popen(command, cwd=work, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=slave)
    os.close(slave)
    seen = b""
    while True:
        ready, _, _ = select.select([master], [], [], 60)
        if not ready:
            run.kill()
            break
        try:
            piece = os.read(master, 65536)
        except OSError:  # the other side closed
            break
        if not piece:
            break
        seen += piece
    os.close(master)
    return run.wait(timeout=60), seen


def check(name, command, work, label, report):
    ok = True
    env = dict(os.environ, COMPANION_PROGRESS_AFTER_MS="1")
    status, seen = on_terminal(command, work, env)
    # The terminal turns LF into CR LF; the line itself uses CR alone.
    text = seen.replace(b"\r\n", b"\n")
    progress = b"\r" + label + b": "
    first = text.find(progress)
    if status != 0 or first < 0 or b" MB read" not in text[first:]:
        print(f"FAILED {name}: status {status}, no progress line: {seen[:300]!r}")
        return False
    # Cleared before the report: spaces over it, then CR, then the report
    # on a line of its own.
    at_report = text.find(report)
    cleared = text.rfind(b"\r", 0, at_report)
    if at_report < 0 or text[cleared - 1:cleared] != b" " or \
            text[at_report - 1:at_report] != b"\r":
        print(f"FAILED {name}: the line is not cleared before the report: "
              f"{text[-400:]!r}")
        ok = False
    # Without a terminal: the report alone.
    plain = subprocess.run(command, cwd=work, env=env, capture_output=True,
                           timeout=120)
    if b"\r" in plain.stderr or b"MB read" in plain.stderr:
        print(f"FAILED {name}: a progress line without a terminal: "
              f"{plain.stderr[:300]!r}")
        ok = False
    return ok


def main():
    dxfprep, dat2svg = sys.argv[1], sys.argv[2]
    ok = True
    with tempfile.TemporaryDirectory() as work:
        big_drawing(os.path.join(work, "big.dxf"), 100000)
        big_dat(os.path.join(work, "big.dat"), 100000)
        ok &= check("dxfprep", [dxfprep, "big.dxf", "out.dat"], work,
                    b"dxfprep: big.dxf", b"dxfprep: LINE: ")
        ok &= check("dat2svg", [dat2svg, "big.dat", "out.svg"], work,
                    b"dat2svg: big.dat", b"dat2svg: big.dat: 100,000 L")
    sys.exit(0 if ok else 1)


main()
