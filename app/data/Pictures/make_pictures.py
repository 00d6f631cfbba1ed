#!/usr/bin/env python3
"""Draws the palette button pictures of the application data folder: one PNG per picture id
(30 x 24), the tools palette's and their fly-outs' variants, the view tools' buttons, the tools'
mode buttons on the prompt bar, and the pressed looks (id + 12000); the quick bar's small icons (20 x 18), named by the absolute
value of their negative picture ids; and the trackball's ball, button, centre and icons.
Run it in this folder after changing a glyph; the PNGs are committed."""
import math
import struct
import zlib

W, H = 30, 24
# Tool family: its picture id (variant 0; variant k is id + k) and how many variants it has.
FAMILIES = [
    ("select", 129, 4), ("line", 400, 4), ("arc", 506, 4), ("circle", 501, 4),
    ("ellipse", 600, 3), ("polygon", 1400, 3), ("spline", 705, 3), ("text", 300, 2),
    ("dimension", 224, 4), ("fillet", 1300, 2), ("trim", 207, 3), ("curves", 1800, 3),
    ("xforms", 1500, 4),
]
# The curve tool families' own palettes: the option pictures drawn with a family's glyphs.
CURVE_TOOL_PICTURES = [
    ("line", 127, 1), ("curves", 147, 3), ("select", 204, 1), ("circle", 7000, 4),
    ("arc", 7004, 3), ("ellipse", 8000, 3), ("ellipse", 8003, 1), ("arc", 8004, 3),
]
# The dimension palette's kinds and the dimension tools' mode buttons: one picture each.
DIMENSION_PICTURES = [
    ("dimhoriz", 1200), ("dimvert", 1201), ("dimpara", 1202), ("dimord", 1127),
    ("dimord", 1132), ("dimradius", 1208), ("dimradius", 1209), ("dimdiam", 1210),
    ("dimdiam", 1211), ("dimangle", 1206), ("dimcentre", 1205), ("dimlength", 295),
    ("dimhoriz", 1125), ("dimhoriz", 1126), ("dimvert", 1130), ("dimvert", 1131),
] + [("dimballoon", 550 + k) for k in range(8)] + [("dimballoon", 220)] + [
    ("dimballoon", 5045), ("dimballoon", 5046), ("dimhoriz", 5047)]
# The view tools palette's buttons: one picture each.
VIEW_PICTURES = [
    ("zoomup", 192), ("dynpan", 190), ("dynzoom", 191), ("dynrotate", 194),
    ("wireframe", 278), ("hiddendimmed", 280), ("hidden", 279), ("shaded", 281),
    ("envmap", 6148), ("perspective", 282),
]


def png(pixels):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 2, 0,
                                                  0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Canvas:
    def __init__(self, background, w=W, h=H):
        self.w, self.h = w, h
        self.px = [[background for _ in range(w)] for _ in range(h)]

    def dot(self, x, y, c=(0, 0, 0)):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c=(0, 0, 0)):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def arc(self, cx, cy, rx, ry, a0, a1, c=(0, 0, 0)):
        steps = 90
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            self.dot(cx + rx * math.cos(a), cy - ry * math.sin(a), c)


def glyph(cv, family, k):
    blue = (0, 0, 160)
    if family == "select":
        pts = [(10, 4), (10, 19), (14, 15), (17, 21), (19, 20), (16, 14), (21, 14)]
        for a, b in zip(pts, pts[1:] + pts[:1]):
            cv.line(*a, *b)
    elif family == "line":
        cv.line(6, 18, 24, 6, blue)
        cv.dot(6, 18)
        cv.dot(24, 6)
    elif family == "arc":
        cv.arc(15, 17, 9, 9, 0, 180, blue)
    elif family == "circle":
        cv.arc(15, 12, 8, 8, 0, 360, blue)
    elif family == "ellipse":
        cv.arc(15, 12, 10, 6, 0, 360, blue)
    elif family == "polygon":
        pts = [(15 + 8 * math.cos(math.radians(90 + 72 * i)),
                12 - 8 * math.sin(math.radians(90 + 72 * i))) for i in range(5)]
        for a, b in zip(pts, pts[1:] + pts[:1]):
            cv.line(*a, *b, blue)
    elif family == "spline":
        prev = None
        for i in range(41):
            x = 5 + i * 0.5
            y = 12 - 6 * math.sin(i / 40 * 2 * math.pi)
            if prev:
                cv.line(*prev, x, y, blue)
            prev = (x, y)
    elif family == "text":
        cv.line(9, 5, 21, 5)
        cv.line(9, 6, 21, 6)
        cv.line(15, 5, 15, 19)
        cv.line(16, 5, 16, 19)
    elif family == "dimension":
        cv.line(5, 12, 25, 12, blue)
        for d in (1, 2, 3):
            cv.line(5 + d, 12 - d, 5 + d, 12 + d, blue)
            cv.line(25 - d, 12 - d, 25 - d, 12 + d, blue)
        cv.line(4, 6, 4, 18)
        cv.line(26, 6, 26, 18)
    elif family in ("dimhoriz", "dimpara", "dimlength"):
        cv.line(4, 17, 26, 17)
        cv.line(6, 17, 6, 7, blue)
        cv.line(24, 17, 24, 7, blue)
        cv.line(6, 9, 24, 9, blue)
        if family == "dimpara":
            cv.line(4, 20, 26, 6)
        if family == "dimlength":
            cv.arc(15, 17, 9, 5, 180, 360)
    elif family in ("dimvert", "dimord"):
        cv.line(12, 4, 12, 20)
        cv.line(12, 5, 22, 5, blue)
        cv.line(12, 19, 22, 19, blue)
        cv.line(20, 5, 20, 19, blue)
        if family == "dimord":
            cv.line(6, 12, 12, 12)
    elif family in ("dimradius", "dimdiam", "dimcentre", "dimballoon"):
        cv.arc(15, 12, 8, 8, 0, 360)
        if family == "dimradius":
            cv.line(15, 12, 21, 6, blue)
        elif family == "dimdiam":
            cv.line(9, 18, 21, 6, blue)
        elif family == "dimcentre":
            cv.line(4, 12, 26, 12, blue)
            cv.line(15, 2, 15, 22, blue)
        else:
            cv.line(3, 22, 9, 17, blue)
    elif family == "dimangle":
        cv.line(5, 19, 25, 19)
        cv.line(5, 19, 20, 4)
        cv.arc(5, 19, 13, 13, 0, 45, blue)
    elif family == "fillet":
        cv.line(6, 5, 6, 12)
        cv.arc(14, 12, 8, 7, 180, 270, blue)
        cv.line(14, 19, 24, 19)
    elif family == "trim":
        cv.line(5, 12, 25, 12)
        cv.line(15, 4, 15, 20, (160, 0, 0))
    elif family == "curves":
        cv.line(5, 18, 12, 8, blue)
        cv.line(12, 8, 18, 16, blue)
        cv.line(18, 16, 25, 6, blue)
    elif family == "xforms":
        cv.line(6, 18, 18, 6)
        cv.line(18, 6, 13, 6)
        cv.line(18, 6, 18, 11)
        cv.line(8, 9, 8, 18, blue)
        cv.line(8, 18, 17, 18, blue)
    elif family in ("zoomup", "dynzoom"):
        cv.arc(13, 11, 6, 6, 0, 360, blue)
        cv.line(17, 15, 24, 21)
        cv.line(18, 15, 25, 21)
        if family == "zoomup":
            cv.line(10, 11, 16, 11, blue)
            cv.line(13, 8, 13, 14, blue)
        else:
            cv.line(4, 3, 8, 3)
            cv.line(18, 3, 22, 3)
    elif family == "dynpan":
        cv.line(15, 4, 15, 20)
        cv.line(6, 12, 24, 12)
        for d in (1, 2):
            cv.line(15 - d, 4 + d, 15 + d, 4 + d)
            cv.line(15 - d, 20 - d, 15 + d, 20 - d)
            cv.line(6 + d, 12 - d, 6 + d, 12 + d)
            cv.line(24 - d, 12 - d, 24 - d, 12 + d)
    elif family == "dynrotate":
        cv.arc(15, 12, 8, 6, 30, 330, blue)
        cv.line(22, 9, 24, 5)
        cv.line(22, 9, 18, 8)
    elif family in ("wireframe", "hiddendimmed", "hidden", "shaded", "envmap"):
        grey = (150, 150, 170)
        front = [(6, 9), (18, 9), (18, 20), (6, 20)]
        back = [(11, 4), (23, 4), (23, 15), (11, 15)]
        if family in ("shaded", "envmap"):
            fill = (90, 120, 200) if family == "shaded" else (200, 150, 60)
            for y in range(10, 20):
                cv.line(7, y, 17, y, fill)
        for a, b in zip(front, front[1:] + front[:1]):
            cv.line(*a, *b, blue)
        hidden = [((11, 4), (11, 15)), ((11, 15), (23, 15)), ((6, 9), (11, 4))]
        seen = [((11, 4), (23, 4)), ((23, 4), (23, 15)), ((18, 9), (23, 4)),
                ((18, 20), (23, 15))]
        for a, b in seen:
            cv.line(*a, *b, blue)
        cv.line(6, 9, 11, 4, blue)
        if family in ("wireframe", "hiddendimmed"):
            for a, b in hidden[:2]:
                cv.line(*a, *b, blue if family == "wireframe" else grey)
            if family == "wireframe":
                cv.line(6, 20, 11, 15, blue)
            else:
                cv.line(6, 20, 11, 15, grey)
    elif family == "perspective":
        cv.line(4, 20, 15, 5)
        cv.line(26, 20, 15, 5)
        cv.line(8, 15, 22, 15, blue)
        cv.line(10, 12, 20, 12, blue)
        cv.line(12, 9, 18, 9, blue)
    # Variants carry as many small marks in the upper left corner.
    for i in range(k):
        cv.dot(2 + 2 * i, 2, (160, 0, 0))


