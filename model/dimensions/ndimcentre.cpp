// Centre marks and detail labels: points and axes from the circle, the cross and centre lines,
// the label's circle at the entity's resolution and its caption under it.
#include "model/dimensions/ndimcentre.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dimensions/ndimgeom.h"
#include "model/dimensions/ndimkinds.h"
#include "model/drafting/auxview.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"

#include <cmath>
#include <new>
#include <vector>

using namespace dimgeom;

namespace {

// The first live parent over a link of the radial kind (the entity's own parents are those
// of the linear kind for a mark).
EntData* Parent(DimenClass const& d) {
    // Link numbers start at 1, and the walk ends when LINK_GetPLink has no link of that number, so
    // a null result means that no live parent is left. A link whose parent is null or deleted is
    // stepped over and does not end the search.
    for (long n = 1;; ++n) {
        EntData* p = nullptr;
        if (!LINK_GetPLink(d.m_links, kDimLinkRadial, n, &p)) return nullptr;
        if (p && !p->m_flags.deleted) return p;
    }
}

std::vector<Pt3D> DisplayPoints(DimenClass const& d) {
    std::vector<Pt3D> p;
    for (long i = 0; d.m_dpts && i < d.m_numDPts; ++i)
        p.push_back(Pt3D(d.m_dpts[i]));
    return p;
}

// The caller owns the line. Null means that memory ran out, and both explode methods then leave
// that stroke out. The arrow flags are cleared after the layer and fonts are copied, so no setting
// taken from the dimension can put an arrowhead on a stroke.
LineClass* PlainLine(DimenClass const& d, Pt3D const& a, Pt3D const& b) {
    auto* l = new (std::nothrow) LineClass(a, b);
    if (!l) return nullptr;
    ENTU_CopyLayerFonts(&d, l);
    l->m_flags.pen.ShowArrowStart(0);
    l->m_flags.pen.ShowArrowEnd(0);
    l->Regen();
    return l;
}

// The six strokes of a centre mark as pairs of display point indices.
constexpr int kStrokes[6][2] = {{1, 3}, {2, 4}, {5, 9}, {7, 11}, {8, 12}, {6, 10}};

} // namespace

CenterMark::CenterMark() {
    m_flags.SetSubType(kDimSubCentreMark);
    dimData.nextOffset = 1.0;
}

CenterMark::CenterMark(DimenStruct const* data) : DimenClass(data) {
    m_flags.SetSubType(kDimSubCentreMark);
    dimData.nextOffset = 1.0;
}

CenterMark::~CenterMark() = default;

// The sign is dropped and the value is divided by the base scale before it is stored: -3 at a base
// scale of 2 is kept as 1.5, and the getter multiplies it back to 3. A scale of zero or less
// counts as 1 here, which avoids a division by zero.
void CenterMark::AxisOverlap(DimenClass& d, double value, short unscaled) {
    const double scale = unscaled ? 1.0 : ENTU_GetBaseScale(&d, nullptr);
    d.dimData.nextOffset = std::fabs(value) / (scale > 0 ? scale : 1.0);
}

double CenterMark::AxisOverlap(DimenClass const& d, short unscaled) {
    return d.dimData.nextOffset * (unscaled ? 1.0 : ENTU_GetBaseScale(&d, nullptr));
}

short CenterMark::RegenCenterMark(DimenClass& d) {
    EntData* parent = Parent(d);
    // A mark without a live parent is still a success: it keeps its last point, radius and axes,
    // and the caller goes on to build its display points from them.
    if (!parent) return 1;
    if (parent->m_flags.type != ENT_CIRCLE) {
        // A drawing view's line of a round model edge: its centre, radius and axis. Any other
        // parent gives no centre: the mark stays where it is.
        Pt3D centre, axis;
        double radius = 0;
        if (AUXVIEW_EdgeType(parent, &centre, &radius, nullptr, &axis) != 10) return 1;
        // For a centre mark the first-offset slot holds the circle's radius, which
        // CenterCalcDisplayPts uses to size the strokes.
        d.dimData.firstOffset = radius;
        d.dimData.zAxis = axis;
        d.AssignPts(&centre, 1);
        return 1;
    }
    auto* c = static_cast<CircleClass*>(parent);
    d.dimData.firstOffset = c->Radius();
    d.dimData.xAxis = c->XAxis();
    d.dimData.zAxis = c->Normal();
    // Z cross X, in this order, keeps the three axes right-handed.
    d.dimData.yAxis = Cross(d.dimData.zAxis, d.dimData.xAxis);
    const Pt3D centre = c->Center();
    d.AssignPts(&centre, 1);
    return 1;
}

