/*
 * Turns the object headers of each layer into entity records, with ClarisCADFile::Parse walking
 * the headers and choosing a reader by type number. The readers calculate in fixed-point values
 * and convert to floating inches when they fill an entity; extension records are reached through
 * Lookup, which checks their bounds. When a reader reports a drop, Parse logs and counts it and
 * goes on with the next object. A group header redirects the current list, so the objects after it
 * land inside the group until its end header.
 */
#include "model/exchange/clariscad/ClarisObjectRead.h"

#include "model/exchange/clariscad/ClarisCadFile.h"
#include "model/exchange/clariscad/ClarisObjHeader.h"
#include "model/exchange/clariscad/ClarisRecords.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

using ClarisCad::BINBUF_read_long;
using ClarisCad::FixToFloat;
using ClarisCad::QList;

namespace {

// Geometry is worked on the raw fixed values, widened so that hostile values cannot overflow.
using Fx = int64_t;

// Raw values carry 16 fraction bits, with 72 units to the inch and v growing downwards: h = 72 <<
// 16 and v = 36 << 16 give (1.0, -0.5).
ClarisCad::Pt3D P(Fx h, Fx v) {
    return ClarisCad::Pt3D(float(FixToFloat(h) / 72.0), float(FixToFloat(v) / -72.0), 0);
}
float Length(Fx value) {
    return float(FixToFloat(value) / 72.0);
}
float Width(Fx halfPen) {
    return float(FixToFloat(halfPen) / 25.4);
}

struct Rect {
    Fx top, left, bottom, right;
    explicit Rect(const FixRct& r) : top(r.top), left(r.left), bottom(r.bottom), right(r.right) {}
    // The extents include the pen, so moving each side in by half the pen puts the outline in the
    // middle of the stroke. The sides cross when the box is narrower than the pen: 0 to 10 inset
    // by 6 becomes 6 to 4, which Normalise turns into 4 to 6.
    Rect Inset(Fx w) const {
        Rect r = *this;
        r.left += w, r.top += w, r.right -= w, r.bottom -= w;
        return r;
    }
    void Normalise() {
        if (bottom < top) std::swap(top, bottom);
        if (right < left) std::swap(left, right);
    }
};

// An extension record inside its block: the block's offset table at its start, the entry at
// index, and need bytes from where the two lead; null when any of it lies outside the block.
struct Place {
    const unsigned char* at = nullptr;
    int64_t room = 0; // bytes from at to the end of the block
};
// The entry at index is relative to the value at the block's start: with 100 there and 20 at index
// 8, the record starts at byte 120. index counts bytes, not entries, and the sum is 64-bit so that
// two large 32-bit values cannot wrap past the range check. A need of 0 asks only where the record
// starts.
Place Lookup(const std::vector<unsigned char>& block, int64_t index, int64_t need) {
    const int64_t size = int64_t(block.size());
    if (size < 4 || index < 0 || index + 4 > size || need < 0) return {};
    const unsigned char* c = block.data();
    const int64_t base = int32_t(BINBUF_read_long(&c));
    c = block.data() + index;
    const int64_t offset = base + int32_t(BINBUF_read_long(&c));
    if (offset < 0 || offset + need > size) return {};
    return {block.data() + offset, size - offset};
}

// Takes ownership of object: the list keeps the pointer, or the object is deleted when the list
// cannot grow. Callers must not use it afterwards.
void Append(DBaseRec& db, QList* list, EntBase* object) {
    QList* into = list ? list : &db.objects;
    if (!into->Add(object)) delete object;
}

// Takes v before h, the order used in the corner tables, whereas P takes h first.
void Edge(EntLine& line, Fx v1, Fx h1, Fx v2, Fx h2, float width) {
    line.start = P(h1, v1);
    line.end = P(h2, v2);
    line.width = width;
}

// The four edges of an extended rectangle from its corner shifts.
void ShiftedEdges(EntLine* edges, const Rect& r, Fx dh, Fx dv, float width) {
    // Corners are (v, h) pairs, clockwise as drawn from the top left. A box 20 wide and 10 high at
    // the origin with dh = 3 and dv = 4 gives (0, 3), (4, 20), (10, 17) and (6, 0); the modulo
    // below joins the last corner to the first.
    const Fx p[4][2] = {{r.top, r.left + dh},
                        {r.top + dv, r.right},
                        {r.bottom, r.right - dh},
                        {r.bottom - dv, r.left}};
    for (int i = 0; i < 4; ++i)
        Edge(edges[i], p[i][0], p[i][1], p[(i + 1) % 4][0], p[(i + 1) % 4][1], width);
}

// The origin, closed flag and vertices of a polygon or free curve; null, or why the vertex
// record cannot give them.
const ClarisDrop* Get_Poly(DBaseRec& db, const DPObj& h, Fx& originH, Fx& originV, bool& closed,
                           std::vector<FixPnt>& vertices) {
    const int64_t head = h.Rotated() ? RctExt::kSize : 12;
    const Place place = Lookup(db.ExtData(), h.ObjData(), head);
    if (!place.at) return &kClarisOutside;
    const unsigned char* c = place.at + 4;
    // Bytes 4 to 7 hold the length of the whole record, head included. Limiting it to room also
    // limits the vertex array, so a damaged length cannot ask for more vertices than the block
    // holds.
    const int64_t size = int32_t(BINBUF_read_long(&c));
    if (size < head || size > place.room) return &kClarisOutside;
    // The length is the head and whole vertices: any other was damaged, and its vertices with it.
    if ((size - head) % 8 != 0) return &kClarisPartVertex;
    // An unrotated record of length 36 has (36 - 12) / 8 = 3 vertices. A length equal to the head
    // passes and gives none.
    const int64_t n = (size - head) / 8;
    // The vertices are stored relative to the top left of the extents; the caller adds this origin
    // to each.
    originH = h.extents.left;
    originV = h.extents.top;
    closed = h.IsPolyClosed();
    vertices.resize(size_t(n));
    c = place.at + head;
    for (FixPnt& p : vertices)
        p.Read(&c);
    return nullptr;
}

// List is the entity made for three or more vertices. One vertex becomes a point and two become a
// line, even for a closed polygon, while an empty record adds nothing and is not reported as a
// drop.
template <class List>
const ClarisDrop* PolyRead(DBaseRec& db, const DPObj& h, short layer, QList* list, bool polygon) {
    if (h.IsDeleted()) return nullptr;
    Fx oh = 0, ov = 0;
    bool closed = false;
    std::vector<FixPnt> vertices;
    if (const ClarisDrop* drop = Get_Poly(db, h, oh, ov, closed, vertices)) return drop;
    const int32_t w = db.PenWidth(h);
    std::vector<ClarisCad::Pt3D> pts;
    pts.reserve(vertices.size());
    for (const FixPnt& p : vertices)
        pts.push_back(P(p.h + oh, p.v + ov));
    if (pts.empty()) return nullptr;
    if (pts.size() == 1) {
        auto* point = new EntPoint;
        point->Assign(h, layer, w);
        point->at = pts[0];
        Append(db, list, point);
        return nullptr;
    }
    if (pts.size() == 2) {
        auto* line = new EntLine;
        line->Assign(h, layer, w);
        line->start = pts[0];
        line->end = pts[1];
        Append(db, list, line);
        return nullptr;
    }
    auto* object = new List;
    object->Assign(h, layer, w);
    // A closed polygon repeats its first vertex at the end, so a closed triangle gets 4 members.
    // Free curves keep just the vertices of their record.
    if (polygon && closed) pts.push_back(pts.front());
    for (const ClarisCad::Pt3D& p : pts) {
        auto* vertex = new EntPoint;
        vertex->Assign(h, layer, w);
        vertex->at = p;
        if (!object->members.Add(vertex)) delete vertex;
    }
    // For a polygon this is the number of members really stored, the repeated vertex included; for
    // a free curve it is the number of vertices in the record.
    object->count = polygon ? object->members.Qty() : long(vertices.size());
    if constexpr (std::is_same_v<List, EntPoly>) object->closed = closed;
    Append(db, list, object);
    return nullptr;
}

// The object's kind and where its record starts in the file, when its offset table leads into
// block 6: what a reader of the damaged file needs to find it.
std::string Described(const DBaseRec& db, const DPObj& h) {
    // Indexed by type number. Types outside 1 to 8, such as the point's 14, get no description.
    static const char* const kKinds[] = {
        nullptr,   "a text", "a line",       "a rectangle", "a rounded rectangle",
        "an oval", "an arc", "a free curve", "a polygon"};
    const int type = h.ObjType();
    if (type < 1 || type > 8) return std::string();
    std::string text = std::string(", ") + kKinds[type];
    // Types 6 to 8 have a record whatever the extended flag says. For the others the data field
    // leads to a record only when the flag is set.
    const bool hasRecord = type >= 6 || h.Extended();
    // Asking for 0 bytes still locates a record that starts inside the block but runs past its
    // end. The file position is the block's own start plus the offset within it.
    if (const Place place = Lookup(db.ExtData(), h.ObjData(), 0); hasRecord && place.at)
        text += " (its record at byte " +
                STR_ToString(db.blockAt[5] + long(place.at - db.ExtData().data())) +
                " of the file)";
    return text;
}

// Kinds stay in the order they first appeared, which is the order the import report receives them
// in.
void Count(std::vector<std::pair<std::string, long>>& counts, const std::string& kind) {
    for (auto& [k, n] : counts)
        if (k == kind) {
            ++n;
            return;
        }
    counts.emplace_back(kind, 1);
}

} // namespace

