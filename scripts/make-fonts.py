#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Regenerates the application fonts in Resources/Fonts from Debian's font packages.

The user interface asks for the letter family "QVN Oxygen" (regular, bold and light) and the
number family "Oxygen Mono". Debian's fonts-oxygen ships Oxygen Sans regular and bold and
Oxygen Mono; it has no light face, so the light weight comes from fonts-open-sans (Open Sans
Light, the closest free humanist sans). The faces are renamed in their name tables only; the
outlines are untouched. Needs python3-fonttools, fonts-oxygen and fonts-open-sans:

    apt-get install -y python3-fonttools fonts-oxygen fonts-open-sans
    /usr/bin/python3 scripts/make-fonts.py
"""
import datetime
import os
import shutil
import subprocess
import sys

from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

OXYGEN = "/usr/share/fonts/truetype/oxygen"
OPEN_SANS = "/usr/share/fonts/truetype/open-sans"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "Fonts")
FAMILY = "QVN Oxygen"

# (source file, output file, style name, OS/2 weight class, micro sign redrawn)
LETTER_FACES = [
    (os.path.join(OXYGEN, "Oxygen-Sans.ttf"), "QVN-Oxygen-Regular.ttf", "Regular", 400, True),
    (os.path.join(OXYGEN, "Oxygen-Sans-Bold.ttf"), "QVN-Oxygen-Bold.ttf", "Bold", 700, True),
    (os.path.join(OPEN_SANS, "OpenSans-Light.ttf"), "QVN-Oxygen-Light.ttf", "Light", 300, False),
]


# The licences ask for the changes to be noted; the light face must not pass for Oxygen.
OXYGEN_NOTE = """Fonts of Quvexal taken from Oxygen (Debian package fonts-oxygen {version}):

- QVN-Oxygen-Regular.ttf and QVN-Oxygen-Bold.ttf are Oxygen Sans Regular and Bold, MODIFIED by
  the Quvexal project on {date} (scripts/make-fonts.py): the family, style, full and
  PostScript names in the font's name table were changed to "QVN Oxygen", and the micro sign
  (U+00B5), which Oxygen Sans draws like a "u", was redrawn as the face's own "u" with the
  descender stem of its "p", so that "µT" cannot be read as "uT"; every other outline, the
  metrics and everything else are unchanged. The modified fonts are under the same licence as
  the originals, quoted below.
- OxygenMono-Regular.ttf is Oxygen Mono Regular, unchanged.
- QVN-Oxygen-Light.ttf is NOT an Oxygen face: it is Open Sans Light, see LICENSE-OpenSans.txt.

The licence of the Oxygen fonts, as Debian ships it (/usr/share/doc/fonts-oxygen/copyright):

"""

OPEN_SANS_NOTE = """QVN-Oxygen-Light.ttf is not an Oxygen face: it is Open Sans Light (Debian package fonts-open-sans
{version}; digitized data copyright (c) 2010-2011, Google Corporation), MODIFIED by the Quvexal
project on {date} (scripts/make-fonts.py): the family, style, full and PostScript names in
its name table were changed so that it serves as the light weight of the interface's letter
family "QVN Oxygen", which Oxygen itself does not have; the outlines and metrics are unchanged.
The file name follows that family, not the font's origin. Licensed under the Apache License,
version 2.0, quoted below.

