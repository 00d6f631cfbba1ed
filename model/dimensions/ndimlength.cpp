// Length dimensions: ends tracked by parameters and point ids, the value as the curve's length
// between them, the offset dimension line broken under the text, the value, fraction,
// tolerance, suffix, alternate-unit and prefix texts around the anchor, explosion, drags that
// slide the ends and set the offset and side, and freezing once the curve is gone.
#include "model/dimensions/ndimlength.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/v3.h"
#include "model/annotations/text.h"
#include "model/curves/curve.h"
#include "model/curves/line.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndimkinds.h"
#include "model/dimensions/ndimtextbox.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

using namespace dimgeom;

namespace {

// Measures a curve between two tracked parameters and rebuilds the dimension from it. Regeneration
// sets the texts and three defining points (start, end, anchor); the display points are then
// sampled along the curve as pairs, dimension line first and the two witness lines last, a layout
// that drawing and explosion index from both ends. A drag changes the points, parameters, offset
// or side and regenerates. Once the curve is gone, the display points become the defining points,
// and a count of 4 or more marks that frozen state.
CurveClass* Linked(DimenClass const& d) {
    EntData* p = nullptr;
    // A deleted parent counts as no parent, even while the link still finds it.
    if (!LINK_GetPLink(d.m_links, kDimLinkLinear, 1, &p) || !p || p->m_flags.deleted)
        return nullptr;
    // The class type is tested before the cast; a link to anything else is treated as missing.
    return p->ClassType() == 1 ? static_cast<CurveClass*>(p) : nullptr;
}

// With a nonzero id the end follows that defining point when the curve is edited. Id 0, an id past
// the last point or a missing curve gives the stored parameter.
double TrackedT(DimenClass& d, double stored, int32_t id) {
    CurveClass* c = Linked(d);
    if (!id || !c || id >= c->NumDefPts || !c->m_pts) return stored;
    Pt3D foot;
    double t = stored;
    c->ProjectPoint(0, c->m_pts[id], &foot, nullptr, &t);
    return t;
}

// Where the piece a-b crosses the segment e0-e1 in the dimension plane.
bool Cross2(Pt3D const& a, Pt3D const& b, Pt3D const& e0, Pt3D const& e1, Pt3D const& n, Pt3D* at) {
    const Pt3D u = b - a, v = e1 - e0;
    // From a + s·u = e0 + t·v, crossing with v gives s and crossing with u gives t. For a (0,0), b
    // (4,0), e0 (1,-1), e1 (1,1) and n along Z, den is 8, s is 2/8 = 0.25 and t is 4/8 = 0.5, so
    // they meet at (1,0).
    const double den = Dot(Cross(u, v), n);
    if (std::fabs(den) < 1e-12) return false;
    const double s = Dot(Cross(e0 - a, v), n) / den;
    const double t = Dot(Cross(e0 - a, u), n) / den;
    // The small overrun at both ends keeps a crossing that falls on a joint between two pieces
    // from being lost to rounding.
    if (s < -1e-4 || s > 1 + 1e-4 || t < -1e-4 || t > 1 + 1e-4) return false;
    *at = a + Mul(u, s);
    return true;
}

// An arrowhead goes on the start point only, so callers pass the tip as a. Null when the
// allocation fails.
LineClass* NewLine(DimenClass const& d, Pt3D const& a, Pt3D const& b, bool arrow) {
    auto* l = new (std::nothrow) LineClass(a, b);
    if (!l) return nullptr;
    ENTU_CopyLayerFonts(&d, l);
    l->m_flags.pen.ShowArrowStart(arrow ? 1 : 0);
    l->m_flags.pen.ShowArrowEnd(0);
    if (arrow) {
        l->m_flags.pen.SetArrowStart(d.ArrowType());
        // The dimension's arrowWidth is the length of the head along the line, and its arrowHeight
        // the width across it.
        l->m_flags.pen.SetArrowLength(float(d.dimData.arrowWidth));
        l->m_flags.pen.SetArrowWidth(float(d.dimData.arrowHeight));
    }
    l->Regen();
    return l;
}

// Uses the same limit of 4 defining points as GetLengthPt; the two must agree, or indices counted
// from the end would go to the wrong array.
long PointCount(DimenClass const& d) {
    return d.NumDefPts < 4 ? long(d.m_numDPts) : long(d.NumDefPts);
}

} // namespace

