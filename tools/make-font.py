#!/usr/bin/python3
"""Renders Qor's built-in texture font, resources/font/QorFont.txf.

The font labels the cubes of the three-dimensional view. It is a TXF texture
font: the printable ASCII characters 33 to 126 (no space) of DejaVu Sans Bold
at 19 pixels, one bit per texel in a 256 x 256 texture, maximum ascent 16 and
maximum descent 4, written little-endian. The file is 9352 bytes: a 32-byte
header, 94 glyph records of 12 bytes and 8192 bytes of bits.

The generated file is committed, so building Qor needs neither this script nor
its packages. To redraw it (Debian 12: python3-pil and fonts-dejavu-core):

    tools/make-font.py [OUTPUT]

Source and licence of the glyphs: DejaVu Sans Bold from Debian's
fonts-dejavu-core (/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf).
DejaVu fonts are Copyright (c) 2003 by Bitstream, Inc. (Bitstream Vera is a
trademark of Bitstream, Inc.) under the Bitstream Vera licence; DejaVu changes
are in the public domain. See resources/font/README.md for the licence text.
"""
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
PIXEL_SIZE = 19
FIRST_CODE, LAST_CODE = 33, 126
TEXTURE_SIZE = 256
MAX_ASCENT, MAX_DESCENT = 16, 4
GAP = 2                  # empty texels around each glyph, so filtering does not mix neighbours
THRESHOLD = 128          # coverage from which a texel is set
FILE_SIZE = 32 + 12 * (LAST_CODE - FIRST_CODE + 1) + TEXTURE_SIZE * TEXTURE_SIZE // 8


def render_glyph(font, character):
    """The glyph's set texels as rows from the top, and its metrics relative
    to the pen on the baseline: (rows, width, height, x offset, y offset of
    the bottom row, advance)."""
    margin = 8
    canvas = Image.new("L", (PIXEL_SIZE * 2 + 2 * margin, PIXEL_SIZE * 2 + 2 * margin), 0)
    baseline = margin + PIXEL_SIZE
    ImageDraw.Draw(canvas).text((margin, baseline), character, font=font, fill=255, anchor="ls")
    ink = canvas.point(lambda value: 255 if value >= THRESHOLD else 0)
    box = ink.getbbox()
    if box is None:
        raise SystemExit(f"make-font: {character!r} renders no texels")
    left, top, right, bottom = box
    rows = [[ink.getpixel((x, y)) != 0 for x in range(left, right)] for y in range(top, bottom)]
    advance = round(font.getlength(character))
    return rows, right - left, bottom - top, left - margin, baseline - bottom, advance


def build():
    font = ImageFont.truetype(FONT_FILE, PIXEL_SIZE)
    texels = [[False] * TEXTURE_SIZE for _ in range(TEXTURE_SIZE)]  # texels[row][column], row 0 at the bottom
    records = []
    x, y, shelf = GAP, GAP, 0
    for code in range(FIRST_CODE, LAST_CODE + 1):
        rows, width, height, x_offset, y_offset, advance = render_glyph(font, chr(code))
        if y_offset < -MAX_DESCENT or y_offset + height > MAX_ASCENT:
            raise SystemExit(f"make-font: {chr(code)!r} reaches beyond ascent {MAX_ASCENT} / descent {MAX_DESCENT}")
        # Shelf packing: left to right, a new shelf above when the row is full.
        if x + width + GAP > TEXTURE_SIZE:
            x, y, shelf = GAP, y + shelf + GAP, 0
        if y + height + GAP > TEXTURE_SIZE:
            raise SystemExit("make-font: the glyphs do not fit the texture")
        # The texture's rows go upwards: the glyph's bottom row is at y.
        for index, row in enumerate(rows):
            texels[y + height - 1 - index][x:x + width] = row
        records.append(struct.pack("<HBBbbbxhh", code, width, height, x_offset, y_offset, advance, x, y))
        x += width + GAP
        shelf = max(shelf, height)

    header = b"\xfftxf" + struct.pack("<Iiiiiii", 0x12345678, 1, TEXTURE_SIZE, TEXTURE_SIZE,
                                       MAX_ASCENT, MAX_DESCENT, len(records))
    bits = bytearray()
    for row in texels:
        for start in range(0, TEXTURE_SIZE, 8):
            # The leftmost texel of each byte is its lowest bit.
            bits.append(sum(1 << bit for bit in range(8) if row[start + bit]))
    data = header + b"".join(records) + bytes(bits)
    if len(data) != FILE_SIZE:
        raise SystemExit(f"make-font: wrote {len(data)} bytes, expected {FILE_SIZE}")
    return data


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "font", "QorFont.txf")
    data = build()
    with open(output, "wb") as file:
        file.write(data)
    print(f"make-font: wrote {output} ({len(data)} bytes)")


if __name__ == "__main__":
    main()
