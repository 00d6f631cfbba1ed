#!/usr/bin/env python3
"""Writes the skins the installation ships into <skins folder> (the build's Environ/Skins/):

- Default/Normal/<id>.bmp and Default/Hilite/<id>.bmp: the skin bitmaps of the palette buttons,
  made from the button pictures in <pictures folder> (<id>.png, the pressed look <id + 12000>.png).
  Every skin without bitmaps of its own falls back to these. The face becomes the skins'
  reference colour (217, 217, 243), so that a skin's colour takes its place, the pressed face
  and the bevel's shadow become greys, which a skin's foreground coefficients tint; the glyphs
  keep their colours.
- Graphite.ini with Graphite/Other/Graphite.bmp: a skin whose buttons take their colours from
  that bitmap, a slate gradient.

Usage: make_skins.py <pictures folder> <skins folder> <stamp file>"""
import os
import struct
import sys
import zlib

REFERENCE = (217, 217, 243)
FACE = (214, 214, 226)
PRESSED_FACE = (150, 150, 170)
SHADOW = (90, 90, 110)


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG without interlacing, as rows of (r, g, b)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat = 8, b""
    width = height = kind = 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        tag, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or kind not in (2, 6) or interlace:
                raise ValueError(path + ": an unexpected PNG kind")
        elif tag == b"IDAT":
            idat += body
    step = 3 if kind == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind_of_filter = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - step] if x >= step else 0
            b = previous[x]
            c = previous[x - step] if x >= step else 0
            if kind_of_filter == 1:
                line[x] = (line[x] + a) & 255
            elif kind_of_filter == 2:
                line[x] = (line[x] + b) & 255
            elif kind_of_filter == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind_of_filter == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return rows


def write_bmp(path, rows):
    """A 24-bit BMP, rows bottom-up and padded to four bytes."""
    height, width = len(rows), len(rows[0])
    pad = (4 - width * 3 % 4) % 4
    pixels = b"".join(
        b"".join(bytes((b, g, r)) for (r, g, b) in row) + b"\0" * pad for row in reversed(rows))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


def skin_rows(rows, face, face_to):
    def skin(p):
        if p == face:
            return face_to
        if p == SHADOW:
            return (100, 100, 100)
        return p
    return [[skin(p) for p in row] for row in rows]


def main():
    pictures, skins, stamp = sys.argv[1:4]
    ids = sorted(int(n[:-4]) for n in os.listdir(pictures) if n.endswith(".png") and n[:-4].isdigit())
    present = set(ids)
    for i in ids:
        if i >= 12000 and i - 12000 in present:
            continue
        rows = read_png(os.path.join(pictures, "%d.png" % i))
        write_bmp(os.path.join(skins, "Default", "Normal", "%d.bmp" % i),
                  skin_rows(rows, FACE, REFERENCE))
        pressed = os.path.join(pictures, "%d.png" % (i + 12000))
        hilite = skin_rows(read_png(pressed), PRESSED_FACE, (160, 160, 160)) if i + 12000 in present \
            else skin_rows(rows, FACE, (160, 160, 160))
        write_bmp(os.path.join(skins, "Default", "Hilite", "%d.bmp" % i), hilite)
    # The Graphite skin: its colours from a slate gradient, lighter at the top.
    gradient = [[(120 - y * 2, 132 - y * 2, 150 - y * 2)] * 32 for y in range(26)]
    write_bmp(os.path.join(skins, "Graphite", "Other", "Graphite.bmp"), gradient)
    with open(os.path.join(skins, "Graphite.ini"), "w", newline="\r\n") as ini:
        ini.write("[Main options]\n"
                  "TlbBorderColor=70,78,92\n"
                  "TlbPressEffect=1\n"
                  "TLB_ITEM_HORZ.Enable=TRUE\n"
                  "TLB_ITEM_VERT.Enable=TRUE\n"
                  "TLB_ITEM_HORZ_HI.Enable=TRUE\n"
                  "TLB_ITEM_VERT_HI.Enable=TRUE\n"
                  "[Default]\n"
                  "SkinType=3\n"
                  "SkinBmpFileName=Graphite.bmp\n"
                  "FgCoefficientR=1.6\n"
                  "FgCoefficientG=1.6\n"
                  "FgCoefficientB=1.7\n")
    with open(stamp, "w") as out:
        out.write("%d button skins\n" % len(ids))


if __name__ == "__main__":
    main()