LengthDimen::LengthDimen() {
    m_flags.SetSubType(kDimSubLength);
}

LengthDimen::LengthDimen(DimenStruct const* data) : DimenClass(data) {
    m_flags.SetSubType(kDimSubLength);
}

// An end 0.001 or more off the curve leaves the dimension without points, parameters or text. Only
// two points are set here; the anchor comes from PositionText at the first regeneration.
LengthDimen::LengthDimen(CurveClass* curve, Pt3D const& start, Pt3D const& end, Pt3D const&,
                         Pt3D const& normal)
    : DimenClass(&gDimenData) {
    m_flags.SetSubType(kDimSubLength);
    if (!curve) return;
    Pt3D f1, f2;
    double t1 = 0, t2 = 0;
    curve->ProjectPoint(0, start, &f1, nullptr, &t1);
    if (Len(f1 - start) >= 0.001) return;
    curve->ProjectPoint(0, end, &f2, nullptr, &t2);
    if (Len(f2 - end) >= 0.001) return;
    Pt3D x, y;
    GEOMU_AxisFromNormal(Unit(normal), &x, &y);
    SetAxis(x, y);
    const Pt3D pts[2] = {start, end};
    AssignPts(pts, 2);
    SetText("#");
    int32_t id1 = int32_t(GetId(curve, start)), id2 = int32_t(GetId(curve, end));
    // Parameters and ids are swapped together so that each id stays with its end: 0.8 and 0.3 are
    // stored as 0.3 and 0.8, with the ids exchanged.
    if (t1 > t2) std::swap(t1, t2), std::swap(id1, id2);
    startParam = t1, endParam = t2;
    parentPointId1 = id1, parentPointId2 = id2;
}

LengthDimen::~LengthDimen() = default;

// The number of pieces depends on the level, so display points made for the old level have to be
// rebuilt.
void LengthDimen::SetResolution(unsigned char level) {
    EntData::SetResolution(level);
    CalcDisplayPts(0, 0);
}

// Gives the first defining point within 1e-4 of p. The answer 0 stands both for point 0 and for no
// match, and TrackedT takes either as an end that keeps its stored parameter.
long GetId(CurveClass* curve, Pt3D const& p) {
    for (long i = 0; curve && curve->m_pts && i < curve->NumDefPts; ++i)
        if (Len(curve->m_pts[i] - p) < 1e-4) return i;
    return 0;
}

// Clears ok on a bad index but never sets it, so a caller sets it to 1 once and can test it after
// several calls.
Pt3D GetLengthPt(DimenClass const& d, long n, short& ok) {
    if (d.NumDefPts < 4) {
        if (d.m_dpts && n >= 0 && n < d.m_numDPts) return Pt3D(d.m_dpts[n]);
    } else if (d.m_pts && n >= 0 && n < d.NumDefPts) {
        return d.m_pts[n];
    }
    ok = 0;
    return Pt3D();
}

// Freezes the dimension as last displayed. With more than 3 defining points it is already frozen,
// so calling this again changes nothing.
void LengthDimen::ConvertNoLinks(DimenClass& d) {
    if (d.NumDefPts > 3 || !d.m_dpts || d.m_numDPts < 1) return;
    std::vector<Pt3D> p;
    for (long i = 0; i < d.m_numDPts; ++i)
        p.push_back(Pt3D(d.m_dpts[i]));
    d.AssignPts(p.data(), long(p.size()));
}

// Unlike Linked, this changes the dimension when the curve is missing, which is how a regeneration
// comes to freeze it.
CurveClass* LengthDimen::GetParent(DimenClass& d) {
    CurveClass* c = Linked(d);
    if (!c) ConvertNoLinks(d);
    return c;
}

