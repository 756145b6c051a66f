#!/usr/bin/python3
"""Writes face_width_table.cpp beside this script: the advance widths of the
printable ASCII characters (32 to 126) in the TrueType faces that drawings
name most, so that --text can letter a line as wide as the drawing's font
sets it.

The widths come from free faces whose widths match those of the faces
drawings name: Liberation Sans, Sans Narrow, Serif and Mono (made to the
widths of Arial, Arial Narrow, Times New Roman and Courier New), and the
DejaVu faces under their own names. Each width is kept in the face's own
units beside the height of its H in the same units, so the table holds
whole numbers exactly as the font files do.

Run it again (and commit face_width_table.cpp) when the list changes:

  dxfprep/fonts/make_face_widths.py [FONT_FOLDER [OUTPUT.cpp]]

FONT_FOLDER holds the .ttf files (default /usr/share/fonts/truetype, as
Debian's fonts-liberation and fonts-dejavu-core install them); OUTPUT.cpp
is written instead of face_width_table.cpp where given. Needs
fontTools (python3-fonttools); the output is formatted by clang-format-14.
"""
import pathlib
import subprocess
import sys

from fontTools.ttLib import TTFont

# (the face file, the names of the drawing's font it stands for: file names
# without their extension and family names, compared without regard to case).
FACES = [
    ("liberation/LiberationSans-Regular.ttf",
     ["arial", "Arial", "LiberationSans-Regular", "Liberation Sans"]),
    ("liberation/LiberationSans-Bold.ttf",
     ["arialbd", "Arial Bold", "LiberationSans-Bold"]),
    ("liberation/LiberationSansNarrow-Regular.ttf",
     ["arialn", "Arial Narrow", "LiberationSansNarrow-Regular",
      "Liberation Sans Narrow"]),
    ("liberation/LiberationSerif-Regular.ttf",
     ["times", "Times New Roman", "LiberationSerif-Regular",
      "Liberation Serif"]),
    ("liberation/LiberationSerif-Bold.ttf",
     ["timesbd", "Times New Roman Bold", "LiberationSerif-Bold"]),
    ("liberation/LiberationMono-Regular.ttf",
     ["cour", "courbd", "Courier New", "LiberationMono-Regular",
      "Liberation Mono"]),
    ("dejavu/DejaVuSans.ttf", ["DejaVuSans", "DejaVu Sans"]),
    ("dejavu/DejaVuSerif.ttf", ["DejaVuSerif", "DejaVu Serif"]),
    ("dejavu/DejaVuSansMono.ttf", ["DejaVuSansMono", "DejaVu Sans Mono"]),
]

NOTICE = """\
// Made by dxfprep/fonts/make_face_widths.py from the font files named
// below; not to be edited. Only the faces' advance widths and the heights
// of their H are taken.
//
// Liberation Sans, Sans Narrow, Serif and Mono, as Debian's fonts-liberation
// (1.07) holds them: Copyright (C) 2007 Red Hat, Inc. All rights reserved.
// LIBERATION is a trademark of Red Hat, Inc. Licensed under the GNU General
// Public License v.2 with the font exception: a document that uses the font,
// or embeds it or unaltered portions of it, is not by that alone covered by
// the GNU General Public License.
//
// DejaVu Sans, Serif and Sans Mono, as Debian's fonts-dejavu-core holds
// them: Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. Bitstream
// Vera is a trademark of Bitstream, Inc. DejaVu changes are in public
// domain. The Bitstream Vera licence permits anyone to reproduce and
// distribute the Font Software, provided the copyright and trademark
// notices and this permission notice appear in all copies.
"""


def widths_of(path):
    font = TTFont(path)
    cmap = font.getBestCmap()
    glyphs = font["glyf"]
    cap = glyphs[cmap[ord("H")]]
    advances = [font["hmtx"][cmap[code]][0] for code in range(32, 127)]
    return font["name"].getDebugName(4), cap.yMax, advances


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1
                          else "/usr/share/fonts/truetype")
    out = [NOTICE, '#include "curves/face_widths.h"\n\nnamespace dxfprep {\n\n']
    out.append("const FaceWidths faceWidths[] = {\n")
    for file, names in FACES:
        face, cap, advances = widths_of(folder / file)
        name_list = ", ".join(f'"{name}"' for name in names)
        out.append(f'    {{"{face}", {{{name_list}}}, {cap}, {{')
        out.append(", ".join(str(a) for a in advances))
        out.append("}},\n")
    out.append("};\n")
    out.append(f"const int faceWidthCount = {len(FACES)};\n\n")
    out.append("}  // namespace dxfprep\n")
    text = "".join(out)
    here = pathlib.Path(__file__).resolve().parent
    formatted = subprocess.run(
        ["clang-format-14", f"--style=file:{here.parent.parent / '.clang-format'}",
         "--assume-filename=face_width_table.cpp"],
        input=text, capture_output=True, text=True, check=True).stdout
    output = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else here / "face_width_table.cpp"
    output.write_text(formatted)


if __name__ == "__main__":
    main()
