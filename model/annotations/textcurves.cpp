// A text's glyph outlines turned into curve entities in model space.

#include "model/annotations/text.h"

#include "foundation/base/kvolist.h"
#include "foundation/base/safemalloc.h"
#include "model/annotations/group.h"
#include "model/curves/bspline.h"
#include "model/curves/line.h"
#include "model/entities/entutil.h"
#include "platform/system/sys_fonts.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Shorter segments are dropped: they close no gap and only make degenerate edges.
constexpr double kMinSegment = 1e-4;

Pt3D P(DPt3D const& p) {
    return Pt3D(p.x, p.y, p.z);
}

// SYS_TextToBezier works at size 120: one unit is 1/120 of the text height.
constexpr double kOutlineUnits = 120.0;

// The text's plane as its drawing places the glyphs (TextClass::PlaceContours): its first point
// (a box text's one height lower), the baseline along the text's x axis turned by its angle,
// stretched by that axis's length, and the glyphs' up.
struct Frame {
    Pt3D origin, x, y;
    double scale = 1.0, stretch = 1.0;
    Pt3D At(double u, double v) const {
        const double a = u * stretch * scale, b = v * scale;
        return Pt3D(origin.x + a * x.x + b * y.x, origin.y + a * x.y + b * y.y,
                    origin.z + a * x.z + b * y.z);
    }
};

Frame FrameOf(TextClass const& text) {
    Frame f;
    float height = 0;
    text.GetHeight(&height, 1);
    if (text.AllocatedPts() && text.NumDefPts > 0) f.origin = text.GetPts(0);
    if (text.m_flags.subtype == TEXT_SUB_BOX) f.origin = f.origin - Pt3D(0, double(height), 0);
    Pt3D n = text.m_normal;
    if (!n.normalize()) n = Pt3D(0, 0, 1);
    // An axis not in the plane (or none) gives the plane's own: level in side views.
    Pt3D x = text.m_xAxis;
    if (!x.normalize() || std::fabs(x.x * n.x + x.y * n.y + x.z * n.z) > 1e-6) {
        x = std::fabs(n.z) > 0.999 ? Pt3D(1, 0, 0) : (Pt3D(0, 0, 1) ^ n);
        x.normalize();
    }
    Pt3D y = n ^ x;
    // A screen text is converted as plane text at angle 0.
    const double angle =
        text.m_flags.subtype == TEXT_SUB_SCREEN ? 0.0 : text.m_angle * M_PI / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    f.x = Pt3D(x.x * c + y.x * s, x.y * c + y.y * s, x.z * c + y.z * s);
    f.y = n ^ f.x;
    const double l = text.m_xAxis.length();
    if (std::fabs(l - 1.0) > 1e-4 && l > 0) f.stretch = l;
    f.scale = std::fabs(double(height)) / kOutlineUnits;
    return f;
}

// The quadratic Bezier from a through c to b as a degree-2 B-spline: exactly the glyph's arc.
CurveClass* Quadratic(Pt3D const& a, Pt3D const& c, Pt3D const& b) {
    auto* q = new BSplClass();
    q->m_flags.SetSubType(3);
    q->S4 = BSplClass::kExplicitNurbs;
    q->m_degree = 2;
    q->m_knots = {0, 0, 0, 1, 1, 1};
    const Pt3D pts[3] = {a, c, b};
    q->AssignPts(pts, 3);
    if (!q->Regen()) {
        delete q;
        return new LineClass(a, b);
    }
    return q;
}