double LengthDimen::GetStartT(DimenClass& d) {
    return TrackedT(d, d.startParam, d.parentPointId1);
}

double LengthDimen::GetEndT(DimenClass& d) {
    return TrackedT(d, d.endParam, d.parentPointId2);
}

// Positive even when one end has been dragged past the other, and 0 without a curve. On a polyline
// 40 long, parameters 0.25 and 0.75 give 0.5 × 40 = 20.
double LengthDimen::GetLengthValue(DimenClass& d) {
    CurveClass* c = Linked(d);
    if (!c) return 0.0;
    const double ts = GetStartT(d), te = GetEndT(d);
    // A polyline's length takes no parameters; its parameter runs with the length.
    if (c->m_flags.type == ENT_LINE && c->NumDefPts > 2)
        return std::fabs(te - ts) * std::fabs(c->GetCurveLength(0.0, 1.0));
    return std::fabs(c->GetCurveLength(ts, te));
}

// The unit normal in the dimension plane, on the left of the curve's direction: tangent +X with
// the z axis +Z gives +Y, and -Y when flipped. The curve point goes into point, which is left
// untouched when there is no curve.
Pt3D LengthDimen::GetNormalPt(DimenClass& d, double t, Pt3D& point) {
    CurveClass* c = Linked(d);
    if (!c) return Pt3D(0, 0, 1);
    Pt3D tangent;
    // Mode 2 gives the tangent too.
    c->CalcOnePoint(2, t, &point, &tangent);
    Pt3D n = Unit(Cross(Unit(d.dimData.zAxis), Unit(tangent)));
    if (d.dimData.dimFlags & kDimLengthFlipped) n = Mul(n, -1);
    return n;
}

// The counts do not rise steadily with the level: 5 gives 124, fewer than the 249 of level 4, and
// a level not listed gives 49.
long LengthDimen::Segments(unsigned level) {
    switch (level) {
    case 1:
        return 54;
    case 2:
        return 69;
    case 3:
        return 94;
    case 4:
        return 249;
    case 5:
        return 124;
    default:
        return 49;
    }
}

// Leaves the points alone without a curve, so a frozen dimension keeps its shape. With 49 pieces
// the result is 98 points for the dimension line and 4 for the witness lines, 102 in all.
void LengthDimen::LengthCalcDisplayPts(DimenClass& d) {
    if (!Linked(d)) return;
    const double ts = GetStartT(d), te = GetEndT(d);
    const long n = Segments(d.m_flags.resolution);
    const double dt = (te - ts) / double(n), off = d.dimData.firstOffset;
    std::vector<Pt3D> out;
    auto offsetAt = [&](double t, double by) {
        Pt3D p;
        const Pt3D nrm = GetNormalPt(d, t, p);
        return p + Mul(nrm, by);
    };
    // Each piece stores both its ends, so neighbours repeat the shared point and every even index
    // starts a piece.
    for (long i = 0; i < n; ++i) {
        out.push_back(offsetAt(GetStartT(d) + double(i) * dt, off));
        out.push_back(offsetAt(GetStartT(d) + double(i + 1) * dt, off));
    }
    // Witness lines start a gap off the curve and run past the dimension line: with offset 10, gap
    // 1 and overrun 2 they go from 1 to 12 along the normal.
    const double g = d.dimData.witnessGap, v = d.dimData.witnessOver;
    out.push_back(offsetAt(ts, g));
    out.push_back(offsetAt(ts, off + v));
    out.push_back(offsetAt(te, g));
    out.push_back(offsetAt(te, off + v));
    d.AssignDPts(out.data(), 6, long(out.size()));
}

