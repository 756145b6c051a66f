#!/usr/bin/env python3
"""Draws a DAT file with dat2svg and renders the SVG to PNG in headless
Chromium, at the picture's own size.

Usage: render_png.py [--dat2svg PROGRAM] [--keep-svg SVG] [--] PART.dat
                     OUT.png [DAT2SVG-OPTION...]

Options after the two file names go to dat2svg (--moves, --no-arrows...).
dat2svg is taken from --dat2svg, else $DAT2SVG, else beside this script,
else the project's build folders (build/release/dat2svg/dat2svg and the like),
else PATH. Chromium is taken from $CHROMIUM, else the first of chromium
and chromium-browser on PATH.
Exit status: 0 done, 1 usage error, 2 dat2svg missing or failed,
3 Chromium failed, 77 Chromium not found.
"""

import argparse
import glob
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

USAGE_ERROR = 1
DAT2SVG_FAILED = 2
CHROMIUM_FAILED = 3
NOT_FOUND = 77

HERE = pathlib.Path(__file__).resolve().parent
PROJECT = HERE.parent.parent


def say(message):
    print("render_png: " + message, file=sys.stderr)


def find_dat2svg(named):
    if named:
        return shutil.which(named) or (named if os.path.isfile(named)
                                       else None)
    beside = HERE / "dat2svg"
    candidates = [str(beside)] + sorted(
        glob.glob(str(PROJECT / "build" / "*" / "dat2svg" / "dat2svg")) +
        glob.glob(str(PROJECT / "build" / "dat2svg" / "dat2svg")),
        key=os.path.getmtime, reverse=True)
    for candidate in candidates:
        if os.path.isfile(candidate) and os.access(candidate, os.X_OK):
            return candidate
    return shutil.which("dat2svg")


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
    command = [chromium, "--headless", "--disable-gpu", "--disable-quic",
               "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync",
               "--hide-scrollbars", "--user-data-dir=" + profile,
               "--window-size=%d,%d" % size,
               "--screenshot=" + os.path.abspath(png_path),
               pathlib.Path(svg_path).resolve().as_uri()]
    # Chromium refuses to run as root inside its own sandbox.
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    return command


def render(dat2svg, chromium, args):
    with tempfile.TemporaryDirectory(prefix="dat2svg-render-") as work:
        svg_path = args.keep_svg or os.path.join(work, "picture.svg")
        drawn = subprocess.run([dat2svg] + args.options +
                               ["--", args.dat, svg_path])
        if drawn.returncode not in (0, 3, 4) or not os.path.exists(svg_path):
            say("dat2svg failed (status %d)" % drawn.returncode)
            return DAT2SVG_FAILED
        with open(svg_path, encoding="utf-8") as svg:
            size = picture_size(svg.read())
        profile = os.path.join(work, "profile")
        command = chromium_command(chromium, profile, svg_path, args.png,
                                   size)
        try:
            shot = subprocess.run(command, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, text=True,
                                  timeout=120)
        except subprocess.TimeoutExpired:
            say("Chromium did not finish within 120 s")
            return CHROMIUM_FAILED
        if shot.returncode != 0 or not os.path.exists(args.png):
            sys.stderr.write(shot.stderr)
            say("Chromium failed")
            return CHROMIUM_FAILED
    return 0


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.splitlines()[0],
        usage="%(prog)s [--dat2svg PROGRAM] [--keep-svg SVG] PART.dat "
              "OUT.png [DAT2SVG-OPTION...]")
    parser.add_argument("--dat2svg", default=os.environ.get("DAT2SVG"),
                        help="the dat2svg program to use")
    parser.add_argument("--keep-svg", help="also keep the SVG here")
    parser.add_argument("dat")
    parser.add_argument("png")
    parser.add_argument("options", nargs=argparse.REMAINDER,
                        help="options for dat2svg")
    args = parser.parse_args()
    dat2svg = find_dat2svg(args.dat2svg)
    if not dat2svg:
        if args.dat2svg:
            say("no program %s; give the path of dat2svg with --dat2svg"
                % args.dat2svg)
        else:
            say("dat2svg not found beside this script, in %s or on PATH; "
                "build it (cmake --workflow --preset release, in %s) or "
                "give its path with --dat2svg"
                % (PROJECT / "build", PROJECT))
        return DAT2SVG_FAILED
    if args.dat != "-" and not os.path.exists(args.dat):
        say("no DAT file %s" % args.dat)
        return USAGE_ERROR
    chromium = find_chromium()
    if not chromium:
        say("Chromium not found: install it (apt-get install chromium) or "
            "name it in $CHROMIUM")
        return NOT_FOUND
    try:
        if os.path.exists(args.png):
            os.remove(args.png)
        return render(dat2svg, chromium, args)
    except OSError as error:
        say(str(error))
        return CHROMIUM_FAILED
    except ValueError as error:
        say(str(error))
        return DAT2SVG_FAILED


if __name__ == "__main__":
    sys.exit(main())
