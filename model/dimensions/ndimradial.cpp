// Radius and diameter dimensions: points from the measured curve, the leader's elbow, display
// points, drawing, explosion into lines and the moves of single points.
#include "model/dimensions/ndimradial.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/curveisect.h"
#include "model/curves/ellipse.h"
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

// The two kinds whose drawn leader starts on the curve itself and doesn't pass through the centre.
// RegenRadialDimen holds just these to the ends of an open curve.
bool IsOutside(unsigned char sub) {
    return sub == kDimSubRadius || sub == kDimSubDiameter;
}

// The first parent link alone; the result stays null when the call fills in no entity, so callers
// test it before use.
EntData* RadialParent(DimenClass const& d) {
    EntData* p = nullptr;
    d.GetDimParents(&p, nullptr);
    return p;
}

// P0 stays put and fixes the plane, whose normal is the z axis; the later points are brought into
// it.
void ProjectAllToPlane(DimenClass& d) {
    if (!d.m_pts || d.NumDefPts < 1) return;
    const Pt3D origin = d.m_pts[0];
    for (long i = 1; i < d.NumDefPts; ++i)
        d.m_pts[i] = OntoPlane(d.m_pts[i], origin, d.dimData.zAxis);
}

// The leader's end for a direction from the centre: out by the first offset (on the side sign
// says), then along x by the next offset on the side xSign says.
Pt3D LeaderEnd(DimenClass const& d, Pt3D const& p1, Pt3D const& u, double side, double xSign) {
    // With p1 (3,4), u (0.6,0.8), both signs 1, a first offset of 5 and a next offset of 2, the
    // elbow falls on (6,8) and the end on (8,8). A side of -1 puts the elbow on the centre's side
    // of p1 instead.
    return p1 + Mul(u, side * d.dimData.firstOffset) +
           Mul(d.dimData.xAxis, xSign * d.dimData.nextOffset);
}

// The direction from the centre q to the dimensioned point p. A point at the centre gives none
// (a drawing view's line of a round edge seen edge-on runs through its centre): the radius then
// runs across the edge's axis in the dimension's plane, along the line, or else along x.
Pt3D Outward(DimenClass const& d, EntData* parent, Pt3D const& p, Pt3D const& q) {
    if (Len(p - q) > 1e-9) return Unit(p - q);
    Pt3D centre, axis;
    double r = 0;
    if (parent && parent->m_flags.type == ENT_LINE &&
        AUXVIEW_EdgeType(parent, &centre, &r, nullptr, &axis) == 10) {
        const Pt3D across = Unit(Cross(d.dimData.zAxis, axis));
        // The cross product vanishes when the edge's axis is parallel to the dimension's normal. A
        // unit vector has length 1, so the test against 0.5 separates a usable direction from
        // none.
        if (Len(across) > 0.5) return across;
    }
    return Unit(d.dimData.xAxis);
}

} // namespace

RadialDimen::RadialDimen() {
    m_flags.SetSubType(kDimSubRadius);
}

// The subtype is set to radius here whatever kind of dimension the record describes.
RadialDimen::RadialDimen(DimenStruct const* data) : DimenClass(data) {
    m_flags.SetSubType(kDimSubRadius);
    SetScaleWithText((dimData.dimFlags & kDimFlagScaleWithText) ? 1 : 0);
}

RadialDimen::~RadialDimen() = default;

// On a return of 0 neither centre nor radius has been written. For an ellipse the radius is the
// distance from the centre to the moved point, so it changes with the direction and is in general
// neither of the two axes.
short GetRadiusCenter(EntData* curve, Pt3D* centre, Pt3D& point, double* radius) {
    if (!curve || !centre || !radius) return 0;
    if (curve->m_flags.type == ENT_CIRCLE) {
        auto* c = static_cast<CircleClass*>(curve);
        *centre = c->Center();
        *radius = c->Radius();
        return 1;
    }
    if (curve->m_flags.type == ENT_ELLIPSE) {
        auto* e = static_cast<EllipseClass*>(curve);
        *centre = e->Center();
        const Pt3D dir = Unit(point - *centre);
        if (Len(dir) > 0.5) {
            // A ray from the centre well past the major radius always crosses the ellipse.
            const double reach = 2.0 * (std::fabs(e->MajorRadius()) + Len(point - *centre)) + 10.0;
            // With a major radius of 10 and a point 4 from the centre the ray is 38 long, so it
            // crosses whether the point lies inside or outside. With no hit reported, point stays
            // where it was and the radius is its own distance from the centre.
            LineClass ray(*centre, *centre + Mul(dir, reach));
            Pt3D hits[kCurveIsectMax];
            long n = 0;
            CURVE_IntersectObjects(&ray, e, 0, hits, &n);
            if (n > 0) point = hits[0];
        }
        *radius = Len(point - *centre);
        return 1;
    }
    // A drawing view's line standing for a round model edge measures that edge.
    Pt3D c;
    double r = 0;
    if (AUXVIEW_EdgeType(curve, &c, &r, nullptr, nullptr) != 10) return 0;
    *centre = c;
    *radius = r;
    return 1;
}