# The modelling palettes' buttons (surfaces, meshes, solids, assembly) and their fly-outs: one
# picture each, drawn from a few shapes (a picture some items share is listed once). The surface
# palette's local-operations button shows picture 226, which the dimension fly-out draws.
SHAPE_PICTURES = [
    # surfaces palette and its fly-outs
    ("surfprims", 900), ("ruledsurf", 904), ("cutsurf", 1700),
    ("sphere", 11050), ("block", 11052), ("cylinder", 11053), ("pyramid", 11057),
    ("ruled", 320), ("skin", 903), ("nsided", 905), ("revolve", 902), ("swept1", 188),
    ("swept2", 153), ("tube", 906),
    ("offsetsurf", 899), ("blendsurf", 187), ("draftsurf", 138), ("filletsurf", 161),
    ("project", 1701), ("ssi", 1702), ("csi", 1703), ("bool2d", 1705), ("join", 898),
    ("trimsurf", 1706), ("silhouette", 327), ("rebuild", 5602), ("untrim", 5603),
    # meshes palette
    ("mesh3", 800), ("mesh4", 801), ("meshcurves", 803), ("meshextrude", 804),
    # solids palette and its fly-outs
    ("sphere", 1050), ("slab", 1051), ("block", 1052), ("cylinder", 1053), ("cone", 1054),
    ("torus", 1055), ("prism", 1056), ("pyramid", 1057), ("ellipsoid", 3001),
    ("lathe", 1058), ("extrude", 1059), ("sweep", 1060), ("cutout", 1087), ("addon", 1088),
    ("pipe", 1093),
    ("blend", 1083), ("chamfer", 1084), ("hole", 1085), ("boss", 1086), ("shell", 1091),
    ("union", 1080), ("subtract", 1079), ("intersect", 1082), ("trimsolid", 292),
    ("split", 1089), ("stitch", 1094), ("thicken", 164),
    ("draftface", 5500), ("matchface", 5501), ("offsetface", 5503), ("removeface", 5504),
    ("replaceface", 5505), ("partingline", 1092), ("twist", 331), ("stretch", 329),
    # assembly palette
    ("connection", 218), ("mate", 216), ("align", 217), ("insert", 219),
]
SOLIDS_UTILS = 1090  # the solids palette's utilities button: the union picture


def box(cv, x, y, w, h, d, c=(0, 0, 160), fill=None):
    """An oblique box: front face at (x, y) w by h, receding d up and right."""
    if fill:
        for yy in range(y + 1, y + h):
            cv.line(x + 1, yy, x + w - 1, yy, fill)
    front = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    for a, b in zip(front, front[1:] + front[:1]):
        cv.line(*a, *b, c)
    cv.line(x, y, x + d, y - d, c)
    cv.line(x + w, y, x + w + d, y - d, c)
    cv.line(x + w, y + h, x + w + d, y + h - d, c)
    cv.line(x + d, y - d, x + w + d, y - d, c)
    cv.line(x + w + d, y - d, x + w + d, y + h - d, c)


def cylinder(cv, cx, top, rx, ry, height, c=(0, 0, 160)):
    cv.arc(cx, top, rx, ry, 0, 360, c)
    cv.arc(cx, top + height, rx, ry, 180, 360, c)
    cv.line(cx - rx, top, cx - rx, top + height, c)
    cv.line(cx + rx, top, cx + rx, top + height, c)