// Lays out point 0 at the centre and then three rings of four, each in the order +X, -Y, -X, +Y;
// kStrokes relies on these indices. With radius 10 and overlap 1 the rings lie at 0.5, 1.5 and 11:
// the cross joins opposite points of the first, and each dash runs from 1.5 to 11.
void CenterMark::CenterCalcDisplayPts(DimenClass& d) {
    if (!d.m_pts || d.NumDefPts < 1) return;
    const Pt3D c = d.m_pts[0];
    const double b = d.dimData.firstOffset, o = std::fabs(d.dimData.nextOffset);
    const Pt3D x = Unit(d.dimData.xAxis), y = Unit(d.dimData.yAxis);
    const Pt3D pts[13] = {
        c,
        c + Mul(x, 0.05 * b),
        c - Mul(y, 0.05 * b),
        c - Mul(x, 0.05 * b),
        c + Mul(y, 0.05 * b),
        c + Mul(x, 0.15 * b),
        c - Mul(y, 0.15 * b),
        c - Mul(x, 0.15 * b),
        c + Mul(y, 0.15 * b),
        c + Mul(x, b + o),
        c - Mul(y, b + o),
        c - Mul(x, b + o),
        c + Mul(y, b + o),
    };
    d.AssignDPts(pts, 1, 13);
}

void CenterMark::DrawCenter(DimenClass& d, short mode) {
    const std::vector<Pt3D> p = DisplayPoints(d);
    DimenKindDrawHooks const& h = DIMEN_KindDrawHooks();
    // Fewer than 13 points would make the stroke indices run past the end, so nothing is drawn
    // until the layout has been made.
    if (p.size() < 13 || !h.polyline) return;
    for (auto const& s : kStrokes) {
        const Pt3D seg[2] = {p[size_t(s[0])], p[size_t(s[1])]};
        h.polyline(seg, 2, mode);
    }
}

void CenterMark::CenterExplode(DimenClass& d, kvoList& out) {
    if (!d.m_dpts || d.m_numDPts <= 0) CenterCalcDisplayPts(d);
    const std::vector<Pt3D> p = DisplayPoints(d);
    if (p.size() < 13) return;
    for (auto const& s : kStrokes)
        if (LineClass* l = PlainLine(d, p[size_t(s[0])], p[size_t(s[1])])) out.Add(l);
}

// With a live parent the call succeeds and changes nothing. Otherwise the whole mark is
// transformed and regenerated, and mode 3 alone skips the regeneration marking through
// LINK_SetRegenDue.
short CenterMark::CenterModify(DimenClass& d, short mode, Matrix4 const& m) {
    // A mark on a circle goes where its circle goes.
    if (Parent(d)) return 1;
    DIMEN_TransformWhole(d, mode, m, nullptr);
    d.Regen();
    if (mode != 3) LINK_SetRegenDue(0, &d);
    return 1;
}

// The entries are positional: regenerate, display points, draw, modify, explode, value. The null
// last entry makes DimenClass::GetDimValue answer 0.
DimenKindOps const CenterMark::kOps = {
    [](DimenClass& d, short) { return RegenCenterMark(d); },
    [](DimenClass& d, bool) { CenterCalcDisplayPts(d); },
    CenterMark::DrawCenter,
    [](DimenClass& d, short mode, Matrix4 const& m, Pt3D*) { return CenterModify(d, mode, m); },
    CenterMark::CenterExplode,
    nullptr,
};

DetailDimen::DetailDimen() {
    m_flags.SetSubType(kDimSubDetail);
}

DetailDimen::DetailDimen(DimenStruct const* data) : DimenClass(data) {
    m_flags.SetSubType(kDimSubDetail);
}

DetailDimen::~DetailDimen() = default;

// The level has to be stored before the points are computed, because DetailCalcDisplayPts takes
// its point count from the entity's resolution.
void DetailDimen::SetResolution(unsigned char level) {
    EntData::SetResolution(level);
    CalcDisplayPts(0, 0);
}

// The count includes the closing point, so the default 50 gives 49 distinct points and 49 chords.
// The counts do not rise steadily with the level: 4 has the most.
long DetailDimen::CirclePoints(unsigned level) {
    switch (level) {
    case 1:
        return 55;
    case 2:
        return 70;
    case 3:
        return 95;
    case 4:
        return 250;
    case 5:
        return 125;
    default:
        return 50;
    }
}