// The elbow is not stored: it is worked out as the crossing of the line P0-P1 with the line
// through P2 along x. With P0 (0,0), P1 (3,4) and P2 (8,8) it is (6,8). With two points P1 is
// returned, with fewer a default point.
Pt3D GetRadialIntersection(DimenClass const& d) {
    if (!d.m_pts || d.NumDefPts < 3) return d.m_pts && d.NumDefPts > 1 ? d.m_pts[1] : Pt3D();
    const Pt3D p0 = d.m_pts[0], p1 = d.m_pts[1], p2 = d.m_pts[2];
    const Pt3D u = Unit(p1 - p0);
    const Pt3D x = Unit(d.dimData.xAxis);
    // Near parallel the crossing would run off far along the radius. The absolute value covers a
    // radius pointing against x as well, and callers must expect the elbow to coincide with P1.
    if (std::fabs(Dot(u, x)) > 0.99) return p1;
    Pt3D at;
    if (!LineLine(p0, u, p2, x, &at)) return p1;
    return at;
}

// Two points are taken as centre and curve point and need no parent. With another count point 0 is
// read as the pick on the curve, not as the centre. Without a usable parent the points stay as
// they were, so a caller that needs three has to check the count afterwards.
void AutoDimPts(DimenClass& d) {
    if (!d.m_pts || d.NumDefPts < 1) return;
    const Pt3D x = d.dimData.xAxis;
    if (d.NumDefPts == 2) {
        const Pt3D p0 = d.m_pts[0], p1 = d.m_pts[1];
        const Pt3D u = Unit(p1 - p0);
        // The sign sends the level leg to the side the radius already points to, so the leader
        // doesn't double back.
        const Pt3D pts[3] = {p0, p1, LeaderEnd(d, p1, u, 1, Sign(Dot(u, x)))};
        d.AssignPts(pts, 3);
        return;
    }
    EntData* parent = RadialParent(d);
    if (!parent) return;
    // On a circle P1 stays at the pick, even off the curve; RegenRadialDimen then sets it at the
    // exact radius. On an ellipse GetRadiusCenter has already moved it.
    Pt3D q, p1 = d.m_pts[0];
    double r = 0;
    if (!GetRadiusCenter(parent, &q, p1, &r)) return;
    const Pt3D u = Outward(d, parent, p1, q);
    const Pt3D pts[3] = {q, p1, LeaderEnd(d, p1, u, 1, Sign(Dot(u, x)))};
    d.AssignPts(pts, 3);
}