def surface_patch(cv, c=(0, 0, 160)):
    """A curved four-sided patch with its iso-lines."""
    prev = None
    for i in range(21):
        t = i / 20
        x, y = 4 + 22 * t, 16 - 4 * math.sin(t * math.pi)
        if prev:
            cv.line(*prev, x, y, c)
            cv.line(prev[0] + 3, prev[1] - 10, x + 3, y - 10, c)
        prev = (x, y)
    cv.line(4, 16, 7, 6, c)
    cv.line(26, 16, 29, 6, c)
    cv.line(15, 12, 18, 2, (120, 120, 190))


def shape_glyph(cv, name):
    blue, red, green = (0, 0, 160), (180, 0, 0), (0, 120, 0)
    grey = (120, 120, 150)
    if name in ("sphere", "ellipsoid"):
        rx = 8 if name == "sphere" else 11
        cv.arc(15, 12, rx, 8, 0, 360, blue)
        cv.arc(15, 12, rx, 3, 180, 360, blue)
        cv.arc(15, 12, 3, 8, 270, 450, grey)
    elif name == "block":
        box(cv, 6, 9, 13, 11, 5)
    elif name == "slab":
        box(cv, 4, 13, 18, 5, 5)
    elif name == "cylinder":
        cylinder(cv, 15, 6, 7, 3, 12)
    elif name == "cone":
        cv.arc(15, 19, 8, 3, 0, 360, blue)
        cv.line(7, 19, 15, 3, blue)
        cv.line(23, 19, 15, 3, blue)
    elif name == "torus":
        cv.arc(15, 12, 11, 7, 0, 360, blue)
        cv.arc(15, 12, 5, 2.5, 0, 360, blue)
    elif name == "prism":
        tri = [(6, 20), (18, 20), (12, 10)]
        for a, b in zip(tri, tri[1:] + tri[:1]):
            cv.line(*a, *b, blue)
            cv.line(a[0] + 6, a[1] - 6, b[0] + 6, b[1] - 6, blue)
            cv.line(*a, a[0] + 6, a[1] - 6, blue)
    elif name == "pyramid":
        base = [(5, 20), (19, 20), (25, 15), (11, 15)]
        for a, b in zip(base, base[1:] + base[:1]):
            cv.line(*a, *b, blue)
        for a in base:
            cv.line(*a, 15, 3, blue)
    elif name == "surfprims":
        cv.arc(10, 13, 6, 6, 0, 360, blue)
        box(cv, 15, 11, 8, 8, 4)
    elif name in ("ruledsurf", "ruled"):
        cv.line(4, 18, 26, 18, blue)
        cv.arc(15, 10, 11, 5, 0, 180, blue)
        for x in range(6, 26, 4):
            cv.line(x, 18, x, 10 - 4 * math.sin((x - 4) / 22 * math.pi), grey)
    elif name == "cutsurf":
        surface_patch(cv)
        cv.line(3, 3, 27, 21, red)
    elif name == "skin":
        for k, y in enumerate((6, 12, 18)):
            cv.arc(15, y, 10 - 2 * k, 2, 0, 360, blue)
        cv.line(5, 6, 9, 18, grey)
        cv.line(25, 6, 21, 18, grey)
    elif name == "nsided":
        pts = [(15 + 10 * math.cos(math.radians(90 + 72 * i)),
                12 - 9 * math.sin(math.radians(90 + 72 * i))) for i in range(5)]
        for a, b in zip(pts, pts[1:] + pts[:1]):
            cv.line(*a, *b, blue)
        for a in pts:
            cv.line(*a, 15, 12, grey)
    elif name in ("revolve", "lathe"):
        cv.line(15, 2, 15, 22, red)
        cv.arc(15, 6, 9, 2, 0, 360, blue)
        cv.arc(15, 18, 6, 2, 0, 360, blue)
        cv.line(6, 6, 9, 18, blue)
        cv.line(24, 6, 21, 18, blue)
    elif name in ("swept1", "swept2", "sweep"):
        prev = None
        for i in range(31):
            t = i / 30
            x, y = 5 + 20 * t, 18 - 10 * math.sin(t * math.pi / 2)
            if prev:
                cv.line(*prev, x, y, red)
            prev = (x, y)
        cv.arc(6, 16, 3, 5, 0, 360, blue)
        cv.arc(24, 8, 3, 5, 0, 360, blue)
        if name == "swept2":
            cv.line(5, 22, 26, 12, red)
    elif name in ("tube", "pipe"):
        for off in (-3, 3):
            cv.line(4, 15 + off, 20, 9 + off, blue)
        cv.arc(4, 15, 2, 3, 0, 360, blue)
        cv.arc(20, 9, 2, 3, 90, 270, blue)
    elif name in ("offsetsurf", "offsetface"):
        cv.arc(15, 20, 11, 8, 20, 160, blue)
        cv.arc(15, 20, 11, 14, 20, 160, grey)
        cv.line(15, 12, 15, 7, red)
    elif name in ("blendsurf", "blend"):
        cv.line(4, 4, 4, 12, blue)
        cv.arc(14, 12, 10, 8, 180, 270, red)
        cv.line(14, 20, 26, 20, blue)
        if name == "blend":
            cv.line(4, 4, 8, 1, blue)
            cv.line(26, 20, 29, 17, blue)
    elif name in ("draftsurf", "draftface"):
        cv.line(4, 21, 26, 21, blue)
        cv.line(8, 21, 11, 4, blue)
        cv.line(22, 21, 19, 4, blue)
        cv.line(11, 4, 19, 4, blue)
        cv.line(8, 21, 8, 4, grey)
    elif name == "filletsurf":
        surface_patch(cv)
        cv.arc(15, 17, 5, 5, 0, 180, red)
    elif name == "project":
        surface_patch(cv)
        for x in (10, 20):
            cv.line(x, 1, x, 10, red)
    elif name == "ssi":
        surface_patch(cv)
        cv.line(4, 4, 27, 20, grey)
        cv.line(10, 13, 22, 9, red)
    elif name == "csi":
        surface_patch(cv)
        cv.line(14, 1, 16, 22, red)
        cv.dot(15, 12, (0, 0, 0))
    elif name == "bool2d":
        cv.arc(11, 12, 7, 7, 0, 360, blue)
        cv.arc(19, 12, 7, 7, 0, 360, red)
    elif name == "join":
        cv.line(4, 16, 14, 8, blue)
        cv.line(16, 8, 26, 16, blue)
        cv.line(13, 12, 17, 12, red)
    elif name == "trimsurf":
        surface_patch(cv)
        cv.arc(15, 11, 4, 3, 0, 360, red)
    elif name == "silhouette":
        cv.arc(15, 12, 9, 9, 0, 360, grey)
        cv.arc(15, 12, 9, 9, 90, 270, red)
    elif name == "rebuild":
        surface_patch(cv)
        for x in (8, 15, 22):
            cv.dot(x, 13, red)
    elif name == "untrim":
        surface_patch(cv)
        cv.arc(15, 11, 4, 3, 0, 360, grey)
        cv.line(11, 7, 19, 15, red)
    elif name in ("mesh3", "mesh4"):
        pts = [(5, 19), (25, 19), (15, 4)] if name == "mesh3" else \
              [(5, 19), (23, 20), (26, 6), (8, 4)]
        for a, b in zip(pts, pts[1:] + pts[:1]):
            cv.line(*a, *b, blue)
        for a in pts:
            cv.arc(a[0], a[1], 1, 1, 0, 360, red)
    elif name == "meshcurves":
        for y in (6, 12, 18):
            cv.arc(15, y + 10, 11, 10, 50, 130, blue)
        for x in (8, 15, 22):
            cv.line(x, 9, x, 21, grey)
    elif name == "meshextrude":
        for x in (5, 10, 15):
            cv.line(x, 18, x + 10, 6, grey)
        cv.line(5, 18, 15, 18, blue)
        cv.line(15, 6, 25, 6, blue)
        cv.line(24, 20, 24, 12, red)
    elif name == "extrude":
        box(cv, 6, 10, 12, 10, 6, blue)
        cv.line(25, 18, 25, 6, red)
    elif name in ("cutout", "addon"):
        box(cv, 4, 11, 18, 9, 5)
        if name == "cutout":
            cv.arc(13, 14, 4, 2, 0, 360, red)
            cv.line(9, 14, 9, 18, red)
            cv.line(17, 14, 17, 18, red)
        else:
            cylinder(cv, 13, 4, 4, 2, 7, red)
    elif name == "chamfer":
        cv.line(4, 4, 4, 14, blue)
        cv.line(4, 14, 12, 20, red)
        cv.line(12, 20, 26, 20, blue)
    elif name == "hole":
        box(cv, 4, 10, 18, 10, 5)
        cv.arc(13, 13, 4, 2, 0, 360, red)
    elif name == "boss":
        box(cv, 4, 14, 18, 6, 5)
        cylinder(cv, 14, 5, 4, 2, 9, red)
    elif name == "shell":
        box(cv, 5, 9, 15, 11, 5)
        box(cv, 8, 12, 9, 6, 3, red)
    elif name in ("union", "subtract", "intersect"):
        box(cv, 4, 10, 11, 10, 4, blue)
        cv.arc(19, 13, 7, 7, 0, 360, red)
        if name == "subtract":
            cv.line(17, 4, 25, 22, (0, 0, 0))
        elif name == "intersect":
            for y in range(11, 20, 2):
                cv.line(13, y, 15, y, green)
    elif name == "trimsolid":
        box(cv, 5, 9, 15, 11, 5)
        cv.line(2, 22, 28, 2, red)
    elif name == "split":
        box(cv, 5, 9, 15, 11, 5)
        cv.line(13, 3, 13, 22, red)
    elif name == "stitch":
        cv.line(4, 14, 14, 8, blue)
        cv.line(16, 8, 26, 14, blue)
        for x in (11, 14, 17):
            cv.line(x, 6, x + 2, 12, red)
    elif name == "thicken":
        cv.arc(15, 22, 11, 12, 30, 150, blue)
        cv.arc(15, 26, 11, 12, 30, 150, blue)
        cv.line(15, 10, 15, 14, red)
    elif name == "matchface":
        box(cv, 3, 11, 9, 9, 4)
        box(cv, 16, 11, 9, 9, 4, red)
    elif name == "removeface":
        box(cv, 5, 9, 15, 11, 5)
        cv.line(7, 11, 18, 18, red)
        cv.line(18, 11, 7, 18, red)
    elif name == "replaceface":
        box(cv, 5, 10, 15, 10, 5)
        cv.arc(15, 4, 9, 3, 180, 360, red)
    elif name == "partingline":
        box(cv, 5, 9, 15, 11, 5)
        cv.line(3, 15, 26, 15, red)
    elif name == "twist":
        cv.line(8, 20, 22, 20, blue)
        cv.line(12, 4, 26, 6, blue)
        cv.line(8, 20, 12, 4, blue)
        cv.line(22, 20, 26, 6, blue)
        cv.arc(17, 12, 6, 3, 200, 340, red)
    elif name == "stretch":
        box(cv, 5, 10, 10, 10, 4)
        cv.line(17, 15, 27, 15, red)
        cv.line(27, 15, 24, 12, red)
        cv.line(27, 15, 24, 18, red)
    elif name in ("connection", "mate", "align", "insert"):
        box(cv, 3, 12, 9, 8, 3)
        box(cv, 17, 12, 9, 8, 3)
        if name == "connection":
            cv.line(12, 16, 17, 16, red)
        elif name == "mate":
            cv.line(14, 6, 14, 22, red)
            cv.line(15, 6, 15, 22, red)
        elif name == "align":
            cv.line(2, 7, 28, 7, red)
        else:
            cv.line(14, 4, 14, 11, red)
            cv.line(14, 11, 12, 8, red)
            cv.line(14, 11, 16, 8, red)