"""


def package_version(package):
    return subprocess.run(["dpkg-query", "-W", "-f", "${Version}", package], check=True,
                          capture_output=True, text=True).stdout


def set_name(table, name_id, text):
    # Both the Macintosh and the Windows records, so every platform's font loader agrees.
    table.setName(text, name_id, 1, 0, 0)
    table.setName(text, name_id, 3, 1, 0x409)


def rename(source, target, style, redraw_micro=False):
    font = TTFont(source)
    if redraw_micro:
        redraw_micro_sign(font)
    names = font["name"]
    # Drop any typographic family of the source (Open Sans carries "Open Sans"/"Light"), so
    # the loader sees one family whatever name record it prefers.
    names.removeNames(nameID=16)
    names.removeNames(nameID=17)
    names.removeNames(nameID=21)
    names.removeNames(nameID=22)
    set_name(names, 1, FAMILY)
    set_name(names, 2, style)
    set_name(names, 4, f"{FAMILY} {style}")
    set_name(names, 6, f"{FAMILY.replace(' ', '')}-{style}")
    set_name(names, 3, f"Quvexal : {FAMILY} {style} : renamed from {os.path.basename(source)}")
    if style not in ("Regular", "Bold"):
        # A weight outside regular/bold is announced through the typographic names.
        set_name(names, 16, FAMILY)
        set_name(names, 17, style)
    font.save(target)


def redraw_micro_sign(font):
    """Oxygen Sans draws the micro sign (U+00B5) as a plain "u" without a descender, so "µT"
    reads "uT". The sign is drawn anew from the face's own "u" and the descender stem of its
    "p": the left stem of the "u" carried down to the descender, as the Greek mu is written."""
    glyphs = font.getGlyphSet()
    glyf = font["glyf"]
    cmap = font.getBestCmap()
    micro = cmap[0xB5]
    letter_u = glyf["u"]
    letter_p = glyf["p"]
    u_points, _, _ = letter_u.getCoordinates(glyf)
    p_points, _, _ = letter_p.getCoordinates(glyf)
    p_bottom = min(y for _, y in p_points)
    stem = sorted(x for x, y in p_points if y == p_bottom)
    if len(stem) < 2:
        sys.exit("the p of the face has no flat descender to take the stem from")
    stem_width = stem[-1] - stem[0]
    u_left = min(x for x, _ in u_points)
    pen = TTGlyphPen(glyphs)
    glyphs["u"].draw(pen)
    # Clockwise, as the outer contours of the face; it overlaps the stem of the "u" up to
    # x-height / 3 so that no seam shows.
    top = max(y for _, y in u_points) // 3
    pen.moveTo((u_left, p_bottom))
    pen.lineTo((u_left, top))
    pen.lineTo((u_left + stem_width, top))
    pen.lineTo((u_left + stem_width, p_bottom))
    pen.closePath()
    glyf[micro] = pen.glyph()
    glyf[micro].recalcBounds(glyf)
    font["hmtx"][micro] = (font["hmtx"]["u"][0], glyf[micro].xMin)


def main():
    os.makedirs(OUT, exist_ok=True)
    for source, name, style, weight, redraw_micro in LETTER_FACES:
        if not os.path.exists(source):
            sys.exit(f"missing {source}: install fonts-oxygen and fonts-open-sans")
        rename(source, os.path.join(OUT, name), style, redraw_micro)
        actual = TTFont(os.path.join(OUT, name))["OS/2"].usWeightClass
        if actual != weight:
            sys.exit(f"{name}: weight {actual}, expected {weight}")
    # Oxygen Mono already carries the family "Oxygen Mono": copied as it is.
    shutil.copyfile(os.path.join(OXYGEN, "OxygenMono-Regular.ttf"), os.path.join(OUT, "OxygenMono-Regular.ttf"))
    today = datetime.date.today().isoformat()
    with open(os.path.join(OUT, "LICENSE-Oxygen.txt"), "w", encoding="utf-8") as out:
        out.write(OXYGEN_NOTE.format(version=package_version("fonts-oxygen"), date=today))
        with open("/usr/share/doc/fonts-oxygen/copyright", encoding="utf-8") as licence:
            out.write(licence.read())
    with open(os.path.join(OUT, "LICENSE-OpenSans.txt"), "w", encoding="utf-8") as out:
        out.write(OPEN_SANS_NOTE.format(version=package_version("fonts-open-sans"), date=today))
        with open("/usr/share/common-licenses/Apache-2.0", encoding="utf-8") as licence:
            out.write(licence.read())


if __name__ == "__main__":
    main()
