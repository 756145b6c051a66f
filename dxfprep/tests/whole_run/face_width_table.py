#!/usr/bin/python3
"""The committed table of face widths (dxfprep/fonts/face_width_table.cpp)
against the font files it was made from: made again by its script, it must
be the same to the byte. Skipped where fontTools, clang-format-14 or the
fonts are missing.

Usage: face_width_table.py SCRIPT TABLE WORK_DIR
"""
import pathlib
import shutil
import subprocess
import sys

FONTS = pathlib.Path("/usr/share/fonts/truetype")


def main():
    script, table, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    try:
        import fontTools  # noqa: F401
    except ImportError:
        print("fontTools is not installed: skipped")
        return 77
    if not shutil.which("clang-format-14"):
        print("clang-format-14 is not installed: skipped")
        return 77
    for face in ("liberation/LiberationSans-Regular.ttf", "dejavu/DejaVuSans.ttf"):
        if not (FONTS / face).exists():
            print(f"{FONTS / face} is missing: skipped")
            return 77
    work.mkdir(parents=True, exist_ok=True)
    made = work / "face_width_table.cpp"
    subprocess.run([sys.executable, script, str(FONTS), str(made)], check=True)
    if made.read_bytes() != table.read_bytes():
        print(f"FAIL: {table} is not what {script} makes of the fonts in {FONTS}")
        return 1
    print(f"{table.name} is what the fonts make")
    return 0


if __name__ == "__main__":
    sys.exit(main())