const ClarisDrop* tLineRead(DBaseRec& db, const DPObj& h, short layer, QList* list) {
    if (h.IsDeleted()) return nullptr;
    Rect r(h.extents);
    // The mask keeps only the top byte, so a line without a record has no arrow bits and an arrow
    // style of 0.
    int32_t flags = int32_t(uint32_t(h.ObjData()) & 0xFF000000u);
    Place place;
    if (h.Extended()) {
        place = Lookup(db.ExtData(), h.ObjData(), LinExt::kSize);
        if (!place.at) return &kClarisOutside;
        LinExt ext;
        const unsigned char* c = place.at;
        ext.Read(&c);
        r = Rect(ext.rect);
        // The record's rectangle is relative to the top left of the extents, so it must be shifted
        // before the ends are taken from it.
        r.top += h.extents.top, r.bottom += h.extents.top;
        r.left += h.extents.left, r.right += h.extents.left;
        flags = ext.flags;
    }
    const Fx w = db.PenWidth(h);
    // With a record both ends shift the same way by w; without one they move inwards. For left 0,
    // right 100 and w = 2 the ends lie at 2 and 102 with a record, and at 2 and 98 without. The
    // horizontal and vertical flags swap the side the line starts from, and with it the end each
    // arrow belongs to.
    Fx sh, eh, sv, ev;
    if (h.Extended()) {
        sh = (h.IsHorizontal() ? r.right : r.left) + w;
        eh = (h.IsHorizontal() ? r.left : r.right) + w;
        sv = (h.IsVertical() ? r.bottom : r.top) + w;
        ev = (h.IsVertical() ? r.top : r.bottom) + w;
    } else {
        sh = h.IsHorizontal() ? r.right - w : r.left + w;
        eh = h.IsHorizontal() ? r.left + w : r.right - w;
        sv = h.IsVertical() ? r.bottom - w : r.top + w;
        ev = h.IsVertical() ? r.top + w : r.bottom - w;
    }
    auto line = std::make_unique<EntLine>();
    line->Assign(h, layer, int32_t(w));
    line->start = P(sh, sv);
    line->end = P(eh, ev);
    line->arrowStart = (flags & 1) ? 1 : 0;
    line->arrowEnd = (flags & 2) ? 1 : 0;
    if (line->arrowStart || line->arrowEnd) {
        // Lookup checked the line part only, and the arrow part follows it directly, so it needs
        // its own check. Returning here frees the line, as Append has not taken it yet.
        if (!place.at || place.room < LinExt::kSize + ArwPly::kSize) return &kClarisOutside;
        ArwPly arrow;
        const unsigned char* c = place.at + LinExt::kSize;
        arrow.Read(&c);
        line->arrowSize = float(arrow.Size() / 72.0);
    }
    line->arrowStyle = int16_t((uint32_t(flags) >> 16) & 0xFF);
    Append(db, list, line.release());
    return nullptr;
}

