#!/usr/bin/env python3
"""Every picture dat2svg makes from the test inputs is well-formed XML, as
xmllint sees it; an input too large for a picture makes none.

Usage: check_xml.py DAT2SVG PART.dat...
Exit status 77 (skipped) when xmllint is not found ($XMLLINT or PATH).
"""

import os
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77


def main():
    xmllint = shutil.which(os.environ.get("XMLLINT", "xmllint"))
    if not xmllint:
        print("xmllint not found: well-formedness check skipped")
        return SKIPPED
    dat2svg, inputs = sys.argv[1], sys.argv[2:]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        svg_path = os.path.join(work, "picture.svg")
        for dat_path in inputs:
            if os.path.exists(svg_path):
                os.remove(svg_path)
            drawn = subprocess.run([dat2svg, dat_path, svg_path],
                                   stderr=subprocess.DEVNULL)
            if drawn.returncode == 2 and not os.path.exists(svg_path):
                continue  # too large for a picture: none is made
            checked = subprocess.run([xmllint, "--noout", svg_path])
            if drawn.returncode not in (0, 3) or checked.returncode != 0:
                failures += 1
                print("FAILED: %s" % dat_path)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