// With full set the points are derived anew from the parent before the texts are placed; with 0
// just the texts are redone. A dimension without a parent keeps its points, apart from their
// projection into the plane. A return of 0 means that no centre or no third point could be had.
short RadialDimen::RegenRadialDimen(DimenClass& d, short full) {
    if (full) {
        // No centre (a drawing view's line that is no round edge): fail with nothing moved.
        if (EntData* parent = RadialParent(d); parent && d.m_pts && d.NumDefPts > 0) {
            // GetRadiusCenter may move the point it is given, so it works on a copy here.
            Pt3D q, probe = d.m_pts[0];
            double r = 0;
            if (!GetRadiusCenter(parent, &q, probe, &r)) return 0;
        }
        if (d.NumDefPts < 3) AutoDimPts(d);
        ProjectAllToPlane(d);
        EntData* parent = RadialParent(d);
        if (parent && d.m_pts && d.NumDefPts >= 3) {
            const unsigned char sub = d.m_flags.IsSubType(255);
            if (IsOutside(sub) && parent->ClassType() == 1) {
                auto* curve = static_cast<CurveClass*>(parent);
                // The starting value lies inside the curve, so a projection that sets no parameter
                // leaves P1 where it is.
                double t = 0.5;
                Pt3D foot;
                curve->ProjectPoint(1, d.m_pts[1], &foot, nullptr, &t);
                // A closed curve has no end to run past.
                if (!curve->IsClosed() && (t <= 0.0 || t >= 1.0)) {
                    // P1 lies at or past an end of the arc: with t = 1.2, say, the dimension
                    // starts over from the curve's middle. Assigning a single point makes
                    // AutoDimPts treat it as the pick.
                    const Pt3D mid = curve->CalcOnePoint(0.5);
                    d.AssignPts(&mid, 1);
                    AutoDimPts(d);
                    if (d.NumDefPts < 3) return 0;
                }
            }
            const Pt3D p0 = d.m_pts[0], p1 = d.m_pts[1], p2 = d.m_pts[2];
            const Pt3D e = GetRadialIntersection(d);
            // The old points supply just the sides of the two legs, through the signs below; their
            // lengths come from the stored offsets. An elbow the user has put inside the curve
            // therefore stays inside.
            const Pt3D b = Unit(p2 - e), dd = Unit(e - p1);
            Pt3D q, on = p1;
            double r = 0;
            if (!GetRadiusCenter(parent, &q, on, &r)) return 0;
            // The direction is taken between the old P0 and P1, so it survives a move of the
            // parent. If a circle goes from centre (0,0), radius 5, to centre (10,0), radius 7, a
            // P1 of (3,4) becomes (14.2,5.6).
            const Pt3D u = Outward(d, parent, p1, p0);
            const Pt3D n1 = q + Mul(u, r);
            const Pt3D pts[3] = {
                q, n1, LeaderEnd(d, n1, u, Sign(Dot(u, dd)), Sign(Dot(b, d.dimData.xAxis)))};
            d.AssignPts(pts, 3);
        }
    }
    // The order matters: PositionText measures the texts' boxes, so their contents and fonts have
    // to be settled first, and it reads the defining points set above.
    d.CalcText();
    d.UpdateFonts();
    PositionText(d);
    return 1;
}

double RadialDimen::GetRadialValue(DimenClass& d) {
    if (!d.m_pts || d.NumDefPts < 2) return 0.0;
    double r = Len(d.m_pts[1] - d.m_pts[0]);
    EntData* parent = RadialParent(d);
    if (parent && parent->m_flags.type == ENT_ELLIPSE) {
        auto* e = static_cast<EllipseClass*>(parent);
        const double major = std::fabs(e->MajorRadius()), minor = std::fabs(e->MinorRadius());
        // An ellipse is measured by the nearer of its two radii, not by the distance at P1. With
        // radii 10 and 6 and P1 7.5 from the centre the result is 6, or 12 as a diameter; a tie at
        // 8 also goes to the minor one.
        r = std::fabs(r - major) < std::fabs(r - minor) ? major : minor;
    }
    const unsigned char sub = d.m_flags.IsSubType(255);
    return sub == kDimSubDiameter || sub == kDimSubDiameterLeader ? 2 * r : r;
}

// Makes 3 points for the plain kinds, 4 for a radius through the centre and 5 for a diameter
// through it. DrawRadial and RadialExplode pick arrow tips and segments by these positions, so a
// change of order here must be made there too.
void RadialDimen::RadialCalcDisplayPts(DimenClass& d) {
    const unsigned char sub = d.m_flags.IsSubType(255);
    if (!d.m_pts || d.NumDefPts < 3 || !DIMEN_IsRadialKind(sub)) {
        d.AssignDPts(nullptr, 1, 0);
        return;
    }
    const Pt3D p0 = d.m_pts[0], p1 = d.m_pts[1];
    // For texts over or under the leader this reads the texts' corners, so they must be in place
    // before.
    const Pt3D ts = GetTextStart(d, 2);
    Pt3D e = GetRadialIntersection(d);
    // An elbow on P1 would give a first segment of no length, and the arrow on P1 takes its
    // direction from that segment in the plain kinds. With P1 (5,0) and the text start at (9,0)
    // the elbow becomes (7,0).
    if (std::fabs(e.x - p1.x) < 1e-6 && std::fabs(e.y - p1.y) < 1e-6 &&
        std::fabs(e.z - p1.z) < 1e-6)
        e = Mid(p1, ts);
    Pt3D pts[5];
    long n = 0;
    if (sub == kDimSubRadius || sub == kDimSubDiameter) {
        pts[n++] = p1, pts[n++] = e, pts[n++] = ts;
    } else if (sub == kDimSubRadiusLeader) {
        pts[n++] = p0, pts[n++] = p1, pts[n++] = e, pts[n++] = ts;
    } else {
        // The first point is P1 mirrored in the centre: for P0 (0,0) and P1 (3,4) it is (-3,-4),
        // the far end of the diameter.
        pts[n++] = Mul(p0, 2) - p1, pts[n++] = p0, pts[n++] = p1, pts[n++] = e, pts[n++] = ts;
    }
    d.AssignDPts(pts, 1, n);
}