const ClarisDrop* tRectRead(DBaseRec& db, const DPObj& h, short layer, QList* list) {
    if (h.IsDeleted()) return nullptr;
    const Fx w = db.PenWidth(h);
    Rect r = Rect(h.extents).Inset(w);
    auto rect = std::make_unique<EntRect>();
    rect->Assign(h, layer, int32_t(w));
    const float width = Width(w);
    if (h.Extended()) {
        const Place place = Lookup(db.ExtData(), h.ObjData(), RctExt::kSize);
        if (!place.at) return &kClarisOutside;
        RctExt ext;
        const unsigned char* c = place.at;
        ext.Read(&c);
        ShiftedEdges(rect->edges, r, ext.shiftH, ext.shiftV, width);
    } else {
        // Only the plain rectangle has its sides put in order. Its edges run down the left side
        // and on anticlockwise as drawn, the opposite way to ShiftedEdges.
        r.Normalise();
        Edge(rect->edges[0], r.top, r.left, r.bottom, r.left, width);
        Edge(rect->edges[1], r.bottom, r.left, r.bottom, r.right, width);
        Edge(rect->edges[2], r.bottom, r.right, r.top, r.right, width);
        Edge(rect->edges[3], r.top, r.right, r.top, r.left, width);
    }
    Append(db, list, rect.release());
    return nullptr;
}

