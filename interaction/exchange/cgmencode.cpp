// The binary CGM encoder: elements assembled in a scratch block and appended to the image's
// buffer, the attribute cache and the colour table.

#include "interaction/exchange/cgmencode.h"

#include <cstring>
#include <new>

// Assembles a binary CGM in memory and hands the bytes over when the metafile is ended. Each
// writing function fills a local Elem with big-endian words, then Add appends it to the image's
// buffer, so a refused call leaves no partial element behind. The state field sets the order:
// header, picture start, colours, attributes and shapes, picture end, metafile end. Attribute
// setters share a cache in the image that has to match what a reader of the file would hold at
// that point. Functions report failure by their result, 0, -1 or null.
std::string cgm_header;

namespace {

constexpr size_t kFirstBuffer = 4096, kGrowth = 2048;
// The order is the font numbering: cdSetTextFont counts from 1, so 5 selects HELVETICA. The number
// of names must agree with numfonts, set in cdImageStartCgm.
constexpr const char* kFonts =
    "TIMES_ROMAN,TIMES_BOLD,TIMES_ITALIC,TIMES_BOLD_ITALIC,HELVETICA,HELVETICA_BOLD,"
    "HELVETICA_ITALIC,HELVETICA_BOLD_ITALIC,COURIER,COURIER_BOLD,COURIER_ITALIC,"
    "COURIER_BOLD_ITALIC";

// One element (or block of elements) being assembled.
struct Elem {
    std::vector<unsigned char> b;
    void u8(int v) { b.push_back(static_cast<unsigned char>(v & 0xFF)); }
    // High octet first, as CGM requires whatever the host's byte order. Only the low 16 bits
    // survive, so -1 becomes FF FF.
    void i16(int v) {
        u8(v >> 8);
        u8(v);
    }
    // The header word of an element: short form up to 30 octets, else long form.
    void head(int cls, int id, int len, bool longForm = false) {
        // The word packs class in the top 4 bits, id in the next 7 and length in the low 5. A
        // polyline of two points (class 4, id 1, 8 octets) gives 0x4028. Length 31 is the mark of
        // the long form, whose real length follows in 15 bits. The length excludes any padding.
        if (len > 30 || longForm) {
            i16((cls << 12) | (id << 5) | 31);
            i16(len & 0x7FFF);
        } else {
            i16((cls << 12) | (id << 5) | len);
        }
    }
    // A string is one count octet and then its characters, so callers add 1 to the element length.
    // Texts must stay below 255 characters, since a count of 255 announces a long string.
    void str(const std::string& s) {
        u8(int(s.size()));
        for (char c : s)
            u8(c);
    }
    // Elements start on a 16-bit boundary, so an odd parameter list gets one zero octet that its
    // header does not count.
    void even() {
        if (b.size() % 2) u8(0);
    }
    // Call after even(): the filler is then a whole zero word, which reads as a No-op element
    // (class 0, id 0, length 0).
    void quad() {
        while (b.size() % 4)
            u8(0);
    }
};

bool Add(cdImageStruct* im, const Elem& e) {
    if (!im) return false;
    try {
        const size_t need = im->elem.size() + e.b.size() + 1;
        // Capacity grows in fixed steps: 4090 octets held plus 10 new need 4101, so 4096 becomes
        // 6144. Reserving before the insert means a failed allocation leaves the buffer as it was.
        if (need >= im->elem.capacity()) {
            size_t cap = im->elem.capacity() ? im->elem.capacity() : kFirstBuffer;
            while (need >= cap)
                cap += kGrowth;
            im->elem.reserve(cap);
        }
        im->elem.insert(im->elem.end(), e.b.begin(), e.b.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Sets the cache to the values assumed at the start of a picture. A setter given one of these
// writes nothing, so they must match what a reader assumes by default. The text height of -1
// equals no real height, so the first height set is written.
void ResetAttributes(cdImageStruct* im) {
    im->ltype = 1;
    im->lwidth = 0;
    im->lcolor = 1;
    im->shapestyle = 0;
    im->shapecolor = 1;
    im->shapehatch = 1;
    im->edgetype = 1;
    im->edgewidth = 1;
    im->edgecolor = 1;
    im->edgevis = 0;
    im->textfont = 1;
    im->textcolor = 1;
    im->textheight = -1;
    im->textpath = 0;
    im->mtype = 1;
    im->msize = 0;
    im->mcolor = 1;
    im->linespec = im->edgespec = im->markerspec = 1;
}

bool Inside(const cdImageStruct* im, int x, int y) {
    return x >= 0 && x < im->sx && y >= 0 && y < im->sy;
}

// A setter of an attribute held at *current: -1 or unchanged writes nothing.
template <class Write>
int SetAttribute(cdImageStruct* im, int* current, int value, bool valid, Write write) {
    if (!im) return 0;
    // This test precedes the validity check, so -1 means "leave as it is" and counts as success
    // even for ranged attributes.
    if (value == -1 || value == *current) return 1;
    if (!valid) return 0;
    Elem e;
    write(e);
    // The cache changes only once the element is in the buffer; after a failure the same call can
    // be tried again.
    if (!Add(im, e)) return 0;
    *current = value;
    return 1;
}

int SetColourIndex(cdImageStruct* im, int* current, int id, int index) {
    return SetAttribute(im, current, index, index >= 0 && index < im->colorsTotal, [&](Elem& e) {
        e.head(5, id, 1);
        e.u8(index);
        e.even();
    });
}

int Points(cdImageStruct* im, int id, const cdPoint* p, int n, int least) {
    // Four octets per point: 8190 points make 32760, which still fits the 15-bit length of the
    // long form.
    if (!im || !p || n < least || n > 8190) return 0;
    Elem e;
    e.head(4, id, n * 4, n >= 8);
    for (int i = 0; i < n; ++i) {
        e.i16(p[i].x);
        e.i16(p[i].y);
    }
    return Add(im, e) ? 1 : 0;
}

} // namespace

cdImageStruct* cdImageStartCgm() {
    auto* im = new (std::nothrow) cdImageStruct;
    if (!im) return nullptr;
    try {
        im->elem.reserve(kFirstBuffer);
        // The cut at 250 keeps the description within a single count octet. The copy also means
        // that later changes to cgm_header do not reach this image.
        im->desc = cgm_header.substr(0, 250);
        im->fontlist = kFonts;
    } catch (const std::bad_alloc&) {
        delete im;
        return nullptr;
    }
    im->numfonts = 12;
    ResetAttributes(im);
    im->state = 0;
    return im;
}

cdImageStruct* cdImageCreate(int width, int height) {
    cdImageStruct* im = cdImageStartCgm();
    if (!im) return nullptr;
    im->sx = width;
    im->sy = height;
    // The header must come first: it demands state 0, which cdCgmPic ends by moving to 1.
    if (!cdCgmHeader(im) || !cdCgmPic(im, 0)) {
        cdImageDestroy(im);
        return nullptr;
    }
    return im;
}

int cdCgmHeader(cdImageStruct* im) {
    if (!im || im->state != 0) return 0;
    Elem e;
    // 19 is the 18 characters below plus their count octet; change both together.
    e.head(0, 1, 19);
    e.str("cgmw: Murtov, Inc.");
    e.even();
    e.i16(0); // No-op
    e.head(1, 1, 2);
    e.i16(1);
    e.head(1, 2, int(im->desc.size()) + 1, true);
    e.str(im->desc);
    e.even();
    e.quad();
    e.head(1, 7, 2);
    e.i16(8);
    e.head(1, 8, 2);
    e.i16(8);
    e.head(1, 9, 1);
    e.u8(255);
    e.even();
    // The element list: one entry, the pair (-1, 1), which is the standard's shorthand for the
    // drawing-plus-control set.
    e.head(1, 11, 6);
    e.i16(1);
    e.i16(-1);
    e.i16(1);
    // Each comma is replaced by the count octet of the name after it, and the first name adds one
    // more. "A,BB" has 4 characters and yields 1+1+1+2 = 5 octets.
    e.head(1, 13, int(im->fontlist.size()) + 1, true);
    size_t from = 0;
    while (from <= im->fontlist.size()) {
        size_t comma = im->fontlist.find(',', from);
        if (comma == std::string::npos) comma = im->fontlist.size();
        e.str(im->fontlist.substr(from, comma - from));
        from = comma + 1;
    }
    e.even();
    e.quad();
    return Add(im, e) ? 1 : 0;
}

int cdCgmPic(cdImageStruct* im, int sticky) {
    (void)sticky;
    // State 2 is accepted as well, so another picture can follow one that has ended.
    if (!im || (im->state != 0 && im->state != 2)) return 0;
    Elem e;
    const std::string name = "picture " + std::to_string(im->picnum + 1);
    e.head(0, 3, int(name.size()) + 1);
    e.str(name);
    e.even();
    e.quad();
    e.head(2, 2, 2);
    // Colour selection mode 0 is indexed: the colour setters then write table indexes, not RGB
    // values.
    e.i16(0);
    e.head(2, 6, 8);
    e.i16(0);
    e.i16(0);
    e.i16(im->sx);
    e.i16(im->sy);
    e.head(0, 4, 0);
    if (!Add(im, e)) return 0;
    ++im->picnum;
    // Attributes return to their defaults with each picture, so the cache must too, and all colour
    // slots become free again.
    ResetAttributes(im);
    for (int& f : im->open)
        f = 1;
    im->state = 1;
    return 1;
}

int cdImageAddColor(cdImageStruct* im, int first, int last) {
    if (!im || last < 0 || first < 0 || last < first || last > 255) return -1;
    const int n = last - first + 1;
    // At most 255 entries go in one element, so the range 0 to 255 is refused and has to be split.
    if (n > 255) return -1;
    Elem e;
    e.head(5, 34, 3 * n + 1);
    e.u8(first);
    for (int i = first; i <= last; ++i) {
        e.u8(im->red[i]);
        e.u8(im->green[i]);
        e.u8(im->blue[i]);
    }
    e.even();
    e.quad();
    return Add(im, e) ? 1 : -1;
}

int cdImageColorAllocate(cdImageStruct* im, int r, int g, int b) {
    if (!im) return -1;
    int slot = -1;
    // A free slot is reused before the table grows, so after a new picture begins numbering
    // restarts at 0.
    for (int i = 0; i < im->colorsTotal; ++i)
        if (im->open[i]) {
            slot = i;
            break;
        }
    if (slot < 0) {
        if (im->colorsTotal >= 256) return -1;
        slot = im->colorsTotal++;
    }
    im->red[slot] = r & 0xFF;
    im->green[slot] = g & 0xFF;
    im->blue[slot] = b & 0xFF;
    im->open[slot] = 0;
    return cdImageAddColor(im, slot, slot) == 1 ? slot : -1;
}

int cdSetLineColor(cdImageStruct* im, int index) {
    return im ? SetColourIndex(im, &im->lcolor, 4, index) : 0;
}
int cdSetFillColor(cdImageStruct* im, int index) {
    return im ? SetColourIndex(im, &im->shapecolor, 23, index) : 0;
}
int cdSetTextColor(cdImageStruct* im, int index) {
    return im ? SetColourIndex(im, &im->textcolor, 14, index) : 0;
}
int cdSetEdgeColor(cdImageStruct* im, int index) {
    return im ? SetColourIndex(im, &im->edgecolor, 29, index) : 0;
}

int cdSetFillStyle(cdImageStruct* im, int style) {
    if (!im) return 0;
    // Style 2, pattern fill in CGM, is refused.
    return SetAttribute(im, &im->shapestyle, style, style >= 0 && style <= 4 && style != 2,
                        [&](Elem& e) {
                            e.head(5, 22, 2);
                            e.i16(style);
                        });
}

int cdSetEdgeType(cdImageStruct* im, int type) {
    if (!im) return 0;
    return SetAttribute(im, &im->edgetype, type, type >= 1 && type <= 5, [&](Elem& e) {
        e.head(5, 27, 2);
        e.i16(type);
    });
}

int cdSetEdgeWidth(cdImageStruct* im, int width) {
    if (!im) return 0;
    return SetAttribute(im, &im->edgewidth, width, true, [&](Elem& e) {
        e.head(5, 28, 4);
        // The width is a 32-bit fixed-point real: the whole part, then a zero fraction.
        e.i16(width);
        e.i16(0);
    });
}

int cdSetEdgeVis(cdImageStruct* im, int visible) {
    if (!im) return 0;
    return SetAttribute(im, &im->edgevis, visible, true, [&](Elem& e) {
        e.head(5, 30, 2);
        e.i16(visible);
    });
}

int cdSetShapeEdgeAttrib(cdImageStruct* im, int type, int width, int color, int visible) {
    // Stops at the first setter that fails; those before it stay in force. Passing -1 leaves that
    // attribute alone.
    return cdSetEdgeType(im, type) && cdSetEdgeWidth(im, width) && cdSetEdgeColor(im, color) &&
                   cdSetEdgeVis(im, visible)
               ? 1
               : 0;
}

int cdSetTextFont(cdImageStruct* im, int index) {
    if (!im) return 0;
    return SetAttribute(im, &im->textfont, index, index >= 1 && index <= im->numfonts,
                        [&](Elem& e) {
                            e.head(5, 10, 2);
                            e.i16(index);
                        });
}

int cdSetTextHeight(cdImageStruct* im, int height) {
    if (!im) return 0;
    return SetAttribute(im, &im->textheight, height, true, [&](Elem& e) {
        e.head(5, 15, 2);
        e.i16(height);
    });
}

int cdLine(cdImageStruct* im, int x1, int y1, int x2, int y2) {
    // Both ends must lie within 0 to sx-1 and 0 to sy-1; a line reaching outside is refused, not
    // clipped.
    if (!im || !Inside(im, x1, y1) || !Inside(im, x2, y2)) return 0;
    const cdPoint p[2] = {{x1, y1}, {x2, y2}};
    return Points(im, 1, p, 2, 2);
}

int cdPolyLine(cdImageStruct* im, const cdPoint* p, int n) {
    return Points(im, 1, p, n, 2);
}

int cdPolygon(cdImageStruct* im, const cdPoint* p, int n) {
    return Points(im, 7, p, n, 3);
}

int cdCircle(cdImageStruct* im, int cx, int cy, int r) {
    if (!im || !Inside(im, cx, cy)) return 0;
    Elem e;
    e.head(4, 12, 6);
    e.i16(cx);
    e.i16(cy);
    e.i16(r);
    return Add(im, e) ? 1 : 0;
}

int cdArc3Pt(cdImageStruct* im, int x1, int y1, int x2, int y2, int x3, int y3) {
    if (!im || !Inside(im, x1, y1) || !Inside(im, x2, y2) || !Inside(im, x3, y3)) return 0;
    Elem e;
    e.head(4, 13, 12);
    for (int v : {x1, y1, x2, y2, x3, y3})
        e.i16(v);
    return Add(im, e) ? 1 : 0;
}

// The two points after the centre are the ends of a pair of conjugate diameters, which lets the
// ellipse be tilted.
int cdEllipse(cdImageStruct* im, int cx, int cy, int x1, int y1, int x2, int y2) {
    if (!im || !Inside(im, cx, cy) || !Inside(im, x1, y1) || !Inside(im, x2, y2)) return 0;
    Elem e;
    e.head(4, 17, 12);
    for (int v : {cx, cy, x1, y1, x2, y2})
        e.i16(v);
    return Add(im, e) ? 1 : 0;
}

int cdText(cdImageStruct* im, int x, int y, const char* text) {
    if (!im || !text || !Inside(im, x, y)) return 0;
    const size_t n = std::strlen(text);
    if (n > 32700) return 0;
    Elem e;
    // The 9 extra octets are the position (4), the final-text flag (2), the long-string mark 255
    // (1) and the 16-bit count (2). "Hi" gives 11.
    e.head(4, 4, int(n) + 9, true);
    e.i16(x);
    e.i16(y);
    e.i16(1);
    e.u8(255);
    e.i16(int(n));
    for (size_t i = 0; i < n; ++i)
        e.u8(text[i]);
    e.even();
    e.quad();
    return Add(im, e) ? 1 : 0;
}

int cdImageEndPic(cdImageStruct* im) {
    if (!im || im->state != 1) return 0;
    Elem e;
    e.head(0, 5, 0);
    if (!Add(im, e)) return 0;
    im->state = 2;
    return 1;
}

int cdImageEndCgm(cdImageStruct* im) {
    if (!im) return 0;
    // The result is ignored because the picture may already have been ended; the state check below
    // decides.
    cdImageEndPic(im);
    if (im->state == 2) {
        Elem e;
        e.head(0, 2, 0);
        if (!Add(im, e)) return 0;
        im->state = 3;
    }
    // The string target takes precedence over the file. The file is neither flushed nor closed
    // here, so that remains with its owner.
    if (im->outtext)
        im->outtext->append(reinterpret_cast<const char*>(im->elem.data()), im->elem.size());
    else if (im->outfile && !im->elem.empty() &&
             std::fwrite(im->elem.data(), 1, im->elem.size(), im->outfile) != im->elem.size())
        return 0;
    return 1;
}

int cdImageCgm(cdImageStruct* im, std::FILE* out) {
    if (!im) return 0;
    // A null argument keeps the file set earlier.
    if (out) im->outfile = out;
    return cdImageEndCgm(im);
}

void cdImageDestroy(cdImageStruct* im) {
    // Frees the image and its buffer but does not close outfile; null is allowed.
    delete im;
}