# The solid primitive tools' three input modes on the prompt bar (one point, two points, a box),
# pictures id, id + 1 and id + 2: the solid with the points the mode takes in red.
PRIMITIVE_MODE_PICTURES = [
    ("sphere", 5000), ("ellipsoid", 5010), ("block", 5020), ("cone", 5023), ("torus", 5026),
    ("prism", 5030), ("pyramid", 5033), ("cylinder", 11020),
]


def primitive_mode_glyph(cv, name, mode):
    red = (190, 0, 0)
    shape_glyph(cv, name)
    if mode == 0:
        for dx in (-1, 0, 1):
            cv.line(4 + dx, 20, 4 + dx, 22, red)
    elif mode == 1:
        cv.line(4, 21, 26, 3, red)
        for x, y in ((4, 21), (26, 3)):
            cv.line(x - 1, y - 1, x + 1, y - 1, red)
            cv.line(x - 1, y + 1, x + 1, y + 1, red)
    else:
        for x, y, sx, sy in ((2, 22, 1, -1), (27, 2, -1, 1)):
            cv.line(x, y, x + 4 * sx, y, red)
            cv.line(x, y, x, y + 4 * sy, red)


# The constraint palette's tools: one picture each.
CONSTRAINT_PICTURES = [
    ("animate", 162), ("auto", 324), ("horizontal", 269), ("vertical", 305),
    ("coincident", 273), ("tangent", 270), ("parallel", 271), ("perpendicular", 272),
    ("fixed", 276), ("concentric", 275), ("symmetric", 277), ("equal", 315),
    ("colinear", 313), ("offset", 319),
]