const ClarisDrop* tRoundRectRead(DBaseRec& db, const DPObj& h, short layer, QList* list) {
    if (h.IsDeleted()) return nullptr;
    const Fx w = db.PenWidth(h);
    Rect r = Rect(h.extents).Inset(w);
    auto rr = std::make_unique<EntRoundRect>();
    rr->Assign(h, layer, int32_t(w));
    const float width = Width(w);
    if (h.Extended()) {
        const Place place = Lookup(db.ExtData(), h.ObjData(), RctExt::kSize);
        if (!place.at) return &kClarisOutside;
        RctExt ext;
        const unsigned char* c = place.at;
        ext.Read(&c);
        ShiftedEdges(rr->edges, r, ext.shiftH, ext.shiftV, width);
        // The record gives no corner arcs; the corners stay open rather than degenerate.
        rr->hasCorners = false;
        Append(db, list, rr.release());
        return nullptr;
    }
    r.Normalise();
    // The corner diameter is the shorter side for round ends, otherwise the low 24 bits of the
    // data field. Those carry 12 fraction bits and are shifted to the usual 16: 0x9000 << 4 is 9
    // units, so the radius q is 4.5. The shift applies to the second choice only.
    const Fx d = h.RoundEnds() ? std::min(r.bottom - r.top, r.right - r.left)
                               : Fx(uint32_t(h.ObjData()) & 0xFFFFFFu) << 4;
    const Fx q = d >> 1;
    Edge(rr->edges[0], r.top + q, r.left, r.bottom - q, r.left, width);
    Edge(rr->edges[1], r.bottom, r.left + q, r.bottom, r.right - q, width);
    Edge(rr->edges[2], r.bottom - q, r.right, r.top + q, r.right, width);
    Edge(rr->edges[3], r.top, r.right - q, r.top, r.left + q, width);
    // Each row holds a corner's centre, start and end as (v, h) pairs, in the order top left,
    // bottom left, bottom right, top right. The arcs run clockwise as drawn, against the direction
    // of the edges, and meet the edge ends that stop q short of the corner.
    const Fx corners[4][6] = {
        {r.top + q, r.left + q, r.top + q, r.left, r.top, r.left + q},
        {r.bottom - q, r.left + q, r.bottom, r.left + q, r.bottom - q, r.left},
        {r.bottom - q, r.right - q, r.bottom - q, r.right, r.bottom, r.right - q},
        {r.top + q, r.right - q, r.top, r.right - q, r.top + q, r.right}};
    for (int i = 0; i < 4; ++i) {
        EntArc& arc = rr->corners[i];
        arc.centre = P(corners[i][1], corners[i][0]);
        arc.start = P(corners[i][3], corners[i][2]);
        arc.end = P(corners[i][5], corners[i][4]);
        arc.xRadius = arc.yRadius = Length(q);
        arc.width = width;
    }
    Append(db, list, rr.release());
    return nullptr;
}

