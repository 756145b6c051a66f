#!/usr/bin/env python3
"""Draws a DAT file with dat2svg and renders the SVG to PNG in headless
Chromium, at the picture's own size.

Usage: render_png.py [--dat2svg PROGRAM] [--keep-svg SVG] PART.dat OUT.png

Chromium is taken from $CHROMIUM, else the first of chromium and
chromium-browser on PATH; dat2svg from --dat2svg, else $DAT2SVG, else PATH.
Exit status: 0 done, 1 usage error, 2 dat2svg failed, 3 Chromium failed,
77 Chromium not found.
"""

import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

NOT_FOUND = 77


def find_chromium():
    named = os.environ.get("CHROMIUM")
    if named:
        return shutil.which(named)
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


def picture_size(svg_text):
    match = re.search(r'<svg [^>]*width="(\d+)" height="(\d+)"', svg_text)
    if not match:
        raise ValueError("no pixel size in the SVG")
    return int(match.group(1)), int(match.group(2))


def chromium_command(chromium, profile, svg_path, png_path, size):
    command = [chromium, "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--hide-scrollbars",
               "--user-data-dir=" + profile,
               "--window-size=%d,%d" % size,
               "--screenshot=" + os.path.abspath(png_path),
               pathlib.Path(svg_path).resolve().as_uri()]
    # Chromium refuses to run as root inside its own sandbox.
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    return command


def render(dat2svg, chromium, dat_path, png_path, keep_svg):
    with tempfile.TemporaryDirectory(prefix="dat2svg-render-") as work:
        svg_path = keep_svg or os.path.join(work, "picture.svg")
        drawn = subprocess.run([dat2svg, dat_path, svg_path])
        if drawn.returncode not in (0, 3):
            print("render_png: dat2svg failed", file=sys.stderr)
            return 2
        with open(svg_path, encoding="utf-8") as svg:
            size = picture_size(svg.read())
        profile = os.path.join(work, "profile")
        command = chromium_command(chromium, profile, svg_path, png_path, size)
        shot = subprocess.run(command, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, timeout=120)
        if shot.returncode != 0 or not os.path.exists(png_path):
            sys.stderr.write(shot.stderr)
            print("render_png: Chromium failed", file=sys.stderr)
            return 3
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dat2svg", default=os.environ.get("DAT2SVG",
                                                           "dat2svg"))
    parser.add_argument("--keep-svg", help="also keep the SVG here")
    parser.add_argument("dat")
    parser.add_argument("png")
    args = parser.parse_args()
    chromium = find_chromium()
    if not chromium:
        print("render_png: Chromium not found (set CHROMIUM)", file=sys.stderr)
        return NOT_FOUND
    dat2svg = shutil.which(args.dat2svg) or args.dat2svg
    if os.path.exists(args.png):
        os.remove(args.png)
    return render(dat2svg, chromium, args.dat, args.png, args.keep_svg)


if __name__ == "__main__":
    sys.exit(main())