namespace {

// The tolerance frame (type 7) or underline (type 8) around the texts, as point pairs.
long ToleranceFrame(DimenClass const& d, Pt3D out[8]) {
    const short type = d.dimData.toleranceType;
    if (type != 7 && type != 8) return 0;
    Pt3D c[5];
    // Five corners are asked for; the pairs below run from each corner to the next, the fourth
    // pair using c[4] as its end. The return value counts points, not pairs: 0, 2 or 8.
    if (!d.GetCornerPoints(0x40, c)) return 0;
    if (type == 8) {
        out[0] = c[3], out[1] = c[0];
        return 2;
    }
    for (int i = 0; i < 4; ++i)
        out[2 * i] = c[i], out[2 * i + 1] = c[i + 1];
    return 8;
}

std::vector<Pt3D> DisplayPoints(DimenClass const& d) {
    std::vector<Pt3D> p;
    for (long i = 0; d.m_dpts && i < d.m_numDPts; ++i)
        p.push_back(Pt3D(d.m_dpts[i]));
    return p;
}

} // namespace

void RadialDimen::DrawRadial(DimenClass& d, short mode) {
    // Points that already exist are drawn as they are, so after a change they have to be
    // recalculated before drawing.
    if (!d.m_dpts || d.m_numDPts <= 0) RadialCalcDisplayPts(d);
    const std::vector<Pt3D> p = DisplayPoints(d);
    if (p.size() < 3) return;
    DimenKindDrawHooks const& h = DIMEN_KindDrawHooks();
    const unsigned char sub = d.m_flags.IsSubType(255);
    const short m = static_cast<short>(std::abs(mode));
    auto arrow = [&](Pt3D const& tip, Pt3D const& from) {
        if (h.arrow)
            h.arrow(tip, from, d.dimData.zAxis, d.dimData.arrowWidth, d.dimData.arrowHeight,
                    d.ArrowType(), m);
    };
    // A radius through the centre has its centre first and its tip second. The other kinds begin
    // with a tip; in the plain ones its arrow comes from the elbow.
    if (sub == kDimSubRadiusLeader)
        arrow(p[1], p[0]);
    else
        arrow(p[0], p[1]);
    if (sub == kDimSubDiameterLeader && p.size() >= 3) arrow(p[2], p[1]);
    if (h.polyline) h.polyline(p.data(), long(p.size()), mode);
    Pt3D frame[8];
    const long n = ToleranceFrame(d, frame);
    if (h.polyline && n == 2) h.polyline(frame, 2, mode);
    if (h.polyline && n == 8) {
        // The even entries are the starts of the four sides and entry 7 is the end of the last, so
        // the eight paired points become one run of five.
        const Pt3D box[5] = {frame[0], frame[2], frame[4], frame[6], frame[7]};
        h.polyline(box, 5, mode);
    }
}

// Unlike DrawRadial this doesn't calculate missing display points: with fewer than three nothing
// is added to the list.
void RadialDimen::RadialExplode(DimenClass& d, kvoList& out) {
    const std::vector<Pt3D> p = DisplayPoints(d);
    const unsigned char sub = d.m_flags.IsSubType(255);
    if (p.size() < 3 || !DIMEN_IsRadialKind(sub)) return;
    // An arrow sits at the start of a line, so callers pass the tip as a. A line that can't be
    // allocated is left out and the rest go on.
    auto line = [&](Pt3D const& a, Pt3D const& b, bool withArrow) {
        auto* l = new (std::nothrow) LineClass(a, b);
        if (!l) return;
        ENTU_CopyLayerFonts(&d, l);
        if (withArrow) {
            l->m_flags.pen.SetArrowStart(d.ArrowType());
            l->m_flags.pen.ShowArrowStart(1);
            // The record's arrowWidth is the arrow's length along the line, and its arrowHeight
            // the width across it.
            l->m_flags.pen.SetArrowLength(float(d.dimData.arrowWidth));
            l->m_flags.pen.SetArrowWidth(float(d.dimData.arrowHeight));
        } else {
            l->m_flags.pen.ShowArrowStart(0);
        }
        l->m_flags.pen.ShowArrowEnd(0);
        l->Regen();
        out.Add(l);
    };
    if (sub == kDimSubRadius || sub == kDimSubDiameter) {
        line(p[0], p[1], true);
        line(p[1], p[2], false);
    } else if (sub == kDimSubRadiusLeader && p.size() >= 4) {
        line(p[1], p[0], true);
        line(p[1], p[2], false);
        line(p[2], p[3], false);
    } else if (sub == kDimSubDiameterLeader && p.size() >= 5) {
        // The diameter becomes two lines that each start on the curve and meet at the centre,
        // which gives both ends their arrow.
        line(p[0], p[1], true);
        line(p[2], p[1], true);
        line(p[2], p[3], false);
        line(p[3], p[4], false);
    }
    // The frame that Draw shows around the texts is part of the picture.
    Pt3D frame[8];
    const long n = ToleranceFrame(d, frame);
    for (long i = 0; i + 1 < n; i += 2)
        line(frame[i], frame[i + 1], false);
}