const ClarisDrop* tOvalRead(DBaseRec& db, const DPObj& h, short layer, QList* list) {
    if (h.IsDeleted()) return nullptr;
    Rect r(h.extents);
    if (h.Extended()) {
        const Place place = Lookup(db.ExtData(), h.ObjData(), RctExt::kSize);
        if (!place.at) return &kClarisOutside;
        RctExt ext;
        const unsigned char* c = place.at;
        ext.Read(&c);
        r = Rect(ext.rect);
        r.top += h.extents.top, r.bottom += h.extents.top;
        r.left += h.extents.left, r.right += h.extents.left;
    }
    const Fx w = db.PenWidth(h);
    // Halves are rounded up: sides 0 and 5 give 3. With sides 0 and 100 and w = 2 the centre is 50
    // and the radius 100 - 50 - 2 = 48.
    const Fx ch = (r.left + r.right + 1) >> 1, cv = (r.top + r.bottom + 1) >> 1;
    auto oval = std::make_unique<EntOval>();
    oval->Assign(h, layer, int32_t(w));
    oval->centre = P(ch, cv);
    oval->xRadius = Length(r.right - ch - w);
    oval->yRadius = Length(r.bottom - cv - w);
    Append(db, list, oval.release());
    return nullptr;
}

const ClarisDrop* tArcRead(DBaseRec& db, const DPObj& h, short layer, QList* list) {
    if (h.IsDeleted()) return nullptr;
    const bool rotated = h.Rotated();
    // An arc needs its record even without the extended flag. A rotated one must reach the end of
    // its eight control points, 80 + 64 = 144 bytes, and has its arc part at byte 28.
    const int64_t need = rotated ? 80 + 8 * 8 : ArcExt::kSize;
    const Place place = Lookup(db.ExtData(), h.ObjData(), need);
    if (!place.at) return &kClarisOutside;
    ArcExt ext;
    const unsigned char* c = place.at + (rotated ? 28 : 0);
    ext.Read(&c);
    const Rect oval(ext.oval);
    Fx ch = (oval.left + oval.right + 1) >> 1, cv = (oval.top + oval.bottom + 1) >> 1;
    // The radii are taken while the centre and the oval are both in the record's own coordinates.
    // Once the centre has moved by left + w, these differences would be wrong.
    const Fx xr = oval.right - ch, yr = oval.bottom - cv;
    const Fx w = db.PenWidth(h);
    const Fx left = h.extents.left, top = h.extents.top;
    Fx sh = ext.startPt.h, sv = ext.startPt.v, eh = ext.endPt.h, ev = ext.endPt.v;
    int32_t rotation = 0;
    if (!rotated) {
        ch += left + w, cv += top + w;
        sh += left + w, sv += top + w;
        eh += left + w, ev += top + w;
    } else {
        c = place.at + 80;
        FixPnt control[8];
        for (FixPnt& p : control)
            p.Read(&c);
        // A rotated arc takes its centre from the midpoint of control points 3 and 7 instead of
        // the oval: h values of 10 and 30 with left = 100 give 120, before w is added.
        ch = (Fx(control[3].h) + left + Fx(control[7].h) + left) >> 1;
        cv = (Fx(control[3].v) + top + Fx(control[7].v) + top) >> 1;
        ch += w, cv += w;
        sh += left + w, sv += top + w;
        eh += left + w, ev += top + w;
        c = place.at + 12;
        rotation = int32_t(BINBUF_read_long(&c));
    }
    constexpr Fx k360 = Fx(360) << 16, k450 = Fx(450) << 16;
    // Changes an angle running clockwise from the top into one running anticlockwise from the
    // right; as the direction reverses, the old end becomes the new start. A start of 45 and an
    // arc of 90 give 450 - 135 = 315, and the end angle 405 becomes 45. One turn is corrected in
    // either direction, enough for sums of start and arc from -270 to 810.
    Fx e = k450 - (Fx(ext.start) + Fx(ext.arc));
    if (e > k360) e -= k360;
    if (e < 0) e += k360;
    auto arc = std::make_unique<EntArc>();
    arc->Assign(h, layer, int32_t(w));
    arc->startAngle = FixToFloat(e);
    arc->sweep = FixToFloat(ext.arc);
    arc->endAngle = arc->startAngle + arc->sweep;
    if (arc->endAngle > 360) arc->endAngle -= 360;
    arc->centre = P(ch, cv);
    arc->start = P(sh, sv);
    arc->end = P(eh, ev);
    arc->xRadius = Length(xr);
    arc->yRadius = Length(yr);
    arc->rotation = FixToFloat(rotation);
    Append(db, list, arc.release());
    return nullptr;
}