// The segments of one closed contour of on-curve points and quadratic control points. The
// points may repeat a segment's end as the next one's start, and two control points in a row
// have their on-curve point between them.
void AddGlyphContour(Contour const& contour, Frame const& f, std::vector<CurveClass*>& out) {
    struct P {
        double u, v;
        bool on;
    };
    std::vector<P> pts;
    for (int32_t i = 0; i < contour.pointCount; ++i) {
        P p{contour.points[i].x, contour.points[i].y, contour.onCurve[i] != 0};
        if (!pts.empty() && p.on && pts.back().on && pts.back().u == p.u && pts.back().v == p.v)
            continue;
        pts.push_back(p);
    }
    while (pts.size() > 1 && pts.back().on && pts.front().on && pts.back().u == pts.front().u &&
           pts.back().v == pts.front().v)
        pts.pop_back();
    if (pts.size() < 2) return;
    size_t first = 0;
    while (first < pts.size() && !pts[first].on)
        ++first;
    if (first == pts.size()) {
        // Control points only: the outline passes between each two of them.
        pts.insert(pts.begin(), P{(pts[0].u + pts[1].u) / 2, (pts[0].v + pts[1].v) / 2, true});
        first = 0;
    }
    auto far = [](Pt3D const& a, Pt3D const& b) { return (b - a).length() > kMinSegment; };
    Pt3D current = f.At(pts[first].u, pts[first].v);
    bool pending = false;
    Pt3D control;
    for (size_t k = 1; k <= pts.size(); ++k) {
        P const& p = pts[(first + k) % pts.size()];
        const Pt3D at = f.At(p.u, p.v);
        if (!p.on) {
            if (pending) {
                const Pt3D mid((control.x + at.x) / 2, (control.y + at.y) / 2,
                               (control.z + at.z) / 2);
                if (far(current, mid)) out.push_back(Quadratic(current, control, mid));
                current = mid;
            }
            control = at;
            pending = true;
            continue;
        }
        if (far(current, at))
            out.push_back(pending ? Quadratic(current, control, at) : new LineClass(current, at));
        current = at;
        pending = false;
    }
    if (pending) {
        const Pt3D start = f.At(pts[first].u, pts[first].v);
        if (far(current, start)) out.push_back(Quadratic(current, control, start));
    }
}

// The segments of one contour in the order the outline is drawn: closed contours end where they
// return to their first point, the stroke font's strokes stay open.
void AddPlacedContour(Contour const& c, bool open, std::vector<CurveClass*>& out) {
    long index = 0;
    DPt3D start, control, end, first;
    bool firstSet = false;
    for (long guard = 0; guard <= c.pointCount; ++guard) {
        if (open && index >= c.pointCount - 1) break;
        const short kind = GetSegment(&c, &index, &start, &control, &end);
        if (!kind) break;
        if (!firstSet) {
            first = start;
            firstSet = true;
        }
        const Pt3D a = P(start), b = P(end);
        if ((b - a).length() > kMinSegment)
            out.push_back(kind == 1 ? static_cast<CurveClass*>(new LineClass(a, b))
                                    : Quadratic(a, P(control), b));
        if (std::fabs(end.x - first.x) <= 1e-6f && std::fabs(end.y - first.y) <= 1e-6f &&
            std::fabs(end.z - first.z) <= 1e-6f)
            break;
    }
}

void FreeSlots(std::vector<CharContours>& slots) {
    for (CharContours& s : slots) {
        for (int32_t i = 0; s.contours && i < s.count; ++i) {
            SafeFree(reinterpret_cast<long*>(s.contours[i].points));
            SafeFree(reinterpret_cast<long*>(s.contours[i].onCurve));
        }
        SafeFree(reinterpret_cast<long*>(s.contours));
        s = CharContours();
    }
}

// One character's curves: the text's layer and pen, appended to curves and, as a group, to groups.
// The pieces stay the glyph's exact lines and quadratic arcs: joining tangent pieces by a fit
// would move the outline and take the exact area from the solids built on it.
void Deliver(TextClass* text, std::vector<CurveClass*> const& glyph, kvoList* curves,
             kvoList* groups, long& made) {
    if (glyph.empty()) return;
    kvoList members;
    for (CurveClass* c : glyph) {
        ENTU_CopyLayerFonts(text, c);
        curves->Add(c);
        members.Add(c);
    }
    made += static_cast<long>(glyph.size());
    if (groups) groups->Add(GROUP_CreateFromList(&members));
}