void ModifyOnePoint(DimenClass& d, long index, Pt3D const& t) {
    if (!d.m_pts || index < 0 || index >= d.NumDefPts) return;
    d.m_pts[index] = d.m_pts[index] + t;
    if (d.NumDefPts < 3) return;
    if (index == 2) {
        Pt3D view;
        DimenKindDrawHooks const& h = DIMEN_KindDrawHooks();
        // The moved point is slid along the view direction into the dimension's plane, so it stays
        // under the cursor's line of sight.
        if (h.viewDir && h.viewDir(&view))
            d.m_pts[2] = AlongOntoPlane(d.m_pts[2], view, d.m_pts[0], d.dimData.zAxis);
        const Pt3D e = GetRadialIntersection(d);
        // Regeneration rebuilds P2 from the offsets, so a move that left them alone would be
        // undone. With P0 (0,0), P1 (3,4) and P2 moved to (12,12) the elbow is (9,12) and the
        // offsets become 10 and 3.
        d.dimData.firstOffset = Len(e - d.m_pts[1]);
        d.dimData.nextOffset = Len(e - d.m_pts[2]);
    } else if (index == 1) {
        const Pt3D u = Unit(d.m_pts[1] - d.m_pts[0]);
        // The leader follows P1 with its offsets unchanged. A radius square to x sends the level
        // leg against x.
        d.m_pts[2] = LeaderEnd(d, d.m_pts[1], u, 1, Dot(u, d.dimData.xAxis) > 0 ? 1 : -1);
    }
}

short RadialDimen::RadialModify(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick) {
    const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
    bool all = d.m_flags.ChkBitFlag(0x40000000u, 1);
    if (!all && d.SelectPIds() && d.m_numSelectPIds > 0 && d.NumDefPts > 0) {
        long picked = 0;
        for (long k = 0; k < d.NumDefPts; ++k)
            for (int32_t i = 0; i < d.m_numSelectPIds; ++i)
                if (d.SelectPIds()[i].kind == 1 && d.SelectPIds()[i].id == k) {
                    ++picked;
                    // Each defining point counts once even if it is listed twice; otherwise the
                    // comparison with the number of points could fail.
                    break;
                }
        all = picked == d.NumDefPts;
    }
    // With every point picked the dimension moves as a whole, whichever mode was asked for.
    if (all) mode = 2;
    if (mode == 1) {
        if (d.SelectPIds() && d.m_numSelectPIds > 0) {
            bool hasOne = false;
            for (int32_t i = 0; i < d.m_numSelectPIds; ++i)
                if (d.SelectPIds()[i].kind == 1 && d.SelectPIds()[i].id == 1) hasOne = true;
            for (int32_t i = 0; i < d.m_numSelectPIds; ++i) {
                if (d.SelectPIds()[i].kind != 1) continue;
                const long k = d.SelectPIds()[i].id;
                // Moving P1 already rebuilds P2 at the end of its leader; moving P2 as well would
                // shift it a second time and change the offsets.
                if (k == 2 && hasOne) continue;
                ModifyOnePoint(d, k, t);
            }
        } else {
            // Without picked points a drag acts on the leader's end.
            ModifyOnePoint(d, 2, t);
        }
    } else if (mode == 2 || mode == 3) {
        DIMEN_TransformWhole(d, mode, m, pick);
    }
    d.Regen();
    return 1;
}

DimenKindOps const RadialDimen::kOps = {
    RadialDimen::RegenRadialDimen,
    [](DimenClass& d, bool fromRegen) {
        // The display points end at the texts, so outside a regeneration the texts are renewed and
        // placed first. During one they are already placed, and the work isn't repeated.
        if (!fromRegen) RegenRadialDimen(d, 0);
        RadialCalcDisplayPts(d);
    },
    RadialDimen::DrawRadial,
    RadialDimen::RadialModify,
    RadialDimen::RadialExplode,
    RadialDimen::GetRadialValue,
};