const ClarisDrop* tFreeRead(DBaseRec& db, const DPObj& h, short layer, QList* list) {
    return PolyRead<EntFree>(db, h, layer, list, false);
}

const ClarisDrop* tPolyRead(DBaseRec& db, const DPObj& h, short layer, QList* list) {
    return PolyRead<EntPoly>(db, h, layer, list, true);
}

const ClarisDrop* tPointRead(DBaseRec& db, const DPObj& h, short layer, QList* list) {
    if (h.IsDeleted()) return nullptr;
    const Rect r(h.extents);
    auto point = std::make_unique<EntPoint>();
    point->Assign(h, layer, db.PenWidth(h));
    // The pen widens opposite sides alike, so the middle is the same with or without an inset.
    point->at = P(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
    Append(db, list, point.release());
    return nullptr;
}

const ClarisDrop* tTextRead(DBaseRec& db, const DPObj& h, short layer, QList* list) {
    if (h.IsDeleted()) return nullptr;
    auto text = std::make_unique<EntText>();
    text->Assign(h, layer, db.PenWidth(h));
    // Top and bottom change sign because v grows downwards. Text without a record keeps this box
    // and gets no characters here.
    text->left = Length(h.extents.left);
    text->top = -Length(h.extents.top);
    text->right = Length(h.extents.right);
    text->bottom = -Length(h.extents.bottom);
    if (h.Extended()) {
        const bool rotated = h.Rotated();
        const Place place =
            Lookup(db.ExtData(), h.ObjData(), rotated ? RotTxt::kSize : TxtRec::kSize);
        if (!place.at) return &kClarisOutside;
        int32_t textIndex = 0;
        const unsigned char* c = place.at;
        if (rotated) {
            RctExt ext;
            ext.Read(&c);
            // Radians become degrees and the direction is reversed: a turn of 30 degrees is stored
            // as 330, and one of -30 as 30.
            const double a = FixToFloat(ext.rotation) * 57.29577951308329;
            text->angle = float(a >= 0 ? 360 - a : -a);
            RotTxt rot;
            // RctExt and RotTxt are read from the same bytes, so the cursor must go back to the
            // start of the record.
            c = place.at;
            rot.Read(&c);
            text->rot1 = FixToFloat(rot.l5);
            text->rot2 = FixToFloat(rot.l6);
            textIndex = rot.textIndex;
            std::copy(std::begin(rot.shorts), std::end(rot.shorts), text->shorts);
        } else {
            TxtRec rec;
            rec.Read(&c);
            textIndex = rec.textIndex;
            std::copy(std::begin(rec.shorts), std::end(rec.shorts), text->shorts);
        }
        // shorts[2] is the number of characters, and shorts[3] the number of 2-byte items between
        // the fixed part and the style run. With 5 items, an unrotated record has its run at 24 +
        // 10 = 34.
        const int64_t length = text->shorts[2];
        const int64_t run = (rotated ? 52 : 24) + 2 * int64_t(text->shorts[3]);
        if (length < 0 || run < 0 || run + ciStyleRun::kSize > place.room) return &kClarisOutside;
        const Place chars = Lookup(db.TextData(), textIndex, 8 + length);
        if (!chars.at) return &kClarisOutside;
        // The bounds checks are all done by now, so no early return follows this allocation. The
        // copy skips the 8 bytes ahead of the characters and adds the closing zero.
        text->text = new char[size_t(length) + 1];
        std::memcpy(text->text, chars.at + 8, size_t(length));
        text->text[length] = 0;
        ciStyleRun style;
        c = place.at + run;
        style.Read(&c);
        // A single style run is read, and it sets the font, size and face of the whole text.
        text->font = db.StFont(style.style);
        text->size = db.StSize(style.style);
        text->face = db.StFace(style.style);
    }
    Append(db, list, text.release());
    return nullptr;
}

// The group joins its parent list before it has members. The list handed back lies inside the
// group, so it is valid only while the group lives.
QList* tGroupBegin(DBaseRec& db, const DPObj& h, short layer, QList* list) {
    if (h.IsDeleted()) return nullptr;
    auto* group = new EntGroup;
    group->Assign(h, layer, db.PenWidth(h));
    QList* members = &group->members;
    QList* into = list ? list : &db.objects;
    if (!into->Add(group)) {
        delete group;
        return nullptr;
    }
    return members;
}

// A deleted end header closes nothing, just as a deleted begin header opens nothing. The two marks
// must agree for the stack in Parse to stay paired.
bool tGroupEnd(const DPObj& h, short) {
    return !h.IsDeleted();
}

bool ClarisCADFile::Parse() {
    std::vector<QList*> stack;
    QList* current = nullptr;
    const long n = db.layers.Qty();
    for (long i = 0; i < n; ++i) {
        // Numbers run backwards through the list: of three layers, the first gets 2 and the last
        // 0.
        const short value = short(n - 1 - i);
        auto* layer = static_cast<Layer*>(db.layers.Data(i));
        if (!layer) continue;
        // Each header moves the cursor on by 32 bytes, deleted ones included, so a layer with 3
        // objects needs 96 bytes of data.
        const unsigned char* cursor = layer->data.data();
        for (int32_t k = 0; k < layer->objectCount; ++k) {
            DPObj h;
            h.Read(&cursor);
            const ClarisDrop* drop = nullptr;
            // The readers answer null for a deleted object, so without this case the loss would go
            // unreported. Type 27 only closes a group and is left out of the count.
            if (h.IsDeleted() && h.UndefinedFlags() && h.ObjType() != 27) {
                // The layer's count holds it, but only damage marked it deleted.
                ++m_found;
                drop = &kClarisDamagedFlags;
            } else if (!h.IsDeleted() && h.ObjType() != 27) {
                ++m_found;
            }
            if (!drop) {
                switch (h.ObjType()) {
                case 1:
                    drop = tTextRead(db, h, value, current);
                    break;
                case 2:
                    drop = tLineRead(db, h, value, current);
                    break;
                case 3:
                    drop = tRectRead(db, h, value, current);
                    break;
                case 4:
                    drop = tRoundRectRead(db, h, value, current);
                    break;
                case 5:
                    drop = tOvalRead(db, h, value, current);
                    break;
                case 6:
                    drop = tArcRead(db, h, value, current);
                    break;
                case 7:
                    drop = tFreeRead(db, h, value, current);
                    break;
                case 8:
                    drop = tPolyRead(db, h, value, current);
                    break;
                case 14:
                    drop = tPointRead(db, h, value, current);
                    break;
                case 26:
                    if (QList* members = tGroupBegin(db, h, value, current)) {
                        // Tested before the push, so 256 groups may be open at once and the next
                        // one refuses the whole file.
                        if (int(stack.size()) >= kClarisMaxGroupDepth) {
                            m_error = "groups are nested more than " +
                                      STR_ToString(kClarisMaxGroupDepth) + " deep";
                            return false;
                        }
                        stack.push_back(members);
                        current = members;
                    }
                    break;
                case 27:
                    if (tGroupEnd(h, value) && !stack.empty()) stack.pop_back();
                    // With no group left open, null sends the following objects to the database's
                    // own list.
                    current = stack.empty() ? nullptr : stack.back();
                    break;
                default:
                    // Such an object is already in m_found, which lets the import report subtract
                    // it.
                    if (!h.IsDeleted()) ++m_unread;
                    break;
                }
            }
            if (drop) {
                // The object number counts from 1 over all headers of the layer, deleted ones and
                // group ends included.
                m_dropped.push_back("Claris CAD layer " + STR_ToString(value) + ", object " +
                                    STR_ToString(k + 1) + Described(db, h) + ": " + drop->why +
                                    "; dropped");
                // Goes together with the line above: the report lists losses by kind but subtracts
                // the number of dropped lines, so the two must agree.
                Count(m_droppedBy, drop->kind);
            }
        }
    }
    return true;
}
