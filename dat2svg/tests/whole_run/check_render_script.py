#!/usr/bin/env python3
"""render_png.py as a user meets it when something is missing: it says
what to do, with a status of its own and no Python traceback.

Usage: check_render_script.py RENDER_SCRIPT
"""

import os
import shutil
import subprocess
import sys
import tempfile


def main():
    script = os.path.abspath(sys.argv[1])
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        # A copy far from any build folder, with nothing named dat2svg on
        # PATH, finds no program.
        lonely = os.path.join(work, "tools", "render_png.py")
        os.makedirs(os.path.dirname(lonely))
        shutil.copyfile(script, lonely)
        open(os.path.join(work, "part.dat"), "wb").close()
        env = dict(os.environ, PATH="/usr/bin:/bin")
        env.pop("DAT2SVG", None)
        cases = [
            ("no dat2svg anywhere", [lonely, "part.dat", "part.png"], 2,
             "render_png: dat2svg not found beside this script"),
            ("a dat2svg that is not there",
             [script, "--dat2svg", os.path.join(work, "none"), "part.dat",
              "part.png"], 2, "give the path of dat2svg with --dat2svg"),
            ("no DAT file", [script, "missing.dat", "part.png"], 1,
             "render_png: no DAT file missing.dat"),
        ]
        for name, args, status, message in cases:
            got = subprocess.run([sys.executable] + args, cwd=work, env=env,
                                 capture_output=True, text=True, timeout=60)
            if (got.returncode != status or message not in got.stderr or
                    "Traceback" in got.stderr):
                failures += 1
                print("FAILED: %s: status %d\n%s" % (name, got.returncode,
                                                     got.stderr))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