void LengthDimen::DrawLength(DimenClass& d, short mode) {
    DimenKindDrawHooks const& h = DIMEN_KindDrawHooks();
    const long c = PointCount(d);
    // Six points are the least that hold one piece and two witness lines; with fewer, the indices
    // counted back from c would be negative.
    if (c < 6 || !h.polyline) return;
    short ok = 1;
    auto p = [&](long k) { return GetLengthPt(d, k, ok); };
    auto line = [&](Pt3D const& a, Pt3D const& b) {
        // The arguments are fetched before this test, so a point that could not be had suppresses
        // its line and all later ones.
        if (!ok) return;
        const Pt3D seg[2] = {a, b};
        h.polyline(seg, 2, mode);
    };
    // The last piece of the dimension line and both witness lines are drawn whole for every
    // placement. The loops below therefore stop at c - 6.
    line(p(c - 6), p(c - 5));
    line(p(c - 4), p(c - 3));
    line(p(c - 2), p(c - 1));
    if (ok && h.arrow) {
        // The arrowheads in a hairline, whatever the dimension's pen width.
        const short width = h.penWidth ? h.penWidth(1) : 1;
        const short m = static_cast<short>(std::abs(mode));
        h.arrow(p(0), p(1), d.dimData.zAxis, d.dimData.arrowWidth, d.dimData.arrowHeight,
                d.ArrowType(), m);
        // The tip is the end of the last piece, so the points are passed in reverse order compared
        // with the start.
        h.arrow(p(c - 5), p(c - 6), d.dimData.zAxis, d.dimData.arrowWidth, d.dimData.arrowHeight,
                d.ArrowType(), m);
        if (h.penWidth) h.penWidth(width);
    }
    const unsigned char placement = d.TextPlacement();
    if (placement == 0 || placement >= 5) return;
    // Here the text stands beside the line, so no gap is needed.
    if (placement == 3 || placement == 4) {
        for (long j = 0; j < c - 6 && ok; j += 2)
            line(p(j), p(j + 1));
        return;
    }
    Pt3D b[5];
    // Without a text box there is nothing to break the line at, and it is drawn whole.
    if (!d.GetCornerPoints(0x20, b)) {
        for (long j = 0; j < c - 6 && ok; j += 2)
            line(p(j), p(j + 1));
        return;
    }
    const Pt3D n = Unit(d.dimData.zAxis);
    const double x0 = std::min(b[0].x, b[2].x), x1 = std::max(b[0].x, b[2].x);
    const double y0 = std::min(b[0].y, b[2].y), y1 = std::max(b[0].y, b[2].y);
    const Pt3D first = p(0);
    const bool startInside = first.x > x0 && first.x < x1 && first.y > y0 && first.y < y1;
    bool inside = false;
    // Steps by one and not by pairs. At odd i both points are the same, so Cross2 finds no
    // crossing and the inside state does not change.
    for (long i = 0; i < c - 6 && ok; ++i) {
        const Pt3D a = p(i), e = p(i + 1);
        Pt3D hits[4];
        int k = 0;
        for (int s = 0; s < 4; ++s)
            if (Pt3D at; Cross2(a, e, b[s], b[s + 1], n, &at) && k < 4) hits[k++] = at;
        if (k == 1) {
            // When the line begins within the box, a single crossing neither cuts the piece nor
            // changes the state.
            if (startInside) {
                line(a, e);
            } else if (!inside) {
                // The piece entering the box is drawn up to its edge. Pieces without a crossing
                // are then skipped until another single crossing leaves the box, and that piece is
                // drawn from the edge on.
                line(a, hits[0]);
                inside = true;
            } else {
                line(hits[0], e);
                inside = false;
            }
        } else if (k == 2) {
            line(a, hits[0]);
            line(hits[1], e);
        } else if (k == 0 && !inside) {
            line(a, e);
        }
    }
}

// Works from the same point layout as DrawLength, but turns every pair into a line, the stretch
// under the text included.
void LengthDimen::LengthExplode(DimenClass& d, kvoList& out) {
    const long c = PointCount(d);
    if (!d.m_dpts && d.NumDefPts < 4) return;
    if (c < 6) return;
    short ok = 1;
    for (long i = 0; i + 1 < c; i += 2) {
        const Pt3D a = GetLengthPt(d, i, ok), b = GetLengthPt(d, i + 1, ok);
        if (!ok) return;
        if (LineClass* l = NewLine(d, a, b, false)) out.Add(l);
    }
    // The end pieces are added once more with an arrowhead. Their outer points come first because
    // NewLine puts the head on the start.
    const Pt3D s0 = GetLengthPt(d, 0, ok), s1 = GetLengthPt(d, 1, ok);
    const Pt3D e0 = GetLengthPt(d, c - 5, ok), e1 = GetLengthPt(d, c - 6, ok);
    if (!ok) return;
    if (LineClass* l = NewLine(d, s0, s1, true)) out.Add(l);
    if (LineClass* l = NewLine(d, e0, e1, true)) out.Add(l);
}