def constraint_glyph(cv, kind):
    blue, red = (0, 0, 160), (190, 0, 0)
    if kind == "animate":
        for y in range(5, 20):
            half = 7.5 - abs(y - 12.5)
            cv.line(10, y, 10 + 2 * half, y, blue)
    elif kind == "auto":
        cv.line(9, 20, 15, 4)
        cv.line(15, 4, 21, 20)
        cv.line(11, 14, 19, 14)
        cv.line(23, 5, 26, 5, red)
        cv.line(24, 4, 24, 7, red)
    elif kind == "horizontal":
        cv.line(4, 14, 26, 14, blue)
        cv.line(4, 9, 4, 18, red)
        cv.line(26, 9, 26, 18, red)
    elif kind == "vertical":
        cv.line(15, 3, 15, 21, blue)
        cv.line(10, 3, 20, 3, red)
        cv.line(10, 21, 20, 21, red)
    elif kind == "coincident":
        cv.line(4, 20, 15, 11, blue)
        cv.line(15, 11, 26, 18, blue)
        cv.arc(15, 11, 2, 2, 0, 360, red)
    elif kind == "tangent":
        cv.arc(15, 14, 7, 7, 0, 360, blue)
        cv.line(3, 7, 27, 7)
        cv.dot(15, 7, red)
        cv.dot(15, 6, red)
    elif kind == "parallel":
        cv.line(5, 18, 19, 4, blue)
        cv.line(11, 20, 25, 6, blue)
    elif kind == "perpendicular":
        cv.line(5, 20, 25, 20, blue)
        cv.line(15, 4, 15, 20, blue)
        cv.line(15, 16, 19, 16, red)
        cv.line(19, 16, 19, 20, red)
    elif kind == "fixed":
        cv.line(15, 4, 15, 15, blue)
        cv.line(7, 15, 23, 15)
        for x in range(8, 24, 3):
            cv.line(x, 19, x + 3, 15)
    elif kind == "concentric":
        cv.arc(15, 12, 9, 9, 0, 360, blue)
        cv.arc(15, 12, 4, 4, 0, 360, blue)
        cv.dot(15, 12, red)
    elif kind == "symmetric":
        for y in range(3, 22, 4):
            cv.line(15, y, 15, y + 1, red)
        for x in (7, 23):
            cv.arc(x, 12, 2, 2, 0, 360, blue)
    elif kind == "equal":
        cv.line(7, 9, 23, 9, blue)
        cv.line(7, 15, 23, 15, blue)
    elif kind == "colinear":
        cv.line(3, 19, 12, 13, blue)
        cv.line(18, 9, 27, 3, blue)
        cv.line(13, 12, 17, 10, red)
    elif kind == "offset":
        cv.arc(15, 24, 11, 11, 20, 160, blue)
        cv.arc(15, 24, 17, 17, 30, 150, blue)
        cv.line(15, 13, 15, 8, red)
        cv.line(14, 9, 16, 9, red)
        cv.line(14, 12, 16, 12, red)


def button(cv_glyph, pressed, w=W, h=H):
    """A palette button: the glyph on its face, with the raised or pressed bevel."""
    cv = Canvas((150, 150, 170) if pressed else (214, 214, 226), w, h)
    cv_glyph(cv)
    if not pressed:
        cv.line(0, 0, w - 1, 0, (255, 255, 255))
        cv.line(0, 0, 0, h - 1, (255, 255, 255))
    cv.line(0, h - 1, w - 1, h - 1, (90, 90, 110))
    cv.line(w - 1, 0, w - 1, h - 1, (90, 90, 110))
    return cv

# The quick bar's icons: world mode, work-plane mode, links up to date, links due.
QBAR_W, QBAR_H = 20, 18
QBAR_PICTURES = [("world", 6315), ("workplane", 6316), ("links", 6317), ("linksdue", 6318)]


def qbar_glyph(cv, kind):
    blue, red = (0, 0, 160), (190, 0, 0)
    if kind == "world":
        # A globe: the outline, the equator and one meridian.
        cv.arc(10, 9, 7, 7, 0, 360)
        cv.line(3, 9, 17, 9, blue)
        cv.arc(10, 9, 3, 7, 0, 360, blue)
    elif kind == "workplane":
        # A tilted plane with its two axes.
        for a, b in [((2, 14), (7, 4)), ((7, 4), (18, 4)), ((18, 4), (13, 14)), ((13, 14), (2, 14))]:
            cv.line(a[0], a[1], b[0], b[1])
        cv.line(7, 9, 14, 9, red)
        cv.line(10, 6, 8, 12, blue)
    else:
        # Two chain links; links due for regeneration carry a red mark.
        cv.arc(7, 9, 4, 3, 0, 360)
        cv.arc(13, 9, 4, 3, 0, 360)
        if kind == "linksdue":
            for d in range(3):
                cv.line(15 + d, 13, 15 + d, 16, red)


# The trackball's pictures: the ball (287, 100 x 105), the button picture with zone k lit
# (6300 + k, 100 x 100), the centre with spin on and off (6309, 6310, 30 x 30), the options and
# mode icons (307, 308, 14 x 14).
TB_FACE, TB_LIT, TB_EDGE = (214, 214, 226), (250, 230, 120), (90, 90, 110)