// Uses P2 as the caption position if the user placed it, and otherwise centres the caption below
// the circle. Without a caption or with fewer than two points nothing changes.
void DetailDimen::PositionText(DimenClass& d) {
    TextClass* caption = d.GetTextPtr(kDimTextValue);
    if (!caption || !d.m_pts || d.NumDefPts < 2) return;
    Pt3D at;
    if (d.NumDefPts == 3 && (d.dimData.dimFlags & kDimDetailCaptionPlaced)) {
        at = d.m_pts[2];
    } else {
        // The angle is reset and the text regenerated first, since its corners are then measured
        // for the width. With radius 5, text height 1 and width 4, the caption starts 6.2 below
        // the centre and 2 to the left.
        caption->SetAngle(0);
        caption->Regen();
        Pt3D c[5];
        if (caption->m_pts && caption->NumDefPts > 0)
            caption->GetCornerPoints(0, caption->m_pts[0], c);
        const double w = Len(c[3] - c[0]);
        const double r = Len(d.m_pts[0] - d.m_pts[1]);
        const double h = caption->GetHeight(nullptr, 1);
        at = d.m_pts[0] - Mul(Unit(d.dimData.yAxis), 1.2 * h + r) -
             Mul(Unit(d.dimData.xAxis), w / 2);
    }
    caption->AssignPts(&at, 1);
    caption->Regen();
    // The position is written back as P2 in either case, so having three points does not show that
    // the user placed the caption; only the flag does.
    const Pt3D pts[3] = {d.m_pts[0], d.m_pts[1], at};
    d.AssignPts(pts, 3);
}

short DetailDimen::RegenDetailDimen(DimenClass& d) {
    PositionText(d);
    return 1;
}

void DetailDimen::DetailCalcDisplayPts(DimenClass& d) {
    if (!d.m_pts || d.NumDefPts < 2) return;
    const long n = CirclePoints(d.m_flags.resolution);
    const Pt3D c = d.m_pts[0];
    const double r = Len(d.m_pts[1] - c);
    // The polygon starts on the X axis. P1 gives only the radius, not the starting direction.
    const Pt3D start = Mul(Unit(d.dimData.xAxis), r);
    std::vector<Pt3D> pts;
    for (long k = 0; k < n - 1; ++k)
        pts.push_back(c + Turn(start, d.dimData.zAxis, 360.0 * double(k) / double(n - 1)));
    // Repeating the first point exactly, instead of computing it at 360 degrees, closes the circle
    // without a rounding gap.
    pts.push_back(pts.front());
    d.AssignDPts(pts.data(), 1, long(pts.size()));
}

void DetailDimen::DrawDetail(DimenClass& d, short mode) {
    const std::vector<Pt3D> p = DisplayPoints(d);
    DimenKindDrawHooks const& h = DIMEN_KindDrawHooks();
    if (p.size() >= 2 && h.polyline) h.polyline(p.data(), long(p.size()), mode);
}

void DetailDimen::DetailExplode(DimenClass& d, kvoList& out) {
    const std::vector<Pt3D> p = DisplayPoints(d);
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (LineClass* l = PlainLine(d, p[i], p[i + 1])) out.Add(l);
}

short DetailDimen::DetailModify(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick) {
    const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
    long picked = 0;
    for (int32_t i = 0; d.SelectPIds() && i < d.m_numSelectPIds; ++i)
        picked += d.SelectPIds()[i].kind == 1;
    // Picking two or more definition points, or having no points or no selection, turns a point
    // edit into a move of the whole label.
    if (!d.m_pts || d.NumDefPts <= 0 || picked >= 2 || !d.SelectPIds() || d.m_numSelectPIds <= 0)
        if (mode == 1) mode = 2;
    if (mode == 1) {
        for (int32_t i = 0; i < d.m_numSelectPIds; ++i) {
            const long k = d.SelectPIds()[i].id;
            if (d.SelectPIds()[i].kind != 1 || k < 0 || k >= d.NumDefPts) continue;
            d.m_pts[k] = d.m_pts[k] + t;
            // Without this flag, the Regen below would have PositionText put the dragged caption
            // back under the circle.
            if (k == 2) d.dimData.dimFlags |= kDimDetailCaptionPlaced;
        }
    } else if (mode == 2 || mode == 3) {
        DIMEN_TransformWhole(d, mode, m, pick);
    }
    d.Regen();
    if (mode != 3) LINK_SetRegenDue(0, &d);
    return 1;
}

DimenKindOps const DetailDimen::kOps = {
    [](DimenClass& d, short) { return RegenDetailDimen(d); },
    [](DimenClass& d, bool) { DetailCalcDisplayPts(d); },
    DetailDimen::DrawDetail,
    DetailDimen::DetailModify,
    DetailDimen::DetailExplode,
    nullptr,
};