// The offset is a distance and carries no sign; the side of the curve is kept in the flag that
// SetFlipFlags sets. It applies only with exactly three defining points, since a frozen dimension
// has no anchor.
void UpdateFirstOffset(DimenClass& d) {
    CurveClass* c = Linked(d);
    if (!c || d.NumDefPts != 3) return;
    Pt3D foot;
    double t = 0;
    c->ProjectPoint(1, d.m_pts[2], &foot, nullptr, &t);
    d.dimData.firstOffset = Len(d.m_pts[2] - foot);
}

void SetFlipFlags(DimenClass& d) {
    CurveClass* c = Linked(d);
    if (!c || !d.m_pts || d.NumDefPts < 3) return;
    Pt3D foot, tangent;
    double t = 0;
    c->ProjectPoint(1, d.m_pts[2], &foot, &tangent, &t);
    // Positive on the left of the curve. With z up, tangent +X, foot (5,0) and anchor (5,-2) it is
    // -1, so the flag is set. An anchor on the curve gives 0 and clears it.
    const double side = Dot(Cross(Unit(d.dimData.zAxis), Unit(tangent)), Unit(d.m_pts[2] - foot));
    if (side < 0)
        d.dimData.dimFlags |= kDimLengthFlipped;
    else
        d.dimData.dimFlags &= static_cast<uint16_t>(~kDimLengthFlipped);
}

short LengthDimen::LengthModify(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick) {
    // The translation sits in the matrix's fourth row. Handle drags use only this part of m.
    const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
    long picked = 0, which = -1;
    for (int32_t i = 0; d.SelectPIds() && i < d.m_numSelectPIds; ++i)
        if (d.SelectPIds()[i].kind == 1) ++picked, which = d.SelectPIds()[i].id;
    // A single handle can be dragged by itself; with several picked, or no points, the dimension
    // moves as a whole.
    if (!d.m_pts || d.NumDefPts <= 0 || picked > 1) mode = 2;
    CurveClass* c = Linked(d);
    bool whole = !c || mode == 2;
    if (!whole) {
        bool done = true;
        // Moving the dimension without a picked handle shifts only the anchor, since the ends have
        // to stay on the curve.
        if (picked == 0) {
            if (d.NumDefPts == 3) {
                d.m_pts[2] = d.m_pts[2] + t;
                Pt3D view;
                DimenKindDrawHooks const& h = DIMEN_KindDrawHooks();
                // The moved anchor is brought back into the dimension plane along the line of
                // sight, so it stays under the same spot on the screen.
                if (h.viewDir && h.viewDir(&view))
                    d.m_pts[2] = AlongOntoPlane(d.m_pts[2], view, d.m_pts[0], d.dimData.zAxis);
                UpdateFirstOffset(d);
            } else {
                mode = 2, whole = true, done = false;
            }
        } else if (which == 0 || which == 1) {
            Pt3D foot;
            double param = 0;
            // The dragged end slides along the curve: it goes to the foot of the moved point and
            // not to the moved point itself.
            c->ProjectPoint(0, d.m_pts[which] + t, &foot, nullptr, &param);
            d.m_pts[which] = foot;
            // The dragged end tracks the defining point it now lies on, or none.
            const int32_t id = int32_t(GetId(c, foot));
            if (which == 0)
                d.startParam = param, d.parentPointId1 = id;
            else
                d.endParam = param, d.parentPointId2 = id;
        } else if (which == 2) {
            d.m_pts[2] = d.m_pts[2] + t;
            UpdateFirstOffset(d);
        } else if (which > 2 && which < d.NumDefPts) {
            d.m_pts[which] = d.m_pts[which] + t;
        }
        if (done) {
            // Comes before the regeneration, because PositionText rebuilds the anchor from the
            // offset and this flag.
            SetFlipFlags(d);
            whole = mode == 3;
        }
    }
    if (whole) {
        DIMEN_TransformWhole(d, mode, m, pick);
    }
    d.Regen();
    if (mode != 3) LINK_SetRegenDue(0, &d);
    return 1;
}