def ball_picture():
    cv = Canvas(TB_FACE, 100, 105)
    for y in range(105):
        for x in range(100):
            dx, dy = (2 * x - 100) / 98.0, (2 * y - 105) / 98.0
            r2 = dx * dx + dy * dy
            if r2 <= 1:
                shade = int(150 + 100 * math.sqrt(1 - r2) * (0.6 - 0.4 * (dx + dy) / 2))
                shade = max(90, min(255, shade))
                cv.px[y][x] = (shade // 2, shade // 2 + 20, shade)
    cv.arc(50, 52.5, 49, 49, 0, 360, TB_EDGE)
    cv.arc(50, 52.5, 49, 16, 0, 360, (60, 60, 120))
    cv.arc(50, 52.5, 16, 49, 0, 360, (60, 60, 120))
    return cv


def zone_box(k):
    cols = {0: (36, 64), 1: (36, 64), 2: (65, 99), 3: (65, 99), 4: (65, 99), 5: (36, 64),
            6: (0, 35), 7: (0, 35), 8: (0, 35)}
    rows = {0: (38, 66), 1: (0, 37), 2: (0, 37), 3: (38, 66), 4: (67, 99), 5: (67, 99),
            6: (67, 99), 7: (38, 66), 8: (0, 37)}
    return cols[k], rows[k]


def arrow(cv, k):
    # An arrow from the centre toward zone k.
    directions = {1: (0, -1), 2: (1, -1), 3: (1, 0), 4: (1, 1), 5: (0, 1), 6: (-1, 1),
                  7: (-1, 0), 8: (-1, -1)}
    dx, dy = directions[k]
    (x0, x1), (y0, y1) = zone_box(k)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    tip = (cx + dx * 8, cy + dy * 8)
    tail = (cx - dx * 8, cy - dy * 8)
    cv.line(tail[0], tail[1], tip[0], tip[1], (0, 0, 0))
    for side in (-1, 1):
        bx, by = -dy * side, dx * side
        cv.line(tip[0], tip[1], tip[0] - dx * 5 + bx * 4, tip[1] - dy * 5 + by * 4, (0, 0, 0))


def button_picture(lit):
    cv = Canvas(TB_FACE, 100, 100)
    if lit:
        (x0, x1), (y0, y1) = zone_box(lit)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                cv.px[y][x] = TB_LIT
    for k in range(1, 9):
        arrow(cv, k)
    for v in (35.5, 64.5):
        cv.line(v, 0, v, 99, TB_EDGE)
        cv.line(0, v + 2, 99, v + 2, TB_EDGE)
    return cv


def centre_picture(spin):
    cv = Canvas(TB_LIT if spin else TB_FACE, 30, 30)
    cv.arc(15, 15, 9, 9, 30, 330, (0, 0, 0))
    cv.line(22.8, 10.5, 25, 5, (0, 0, 0))
    cv.line(22.8, 10.5, 18, 8, (0, 0, 0))
    if not spin:
        cv.line(6, 6, 24, 24, (190, 0, 0))
    return cv


def icon_picture(kind):
    cv = Canvas(TB_FACE, 14, 14)
    for x in range(14):
        cv.dot(x, 0, (255, 255, 255))
        cv.dot(x, 13, TB_EDGE)
    if kind == "options":
        for y in (4, 7, 10):
            cv.line(3, y, 10, y)
    else:
        cv.arc(7, 7, 4, 4, 0, 360)
        cv.line(2, 2, 11, 11, (0, 0, 160))
    return cv


# Seven-segment strokes of the digits the parts picture writes.
SEGMENTS = {"1": "bc", "2": "abged", "5": "afgcd", "0": "abcdef"}


def digit(cv, x, y, ch, w=6, h=10, c=(0, 0, 0)):
    ends = {"a": (0, 0, w, 0), "b": (w, 0, w, h / 2), "c": (w, h / 2, w, h),
            "d": (0, h, w, h), "e": (0, h / 2, 0, h), "f": (0, 0, 0, h / 2),
            "g": (0, h / 2, w, h / 2)}
    for seg in SEGMENTS[ch]:
        x0, y0, x1, y1 = ends[seg]
        cv.line(x + x0, y + y0, x + x1, y + y1, c)


def arrowhead(cv, x, y, direction, c=(0, 0, 0)):
    for k in range(9):
        cv.line(x + direction * k, y - k / 3, x + direction * k, y + k / 3, c)


def dimension_parts_picture():
    """The parts a standard sets: extension lines with their gap and overshoot, the dimension
    line and its arrows, the text and its gap, on a part's outline and a radius leader."""
    cv = Canvas((255, 255, 255), 191, 144)
    part, mark = (0, 0, 160), (160, 0, 0)
    cv.line(30, 120, 130, 120, part)
    cv.line(30, 120, 30, 95, part)
    cv.line(130, 120, 130, 80, part)
    cv.line(30, 95, 130, 80, part)
    # Extension lines: a gap off the part, an overshoot past the dimension line.
    for x, top in ((30, 92), (130, 77)):
        cv.line(x, top - 4, x, 34)
    cv.line(30, 40, 130, 40)
    arrowhead(cv, 30, 40, 1)
    arrowhead(cv, 130, 40, -1)
    for k, ch in enumerate("250"):
        digit(cv, 66 + k * 10, 24, ch)
    cv.dot(75, 34)
    cv.dot(76, 34)
    # A radius leader to an arc.
    cv.arc(160, 110, 18, 18, 90, 270, part)
    cv.line(160, 110, 147, 97)
    arrowhead(cv, 147, 97, 1, mark)
    cv.line(147, 97, 150, 70, mark)
    cv.line(150, 70, 170, 70, mark)
    digit(cv, 158, 56, "1")
    digit(cv, 168, 56, "5")
    return cv


def trackball_pictures():
    out = {287: ball_picture(), 6309: centre_picture(True), 6310: centre_picture(False),
           307: icon_picture("options"), 308: icon_picture("mode")}
    for k in range(9):
        out[6300 + k] = button_picture(k)
    return out


# The fly-out buttons of the drafting families drawn here (their pressed looks too), the prompt
# bar's mode buttons of the tools (one look: the bar draws their bevel), and the pressed looks of
# the pictures committed as they are (read back from their files).
TOOL_PICTURES = [
    ("eyedropper", 11023), ("deepselect", 126), ("bezier", 221), ("addpoint", 701),
    ("removepoint", 702), ("chamfer2", 1302), ("chamferangle", 1303), ("explode", 215),
    ("divide", 210), ("cornertrim", 211), ("breakat", 1601), ("joincurve", 142),
    ("copypath", 1454), ("linearcopy", 1453), ("polarcopy", 1553), ("sphericalcopy", 990),
    ("cylindricalcopy", 991), ("align", 291), ("angledtext", 302), ("boxtext", 323),
    ("distantlight", 1232), ("spotlight", 1231), ("pointlight", 1230), ("linelight", 1233),
    ("linelight2", 1234), ("arealight", 1235), ("arealight2", 1236),
]
MODE_PICTURES = [
    ("entities", 989), ("featurefaces", 988), ("offsetpoint", 256), ("singlepoint", 257),
    ("unite", 5036), ("subtract2d", 5037), ("intersect2d", 5038), ("skinsections", 5039),
    ("skinguides", 5040), ("simplehole", 1071), ("counterbore", 1070), ("countersink", 264),
    ("sectionvertical", 5041), ("sectionhorizontal", 173), ("sectiontwopoints", 174),
]
PRESSED_FROM_FILES = [1451, 222, 304, 166, 165, 135, 171, 172]


def tool_glyph(cv, name):
    blue, red, grey = (0, 0, 160), (180, 0, 0), (120, 120, 150)
    yellow = (200, 160, 0)
    if name == "eyedropper":
        cv.line(20, 4, 25, 9)
        cv.line(18, 6, 23, 11)
        for d in range(4):
            cv.line(19 + d, 7 + d - 1, 8 + d, 18 + d - 1, blue)
        cv.line(6, 20, 8, 18, blue)
        cv.dot(5, 22, red)
    elif name == "deepselect":
        glyph(cv, "select", 0)
        box(cv, 18, 16, 6, 5, 2, red)
    elif name in ("bezier", "addpoint", "removepoint"):
        pts = [(5, 19), (10, 5), (20, 5), (25, 19)]
        for a, b in zip(pts, pts[1:]):
            cv.line(*a, *b, grey)
        prev = None
        for i in range(31):
            t = i / 30
            x = ((1 - t) ** 3 * pts[0][0] + 3 * t * (1 - t) ** 2 * pts[1][0] +
                 3 * t * t * (1 - t) * pts[2][0] + t ** 3 * pts[3][0])
            y = ((1 - t) ** 3 * pts[0][1] + 3 * t * (1 - t) ** 2 * pts[1][1] +
                 3 * t * t * (1 - t) * pts[2][1] + t ** 3 * pts[3][1])
            if prev:
                cv.line(*prev, x, y, blue)
            prev = (x, y)
        if name == "addpoint":
            cv.line(12, 13, 18, 13, red)
            cv.line(15, 10, 15, 16, red)
        elif name == "removepoint":
            cv.line(12, 13, 18, 13, red)
    elif name in ("chamfer2", "chamferangle"):
        cv.line(6, 4, 6, 12)
        cv.line(6, 12, 13, 19, red)
        cv.line(13, 19, 24, 19)
        if name == "chamferangle":
            cv.arc(13, 19, 6, 6, 90, 135, blue)
    elif name == "explode":
        for a, b in (((5, 18), (11, 12)), ((14, 10), (19, 5)), ((17, 14), (25, 18))):
            cv.line(*a, *b, blue)
        for x, y in ((12, 19), (22, 8), (8, 7)):
            cv.dot(x, y, red)
    elif name == "divide":
        cv.line(4, 12, 26, 12, blue)
        for x in (11, 19):
            cv.line(x, 8, x, 16, red)
    elif name == "cornertrim":
        cv.line(6, 20, 6, 6, blue)
        cv.line(6, 20, 24, 20, blue)
        cv.line(6, 6, 6, 2, grey)
        cv.line(24, 20, 28, 20, grey)
        cv.line(3, 23, 9, 17, red)
    elif name == "breakat":
        cv.line(4, 12, 13, 12, blue)
        cv.line(17, 12, 26, 12, blue)
        cv.line(13, 7, 17, 17, red)
    elif name == "joincurve":
        cv.line(4, 16, 13, 10, blue)
        cv.line(17, 10, 26, 16, blue)
        cv.arc(15, 10, 2, 2, 0, 360, red)
    elif name == "copypath":
        prev = None
        for i in range(31):
            t = i / 30
            x, y = 4 + 22 * t, 20 - 14 * math.sin(t * math.pi / 2)
            if prev:
                cv.line(*prev, x, y, grey)
            prev = (x, y)
        for x, y in ((5, 19), (15, 11), (25, 6)):
            box(cv, x - 2, y - 2, 4, 4, 0, blue)
    elif name == "linearcopy":
        for x in (4, 12, 20):
            box(cv, x, 10, 6, 6, 2, blue)
        cv.line(4, 20, 26, 20, red)
    elif name == "polarcopy":
        cv.arc(15, 12, 9, 9, 0, 360, grey)
        for k in range(6):
            a = math.radians(60 * k)
            x, y = 15 + 9 * math.cos(a), 12 - 9 * math.sin(a)
            box(cv, x - 1.5, y - 1.5, 3, 3, 0, blue)
        cv.dot(15, 12, red)
    elif name == "sphericalcopy":
        cv.arc(15, 12, 9, 9, 0, 360, grey)
        cv.arc(15, 12, 9, 3, 0, 360, grey)
        for x, y in ((15, 3), (6, 12), (24, 12), (15, 21), (11, 9), (19, 15)):
            box(cv, x - 1.5, y - 1.5, 3, 3, 0, blue)
    elif name == "cylindricalcopy":
        cylinder(cv, 15, 5, 8, 3, 14, grey)
        for x, y in ((7, 8), (23, 8), (7, 16), (23, 16), (15, 11)):
            box(cv, x - 1.5, y - 1.5, 3, 3, 0, blue)
    elif name == "align":
        cv.line(4, 4, 4, 20, red)
        box(cv, 5, 5, 8, 5, 0, blue)
        box(cv, 5, 13, 14, 5, 0, blue)
    elif name == "angledtext":
        # A T turned up by 30 degrees, over its base line.
        for d in (0, 1):
            cv.line(7, 12 + d, 19, 5 + d)
            cv.line(13 + d, 9, 19 + d, 19)
        cv.line(4, 21, 26, 21, grey)
    elif name == "boxtext":
        for a, b in (((4, 4), (26, 4)), ((26, 4), (26, 20)), ((26, 20), (4, 20)),
                     ((4, 20), (4, 4))):
            cv.line(*a, *b, grey)
        for y in (8, 12, 16):
            cv.line(7, y, 23 if y < 16 else 17, y)
    elif name.endswith("light") or name.endswith("light2"):
        if name == "pointlight":
            cv.arc(15, 12, 3, 3, 0, 360, yellow)
            for k in range(8):
                a = math.radians(45 * k)
                cv.line(15 + 5 * math.cos(a), 12 - 5 * math.sin(a),
                        15 + 9 * math.cos(a), 12 - 9 * math.sin(a), yellow)
        elif name == "distantlight":
            for y in (6, 12, 18):
                cv.line(4, y, 22, y, yellow)
                cv.line(22, y, 19, y - 3, yellow)
                cv.line(22, y, 19, y + 3, yellow)
        elif name == "spotlight":
            cv.arc(8, 6, 3, 3, 0, 360, yellow)
            cv.line(9, 8, 6, 21, yellow)
            cv.line(10, 8, 26, 20, yellow)
            cv.arc(16, 21, 10, 2, 0, 360, grey)
        elif name.startswith("linelight"):
            cv.line(5, 5, 25, 5, yellow)
            cv.line(5, 6, 25, 6, yellow)
            for x in (7, 15, 23):
                cv.line(x, 8, x + (2 if name == "linelight2" else 0), 19, yellow)
        else:
            for a, b in (((5, 4), (25, 4)), ((25, 4), (25, 10)), ((25, 10), (5, 10)),
                         ((5, 10), (5, 4))):
                cv.line(*a, *b, yellow)
            for x in (7, 15, 23):
                cv.line(x, 12, x + (3 if name == "arealight2" else 0), 21, yellow)
    elif name == "entities":
        cv.line(4, 18, 14, 6, blue)
        cv.arc(20, 14, 5, 5, 0, 360, blue)
    elif name == "featurefaces":
        box(cv, 5, 9, 15, 11, 5)
        for y in range(10, 20):
            cv.line(6, y, 19, y, (120, 150, 220))
        box(cv, 5, 9, 15, 11, 5)
    elif name == "offsetpoint":
        cv.arc(15, 24, 11, 11, 20, 160, blue)
        cv.arc(15, 24, 17, 17, 30, 150, grey)
        cv.arc(15, 7, 1.5, 1.5, 0, 360, red)
    elif name == "singlepoint":
        cv.line(12, 12, 18, 12, blue)
        cv.line(15, 9, 15, 15, blue)
    elif name in ("unite", "subtract2d", "intersect2d"):
        cv.arc(11, 12, 7, 7, 0, 360, blue)
        cv.arc(19, 12, 7, 7, 0, 360, red)
        if name == "unite":
            cv.line(13, 12, 17, 12, (0, 0, 0))
            cv.line(15, 10, 15, 14, (0, 0, 0))
        elif name == "subtract2d":
            cv.line(13, 12, 17, 12, (0, 0, 0))
        else:
            for y in range(8, 17, 2):
                cv.line(14, y, 16, y, (0, 120, 0))
    elif name in ("skinsections", "skinguides"):
        for k, y in enumerate((6, 12, 18)):
            cv.arc(15, y, 10 - 2 * k, 2, 0, 360, blue)
        if name == "skinguides":
            cv.line(5, 6, 9, 18, red)
            cv.line(25, 6, 21, 18, red)
    elif name in ("simplehole", "counterbore", "countersink"):
        cv.line(3, 6, 27, 6)
        red_x = [(12, 18)]
        cv.line(12, 6, 12, 21, red)
        cv.line(18, 6, 18, 21, red)
        cv.line(12, 21, 18, 21, red)
        if name == "counterbore":
            cv.line(8, 6, 8, 11, red)
            cv.line(22, 6, 22, 11, red)
            cv.line(8, 11, 12, 11, red)
            cv.line(18, 11, 22, 11, red)
        elif name == "countersink":
            cv.line(7, 6, 12, 11, red)
            cv.line(23, 6, 18, 11, red)
        for x in (3, 27):
            cv.line(x, 6, x, 22)
        cv.line(3, 22, 27, 22)
    elif name.startswith("section"):
        box(cv, 6, 7, 18, 12, 0, blue)
        if name == "sectionvertical":
            cv.line(15, 2, 15, 22, red)
            cv.dot(15, 12, (0, 0, 0))
        elif name == "sectionhorizontal":
            cv.line(2, 13, 28, 13, red)
            cv.dot(15, 13, (0, 0, 0))
        else:
            cv.line(3, 20, 27, 4, red)
            cv.dot(9, 16, (0, 0, 0))
            cv.dot(21, 8, (0, 0, 0))


def read_png(path):
    """The rows of (r, g, b) of an 8-bit RGB or RGBA PNG without interlace."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        length = struct.unpack(">I", data[pos:pos + 4])[0]
        kind = data[pos + 4:pos + 8]
        if kind == b"IHDR":
            w, h, _, colour = struct.unpack(">IIBB", data[pos + 8:pos + 18])
        elif kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(idat)
    bpp = 4 if colour == 6 else 3
    stride, rows, prev, i = w * bpp, [], bytearray(w * bpp), 0
    for _ in range(h):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)])
        prev = line
    return rows


def pressed_from_file(pid):
    """The pressed look of a committed picture: its face and highlight in the pressed colour."""
    rows = read_png("%d.png" % pid)
    face = max(set(c for row in rows for c in row),
               key=lambda c: sum(row.count(c) for row in rows))
    pressed = [[(150, 150, 170) if c in (face, (255, 255, 255)) else c for c in row]
               for row in rows]
    return pressed


def main():
    families = (FAMILIES + CURVE_TOOL_PICTURES +
                [(name, pid, 1) for name, pid in VIEW_PICTURES + DIMENSION_PICTURES])
    for family, base, count in families:
        for k in range(count):
            for pressed in (False, True):
                cv = Canvas((150, 150, 170) if pressed else (214, 214, 226))
                glyph(cv, family, k)
                if not pressed:
                    cv.line(0, 0, W - 1, 0, (255, 255, 255))
                    cv.line(0, 0, 0, H - 1, (255, 255, 255))
                cv.line(0, H - 1, W - 1, H - 1, (90, 90, 110))
                cv.line(W - 1, 0, W - 1, H - 1, (90, 90, 110))
                name = "%d.png" % (base + k + (12000 if pressed else 0))
                with open(name, "wb") as f:
                    f.write(png(cv.px))
    shapes = SHAPE_PICTURES + [("union", SOLIDS_UTILS)]
    for name, pid in shapes:
        for pressed in (False, True):
            cv = Canvas((150, 150, 170) if pressed else (214, 214, 226))
            shape_glyph(cv, name)
            if not pressed:
                cv.line(0, 0, W - 1, 0, (255, 255, 255))
                cv.line(0, 0, 0, H - 1, (255, 255, 255))
            cv.line(0, H - 1, W - 1, H - 1, (90, 90, 110))
            cv.line(W - 1, 0, W - 1, H - 1, (90, 90, 110))
            with open("%d.png" % (pid + (12000 if pressed else 0)), "wb") as f:
                f.write(png(cv.px))
    for name, pid in PRIMITIVE_MODE_PICTURES:
        for mode in range(3):
            cv = button(lambda c: primitive_mode_glyph(c, name, mode), False)
            with open("%d.png" % (pid + mode), "wb") as f:
                f.write(png(cv.px))
    for kind, pid in CONSTRAINT_PICTURES:
        for pressed in (False, True):
            cv = button(lambda c: constraint_glyph(c, kind), pressed)
            with open("%d.png" % (pid + (12000 if pressed else 0)), "wb") as f:
                f.write(png(cv.px))
    for kind, pid in QBAR_PICTURES:
        cv = Canvas((214, 214, 226), QBAR_W, QBAR_H)
        qbar_glyph(cv, kind)
        with open("%d.png" % pid, "wb") as f:
            f.write(png(cv.px))
    for name, pid in TOOL_PICTURES:
        for pressed in (False, True):
            cv = button(lambda c: tool_glyph(c, name), pressed)
            with open("%d.png" % (pid + (12000 if pressed else 0)), "wb") as f:
                f.write(png(cv.px))
    for name, pid in MODE_PICTURES:
        cv = button(lambda c: tool_glyph(c, name), False)
        with open("%d.png" % pid, "wb") as f:
            f.write(png(cv.px))
    for pid in PRESSED_FROM_FILES:
        with open("%d.png" % (pid + 12000), "wb") as f:
            f.write(png(pressed_from_file(pid)))
    with open("10050.png", "wb") as f:
        f.write(png(dimension_parts_picture().px))
    for pid, cv in trackball_pictures().items():
        with open("%d.png" % pid, "wb") as f:
            f.write(png(cv.px))


if __name__ == "__main__":
    main()