// An outline font's text from the glyphs in their own units, placed in double precision.
long OutlineCurves(TextClass* text, kvoList* curves, kvoList* groups) {
    const size_t length = strnlen(text->m_text, sizeof text->m_text);
    if (length == 0) return 0;
    TextData font;
    font.fontId = text->GetTextType();
    font.style = text->m_style;
    std::vector<CharContours> slots(length);
    unsigned char done = SYS_TextToBezier(text->m_text, font, slots.data(), -1);
    if (!done && font.style != 0) {
        // A style the font cannot outline: the plain outline rather than none.
        FreeSlots(slots);
        font.style = 0;
        done = SYS_TextToBezier(text->m_text, font, slots.data(), -1);
    }
    long made = 0;
    if (done) {
        const Frame frame = FrameOf(*text);
        for (CharContours const& slot : slots) {
            std::vector<CurveClass*> glyph;
            for (int32_t i = 0; slot.contours && i < slot.count; ++i)
                AddGlyphContour(slot.contours[i], frame, glyph);
            Deliver(text, glyph, curves, groups, made);
        }
    }
    FreeSlots(slots);
    return made;
}

// Stroke-font texts and texts along a curve from the outlines the text builds for itself; a
// screen text is built as plane text at angle 0 and left as it was.
long BuiltCurves(TextClass* text, kvoList* curves, kvoList* groups) {
    const unsigned char subtype = text->m_flags.subtype;
    const float angle = text->m_angle;
    const bool screen = subtype == TEXT_SUB_SCREEN;
    if (screen) {
        text->m_flags.SetSubType(TEXT_SUB_PLANE);
        text->m_angle = 0;
    }
    text->FreeContours();
    text->CalcDisplayPts(1, 0);
    long made = 0;
    const bool open = text->IsStroke();
    for (short i = 0; text->m_contours && i < text->m_contourCount; ++i) {
        CharContours const& slot = text->m_contours[i];
        std::vector<CurveClass*> glyph;
        for (int32_t k = 0; slot.contours && k < slot.count; ++k)
            AddPlacedContour(slot.contours[k], open, glyph);
        Deliver(text, glyph, curves, groups, made);
    }
    if (screen) {
        text->m_flags.SetSubType(subtype);
        text->m_angle = angle;
        text->FreeContours();
        text->CalcDisplayPts(1, 0);
    }
    return made;
}

} // namespace

long TEXT_ToCurveList(TextClass* text, kvoList* curves, kvoList* groups) {
    // The solid features take closed outlines only: a stroke-font text gives none.
    if (!text || !curves || text->IsStroke()) return 0;
    // The curves take the text's pen drawn solid.
    const pwLineFont pen = text->m_flags.pen;
    text->m_flags.pen.SetLineStyle(0);
    // A text of several lines is taken from its built outlines, which stand line under line.
    const bool outline = text->IsTrueType() && text->m_flags.subtype != TEXT_SUB_CURVE &&
                         !std::strstr(text->m_text, "\\P");
    const long made =
        outline ? OutlineCurves(text, curves, groups) : BuiltCurves(text, curves, groups);
    text->m_flags.pen = pen;
    return made;
}

long text_convert(TextClass* text, short mode, kvoList* list) {
    if (!text || !list || mode != 1) return 0;
    if (!text->IsStroke()) return TEXT_ToCurveList(text, list, nullptr);
    // Exploded, a stroke-font text keeps its strokes as open curves.
    const pwLineFont pen = text->m_flags.pen;
    text->m_flags.pen.SetLineStyle(0);
    const long made = BuiltCurves(text, list, nullptr);
    text->m_flags.pen = pen;
    return made;
}

short TextClass::Explode(kvoList* out) {
    return text_convert(this, 1, out) > 0 ? 1 : 0;
}