// Places the value text and rewrites the three defining points. The other texts are later set
// relative to this one.
void LengthDimen::PositionText(DimenClass& d) {
    CurveClass* c = Linked(d);
    if (!c) return;
    const Pt3D p0 = c->CalcOnePoint(GetStartT(d)), p1 = c->CalcOnePoint(GetEndT(d));
    double t = (GetStartT(d) + GetEndT(d)) / 2;
    Pt3D foot, tangent;
    // An existing anchor keeps its place along the curve. Without one the middle is used: ends at
    // 0.2 and 0.6 give 0.4.
    if (d.NumDefPts == 3 && d.m_pts) c->ProjectPoint(1, d.m_pts[2], &foot, &tangent, &t);
    Pt3D at;
    const Pt3D n = GetNormalPt(d, t, at);
    c->CalcOnePoint(2, t, &foot, &tangent);
    const Pt3D dir = Unit(tangent);
    // The anchor is worked out again from the curve, so it follows when the curve changes and
    // keeps its offset.
    const Pt3D anchor = at + Mul(n, d.dimData.firstOffset);
    Pt3D b[5];
    double w = 0, h = 0;
    if (d.GetCornerPoints(31, b)) w = Len(b[3] - b[0]), h = Len(b[1] - b[0]);
    const Pt3D x = Unit(d.dimData.xAxis), y = Unit(d.dimData.yAxis);
    Pt3D ins;
    double angle = 0;
    switch (d.TextPlacement()) {
    case 1:
    case 5:
        ins = anchor - Mul(x, w / 2) - Mul(y, h / 2);
        break;
    case 2:
        // The insertion point is the lower left corner, so half the box is taken off each way.
        // With anchor (10,5), an 8 by 2 box, dir +X and n +Y it is (6,4).
        ins = anchor - Mul(dir, w / 2) - Mul(n, h / 2);
        break;
    case 3:
        ins = anchor - Mul(dir, w / 2) + Mul(n, d.dimData.textOffset);
        // The denominator of a stacked fraction hangs below the value, so the text is lifted by a
        // further 0.198 of its height.
        if (d.StackedFraction()) ins = ins + Mul(n, 0.3 * 0.66 * h);
        break;
    case 4:
        if (d.StackedFraction()) h *= 0.66;
        ins = anchor - Mul(dir, w / 2) - Mul(n, h) - Mul(y, d.dimData.textOffset);
        if (d.StackedFraction()) ins = ins - Mul(n, 0.3 * h);
        break;
    default:
        break;
    }
    // Only these placements turn the text along the curve; the others keep it level with the
    // dimension's x axis.
    const unsigned char placement = d.TextPlacement();
    if (placement >= 2 && placement <= 4)
        angle = V3_3PtAngle(d.dimData.xAxis, Pt3D(0, 0, 0), dir, d.dimData.zAxis);
    d.SetTextAngle(angle);
    TextClass* value = d.GetTextPtr(kDimTextValue);
    if (!value || !value->m_pts) return;
    value->m_pts[0] = ins;
    value->Regen();
    // Leaves exactly three points, the count that UpdateFirstOffset and the anchor drag in
    // LengthModify require.
    const Pt3D pts[3] = {p0, p1, anchor};
    d.AssignPts(pts, 3);
}

