// A text's glyph outlines turned into curve entities in model space.

#include "modeling/cad_entities/misc/text.h"

#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/entutil.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/misc/group.h"

#include <cmath>
#include <vector>

namespace {

// Shorter segments are dropped: they close no gap and only make degenerate edges.
constexpr double kMinSegment = 1e-4;

Pt3D P(DPt3D const& p) {
    return Pt3D(p.x, p.y, p.z);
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

// The segments of one contour in the order the outline is drawn: closed contours end where they
// return to their first point, the stroke font's strokes stay open.
void AddContour(Contour const& c, bool open, std::vector<CurveClass*>& out) {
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

} // namespace

long TEXT_ToCurveList(TextClass* text, kvoList* curves, kvoList* groups) {
    if (!text || !curves) return 0;
    const unsigned char subtype = text->m_flags.subtype;
    const float angle = text->m_angle;
    const pwLineFont pen = text->m_flags.pen;
    const bool screen = subtype == TEXT_SUB_SCREEN;
    if (screen) {
        text->m_flags.SetSubType(TEXT_SUB_PLANE);
        text->m_angle = 0;
        text->FreeContours();
    }
    // The curves take the text's pen drawn solid.
    text->m_flags.pen.SetLineStyle(0);
    if (!text->m_contours) text->CalcDisplayPts(1, 0);
    long made = 0;
    const bool open = text->IsStroke();
    for (short i = 0; text->m_contours && i < text->m_contourCount; ++i) {
        CharContours const& slot = text->m_contours[i];
        std::vector<CurveClass*> glyph;
        for (int32_t k = 0; slot.contours && k < slot.count; ++k)
            AddContour(slot.contours[k], open, glyph);
        if (glyph.empty()) continue;
        kvoList members;
        for (CurveClass* c : glyph) {
            ENTU_CopyLayerFonts(text, c);
            curves->Add(c);
            members.Add(c);
        }
        made += long(glyph.size());
        if (groups && members.Qty() > 0) groups->Add(GROUP_CreateFromList(&members));
    }
    text->m_flags.pen = pen;
    if (screen) {
        text->m_flags.SetSubType(subtype);
        text->m_angle = angle;
        text->FreeContours();
        text->CalcDisplayPts(1, 0);
    }
    return made;
}

long text_convert(TextClass* text, short mode, kvoList* list) {
    if (!text || !list || mode != 1) return 0;
    return TEXT_ToCurveList(text, list, nullptr);
}

short TextClass::Explode(kvoList* out) {
    return text_convert(this, 1, out) > 0 ? 1 : 0;
}