namespace {

Pt3D Anchor(DimenClass const& d) {
    return d.m_pts && d.NumDefPts > 2 ? d.m_pts[2] : Pt3D();
}

// Deviations beside the value, or the two limits one above the other; the group is then
// centred on the anchor.
void PositionToleranceText(DimenClass& d) {
    const short type = d.ToleranceType();
    TextClass* v = d.GetTextPtr(kDimTextValue);
    if (type == 3 || type == 4 || type == 13) {
        TextClass* upper = d.GetTextPtr(kDimTextUpperTol);
        TextClass* lower = d.GetTextPtr(kDimTextLowerTol);
        if (!v || !upper || !lower) return;
        const double h0 = v->GetHeight(nullptr, 1);
        const Box c = TextBox(v);
        // The deviations start at the value's lower right corner, 0.7 of the text height up and
        // down: for height 10, 7 above and 7 below.
        const Pt3D up = Mul(Unit(c.c[1] - c.c[0]), 0.7 * h0);
        Place(upper, c.c[3] + up);
        Place(lower, c.c[3] - up);
    } else if (type == 5) {
        TextClass* second = d.GetTextPtr(kDimTextUpperTol);
        if (!v || !second) return;
        const Box c = TextBox(v);
        const Pt3D up = c.c[1] - c.c[0];
        // The second limit is placed first because it is measured from the value's insertion
        // point, which the next line moves. With a box height of 3 and the value at 10, they end
        // at 7 and 13.
        Place(second, Insertion(v) - up);
        Place(v, Insertion(v) + up);
    } else {
        return;
    }
    const Box b = AllBox(d, 3);
    MoveAll(d, Anchor(d) - Mid(b.c[0], b.c[2]));
}

void PositionSuffix(DimenClass& d) {
    TextClass* suffix = d.GetTextPtr(kDimTextSuffix);
    TextClass* v = d.GetTextPtr(kDimTextValue);
    if (!suffix || !v) return;
    // The angle has to be set and the text regenerated before its box is measured.
    suffix->SetAngle(v->GetAngle(nullptr));
    suffix->Regen();
    const Box own = TextBox(suffix);
    const double w5 = Width(own), h5 = Height(own);
    const Box c = TextBox(v);
    const Box b = AllBox(d, 3);
    // With two limits the suffix is centred on the height of the group's right edge; otherwise it
    // stands on the value's base line at that edge.
    const Pt3D at = d.ToleranceType() == 5
                        ? Mid(b.c[2], b.c[3]) + Mul(Unit(c.c[0] - c.c[1]), 0.5 * h5)
                        : OntoLine(b.c[3], c.c[0], c.c[3] - c.c[0]);
    Place(suffix, at);
    // The group moves back by half the suffix width, so value and suffix together stay centred: a
    // suffix 4 wide moves everything by 2.
    MoveAll(d, Mul(Unit(b.c[0] - b.c[3]), 0.5 * w5));
}

// The value in the other unit system centred under the group, which is then centred on the
// anchor.
void PositionDualStacked(DimenClass& d) {
    // The slot is set to a blank first, so a repeated regeneration does not append to the previous
    // text.
    TextClass* dual = d.SetTextStr(kDimTextDualValue, " ");
    if (!dual) return;
    if (TextClass* v = d.GetTextPtr(kDimTextValue)) dual->SetAngle(v->GetAngle(nullptr));
    AppendTo(dual, "[" + AlternateUnitValue(d) + "]");
    Box b = AllBox(d, 16);
    const Box own = TextBox(dual);
    const double h7 = Height(own), w7 = Width(own);
    // Starts at the middle of the group's lower edge, then goes 1.2 text heights down and half a
    // width left. A text 2.5 high and 8 wide moves 3 down and 4 left.
    Place(dual, Mid(b.c[0], b.c[3]) + Mul(Unit(b.c[0] - b.c[1]), 1.2 * h7) +
                    Mul(Unit(b.c[0] - b.c[3]), 0.5 * w7));
    // Measured again because the new line has made the group taller.
    b = AllBox(d, 0);
    MoveAll(d, Anchor(d) - Mid(b.c[0], b.c[2]));
}

void PositionPrefix(DimenClass& d) {
    TextClass* prefix = d.GetTextPtr(kDimTextPrefix);
    TextClass* v = d.GetTextPtr(kDimTextValue);
    if (!prefix || !v) return;
    prefix->SetAngle(v->GetAngle(nullptr));
    prefix->Regen();
    const Box own = TextBox(prefix);
    const double w6 = Width(own), h6 = Height(own);
    const Box c = TextBox(v);
    const Box b = AllBox(d, 3);
    const Pt3D at = d.ToleranceType() == 5
                        ? Mid(b.c[0], b.c[1]) + Mul(Unit(c.c[0] - c.c[1]), 0.5 * h6)
                        : OntoLine(b.c[0], c.c[0], c.c[3] - c.c[0]);
    // The extra 0.05 of the width leaves a gap before the group: a prefix 4 wide starts 4.2 to the
    // left. The shift that follows moves everything right by 2.
    Place(prefix, at + Mul(Unit(c.c[0] - c.c[3]), 1.05 * w6));
    MoveAll(d, Mul(Unit(b.c[3] - b.c[0]), 0.5 * w6));
}

} // namespace

void LengthDimen::PositionFractionText(DimenClass& d) {
    if (!d.StackedFraction()) return;
    TextClass* num = d.GetTextPtr(kDimTextNumerator);
    TextClass* den = d.GetTextPtr(kDimTextDenominator);
    if (!num || !den) return;
    // The height is set before anything is measured, since the places below depend on the
    // numerator's box: text of height 3 gives about 2.
    const float h = float(0.6666 * d.TextHeight(1));
    num->SetHeight(h, 1);
    den->SetHeight(h, 1);
    num->Regen();
    den->Regen();
    // Without a numerator there is no fraction to place, and the value keeps its position.
    if (!num->m_text[0]) return;
    const Box b = AllBox(d, 15);
    const Pt3D r = Mid(b.c[3], b.c[2]);
    const double h3 = Height(TextBox(num));
    // Leaves equal gaps about the middle of the value's right edge. For a box 2 high the
    // numerator's base is 0.2 above it and the denominator's 2.2 below, which puts the
    // denominator's top at 0.2 below.
    Place(num, r + Mul(Unit(b.c[2] - b.c[3]), 0.1 * h3));
    Place(den, r + Mul(Unit(b.c[3] - b.c[2]), 1.1 * h3));
    // Half the numerator's width back along the line through the box's centre.
    const Pt3D left = Mid(b.c[0], b.c[1]), k = Mid(r, left);
    const Box n = TextBox(num);
    const Pt3D q = OntoLine(Mid(n.c[0], n.c[3]), k, left - k);
    const Pt3D p = OntoLine(Insertion(num), k, left - k);
    MoveAll(d, p - q);
}

// The order matters: each step measures the texts as the previous one left them and may shift the
// whole group. Without a curve the dimension is frozen, its texts are left as they are, and the
// answer is still 1.
short LengthDimen::RegenLengthDimen(DimenClass& d) {
    if (!GetParent(d)) return 1;
    d.CalcText();
    const unsigned short standard = d.Data().GetDimStandard();
    const short type = d.ToleranceType();
    // The alternate value joins the value's own text before PositionText, so that the box used for
    // centring includes it.
    if (standard == 6 || type == 12)
        AppendTo(d.GetTextPtr(kDimTextValue), " [" + AlternateUnitValue(d) + "]");
    PositionText(d);
    PositionFractionText(d);
    PositionToleranceText(d);
    PositionSuffix(d);
    if (standard == 7 || type == 11) PositionDualStacked(d);
    PositionPrefix(d);
    return 1;
}

// The regeneration ignores its full flag, so points and texts are always rebuilt together.
DimenKindOps const LengthDimen::kOps = {
    [](DimenClass& d, short) { return RegenLengthDimen(d); },
    [](DimenClass& d, bool) { LengthCalcDisplayPts(d); },
    LengthDimen::DrawLength,
    LengthDimen::LengthModify,
    LengthDimen::LengthExplode,
    LengthDimen::GetLengthValue,
};
