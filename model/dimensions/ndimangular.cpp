// Angular dimensions: orienting the two lines by the quadrant point, the measured angle, the arc
// and its continuation to the arc location, the extension lines, texts centred on the arc,
// drawing with the arc broken under the value, explosion, drags and transforms.
#include "model/dimensions/ndimangular.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/v3.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/dimensions/ndimgeom.h"
#include "model/dimensions/ndimkinds.h"
#include "model/dimensions/ndimlinear.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

using namespace dimgeom;

namespace {

Pt3D Normal(DimenClass const& d) {
    return Unit(d.dimData.zAxis);
}

// The arc's point count and extension kind, kept in the second auxiliary group.
long ArcCount(DimenClass const& d) {
    // AngularCalcDisplayPts packs both numbers into one point, so it has to run before drawing or
    // exploding can split the display points into arcs.
    return long(d.dimLinePts[0].x);
}
// 0 means no extension, 1 an extension beyond the second line, 2 one that runs backwards from the
// first line.
long ExtensionKind(DimenClass const& d) {
    return long(d.dimLinePts[0].y);
}

bool IsLine(EntData const* e) {
    return e && e->m_flags.type == ENT_LINE && e->m_pts && e->NumDefPts >= 2;
}
bool TwoPointLine(EntData const* e) {
    return IsLine(e) && e->NumDefPts == 2;
}

std::vector<Pt3D> DisplayPoints(DimenClass const& d) {
    std::vector<Pt3D> p;
    for (long i = 0; d.m_dpts && i < d.m_numDPts; ++i)
        p.push_back(Pt3D(d.m_dpts[i]));
    return p;
}

// n points from start turning about the axis through o.
void Arc(Pt3D const& o, Pt3D const& start, Pt3D const& axis, double step, long n,
         std::vector<Pt3D>& out) {
    // The start itself is point 0 and the last point is turned by step * (n - 1), which is why
    // callers divide their angle by n - 1 and not by n.
    const Pt3D v = start - o;
    for (long k = 0; k < n; ++k)
        out.push_back(o + Turn(v, axis, step * double(k)));
}

} // namespace

AngularDimen::AngularDimen() {
    m_flags.SetSubType(kDimSubAngular);
}

AngularDimen::AngularDimen(DimenStruct const* data) : DimenClass(data) {
    m_flags.SetSubType(kDimSubAngular);
    SetScaleWithText((dimData.dimFlags & kDimFlagScaleWithText) ? 1 : 0);
}

AngularDimen::~AngularDimen() = default;

// The reversed bit is recorded by DIMANGLE_ProcessAngularLines. About the normal returned here the
// sweep from the first ray to the second is counter-clockwise, whichever line was reversed.
Pt3D AngularDimen::GetNormalForAngle(DimenClass const& d) {
    const Pt3D n = Normal(d);
    return (d.dimData.dimFlags & kDimAngReversedNormal) ? Mul(n, -1) : n;
}

bool DIMANGLE_Vertex(Pt3D const* p, Pt3D* o) {
    return LineLine(p[0], p[1] - p[0], p[2], p[3] - p[2], o);
}

short DIMANGLE_ProcessAngularLines(DimenClass& d, EntData* lines[2], Pt3D const& quadrant,
                                   Pt3D* pts, short record) {
    if (!lines || !lines[0] || !lines[1] || !pts) return 0;
    Pt3D p[4];
    bool have = false;
    if (IsLine(lines[0]) && IsLine(lines[1])) {
        p[0] = lines[0]->m_pts[0], p[1] = lines[0]->m_pts[1];
        p[2] = lines[1]->m_pts[0], p[3] = lines[1]->m_pts[1];
        have = true;
    }
    // For a linked dimension the parents' edges replace the points just read, and a missing parent
    // or an edge that is not a two-point line is a failure, not a reason to fall back on the lines
    // passed in.
    if (d.m_links) {
        EntData *first = nullptr, *second = nullptr;
        d.GetDimParents(&first, &second);
        if (!first || !second) return 0;
        // A solid parent is measured along its referenced edge.
        CurveClass *c1 = nullptr, *c2 = nullptr;
        DIM_GetDimPoint(&d, first, 1, &c1, nullptr);
        DIM_GetDimPoint(&d, second, 0, &c2, nullptr);
        if (!TwoPointLine(c1) || !TwoPointLine(c2)) return 0;
        p[0] = c1->m_pts[0], p[1] = c1->m_pts[1];
        p[2] = c2->m_pts[0], p[3] = c2->m_pts[1];
        have = true;
    }
    if (!have) return 0;
    const Pt3D n = Normal(d);
    // The vertex is found in the plane through the first point, so lines at different heights are
    // flattened into it before they are intersected.
    for (int i = 1; i < 4; ++i)
        p[i] = OntoPlane(p[i], p[0], n);
    Pt3D o;
    if (!DIMANGLE_Vertex(p, &o)) return 0;
    uint16_t flags = d.dimData.dimFlags;
    // The mask clears the four orientation bits (0x0800 to 0x4000), so that recording again does
    // not pile new bits onto old ones. Without record the changes to flags are simply dropped.
    if (record) flags &= 0x87ff;
    Pt3D a = Unit(p[1] - p[0]), b = Unit(p[3] - p[2]);
    // The lines are put in order so that the second lies counter-clockwise from the first about n.
    // The side tests below depend on this.
    if (Dot(Unit(Cross(a, b)), n) < 0) {
        std::swap(p[0], p[2]);
        std::swap(p[1], p[3]);
        flags |= kDimAngExchanged;
    }
    // The signs tell on which side of each line the quadrant point lies, positive being left as
    // seen along n. Take lines along +x and +y with n = +z: (1,1) gives s1 = 1, s2 = -1 and needs
    // no change; (-1,1) gives 1, 1 and reverses the first line; (-1,-1) gives -1, 1 and reverses
    // both; (1,-1) gives -1, -1 and reverses the second.
    const double s1 = Dot(quadrant - p[0], Unit(Cross(n, p[1] - p[0])));
    const double s2 = Dot(quadrant - p[2], Unit(Cross(n, p[3] - p[2])));
    if (s1 > 0 && s2 > 0) {
        std::swap(p[0], p[1]);
        flags |= kDimAngFirstReversed;
    } else if (s1 < 0 && s2 > 0) {
        std::swap(p[0], p[1]);
        std::swap(p[2], p[3]);
        flags |= kDimAngFirstReversed | kDimAngSecondReversed;
    } else if (s1 < 0 && s2 < 0) {
        std::swap(p[2], p[3]);
        flags |= kDimAngSecondReversed;
    }
    if (record) {
        a = Unit(p[1] - p[0]), b = Unit(p[3] - p[2]);
        // Reversing just one line turns the sweep round: rays along -x and +y have their cross
        // product along -z. Reversing both leaves it as it was.
        if (Dot(Unit(Cross(a, b)), n) < 0) flags |= kDimAngReversedNormal;
        d.dimData.dimFlags = flags;
    }
    std::copy(p, p + 4, pts);
    return 1;
}

double AngularDimen::GetAngularValue(DimenClass const& d, Pt3D* pts) {
    if (!d.m_pts || d.NumDefPts <= 3) return 0.0;
    std::vector<Pt3D> p(d.m_pts, d.m_pts + d.NumDefPts);
    if (pts) std::copy(p.begin(), p.end(), pts);
    Pt3D o;
    if (!DIMANGLE_Vertex(p.data(), &o)) return 0.0;
    // A ray that ends on the vertex has no direction from there, so it is carried on past it: a
    // line from (10,0,0) to a vertex at the origin gives a = (-10,0,0). The caller gets these
    // replaced points through pts.
    const Pt3D a = Len(p[1] - o) < kDimZeroExtLen ? o + (p[1] - p[0]) : p[1];
    const Pt3D b = Len(p[3] - o) < kDimZeroExtLen ? o + (p[3] - p[2]) : p[3];
    double theta = AngleAbout(a, o, b, GetNormalForAngle(d));
    // The angle about the axis can come out above 180; 270 is reported as 90.
    if (theta > 180) theta = 360 - theta;
    if (pts) pts[1] = a, pts[3] = b;
    return theta;
}

void AngularDimen::AngularCalcDisplayPts(DimenClass& d) {
    if (!d.m_pts || d.NumDefPts < 5) return;
    std::vector<Pt3D> p(size_t(d.NumDefPts));
    const double theta = GetAngularValue(d, p.data());
    Pt3D o;
    if (!DIMANGLE_Vertex(p.data(), &o)) return;
    const Pt3D a = p[1], b = p[3], loc = p[4];
    const Pt3D np = GetNormalForAngle(d);
    // Both arcs use the same n, so the display points hold either n or 2 * n entries and the
    // second arc starts at index n.
    const long n = theta <= 90 ? 30 : 60;
    const double r = Len(loc - o);
    const Pt3D s = o + Mul(Unit(a - p[0]), r);
    std::vector<Pt3D> out;
    // The last point falls on the second ray: 58 degrees with 30 points is turned in steps of 58 /
    // 29 = 2.
    Arc(o, s, np, theta / double(n - 1), n, out);
    long kind = 0;
    // The arc location may lie outside the measured sector, and the arc is then continued to it
    // from the nearer side. With theta = 60, a location at 100 degrees adds 40 degrees beyond the
    // second ray; one at 300 adds 60 degrees backwards from the first, about the opposite axis.
    const double t = AngleAbout(a, o, loc, np);
    if (theta < t && t < 180) {
        kind = 1;
        Arc(o, o + Mul(Unit(b - p[2]), r), np, AngleAbout(b, o, loc, np) / double(n - 1), n, out);
    } else if (theta < t && t > 180) {
        kind = 2;
        Arc(o, s, Mul(np, -1), AngleAbout(loc, o, a, np) / double(n - 1), n, out);
    }
    d.AssignDPts(out.data(), 1, long(out.size()));
    d.dimLinePts[0] = Pt3D(double(n), double(kind), 0);
    const double g = d.dimData.witnessGap, v = d.dimData.witnessOver;
    const Pt3D ua = Unit(a - o), ub = Unit(b - o);
    // An extension line starts a gap beyond the line's end and passes the arc by witnessOver. With
    // a at 10 from the vertex, gap 1, radius 20 and over 2 it runs from 11 to 22.
    d.witnessPts[0] = a + Mul(ua, g);
    d.witnessPts[1] = o + Mul(ua, r + v);
    d.witnessPts[2] = b + Mul(ub, g);
    d.witnessPts[3] = o + Mul(ub, r + v);
}

void AngularDimen::DrawAngular(DimenClass& d, short mode) {
    DimenKindDrawHooks const& h = DIMEN_KindDrawHooks();
    const std::vector<Pt3D> p = DisplayPoints(d);
    // The stored count is capped by the points that really exist, so a stale count cannot index
    // past them.
    const long n = std::min<long>(ArcCount(d), long(p.size()));
    const long kind = ExtensionKind(d);
    if (n >= 2) {
        if (h.arrow) {
            const short m = static_cast<short>(std::abs(mode));
            // Each arrow is aimed along the first or last chord of the arc, so the heads follow
            // the curve and do not point at each other.
            h.arrow(p[0], p[1], d.dimData.zAxis, d.dimData.arrowWidth, d.dimData.arrowHeight,
                    d.ArrowType(), m);
            h.arrow(p[size_t(n - 1)], p[size_t(n - 2)], d.dimData.zAxis, d.dimData.arrowWidth,
                    d.dimData.arrowHeight, d.ArrowType(), m);
        }
        const long last = kind && long(p.size()) >= 2 * n ? 2 * n : n;
        if (TextClass* t = d.GetTextPtr(kDimTextValue); t && t->m_pts && t->NumDefPts > 0) {
            Pt3D c[5];
            t->GetCornerPoints(0, t->m_pts[0], c);
            const float x0 = float(c[0].x), y0 = float(c[0].y);
            const float x2 = float(c[2].x), y2 = float(c[2].y);
            auto outside = [&](Pt3D const& q) {
                return float(q.x) < x0 || float(q.x) > x2 || float(q.y) < y0 || float(q.y) > y2;
            };
            // The arc is broken under the value by leaving out each chord that has an end inside
            // the text's box, so the gap can be up to a chord wider than the box on either side.
            for (long j = 0; j + 1 < last; ++j) {
                if (j == n - 1) continue; // the two arcs are not joined
                if (outside(p[size_t(j)]) && outside(p[size_t(j + 1)]) && h.polyline)
                    h.polyline(&p[size_t(j)], 2, mode);
            }
        } else if (h.polyline) {
            h.polyline(p.data(), n, mode);
            if (last > n) h.polyline(&p[size_t(n)], n, mode);
        }
    }
    if (h.polyline && d.WitnessStart()) h.polyline(&d.witnessPts[0], 2, mode);
    if (h.polyline && d.WitnessEnd()) h.polyline(&d.witnessPts[2], 2, mode);
}

void AngularDimen::PositionText(DimenClass& d) {
    if (!d.m_pts || d.NumDefPts < 5) return;
    // The first point stands in for the vertex when the lines are parallel and DIMANGLE_Vertex
    // finds none.
    Pt3D o = d.m_pts[0];
    DIMANGLE_Vertex(d.m_pts, &o);
    const Pt3D loc = d.m_pts[4];
    const unsigned char placement = d.TextPlacement();
    double angle = 0;
    // Placements 3 and 4 turn the text along the arc's tangent at the location, square to the
    // radius; the others keep angle 0. The angle has to be set before the corners are measured.
    if (placement == 3 || placement == 4) angle = V3VecAngle(Unit(Cross(Normal(d), Unit(loc - o))));
    d.SetTextAngle(angle);
    d.TranslateTextPtr(-1, Pt3D(0, 0, 0));
    Pt3D c[5];
    if (!d.GetCornerPoints(1, c)) return;
    const double w = Len(c[3] - c[0]);
    const Pt3D along = Unit(c[3] - c[0]);
    // The middle of the block's left edge is brought to half a width before the location, which
    // centres the block on it.
    Pt3D move = (loc - Mul(along, w / 2)) - Mid(c[0], c[1]);
    // Under the arc: the block goes towards the vertex by its own height.
    if (placement == 4) move = move + Mul(Unit(o - loc), Len(c[1] - c[0]));
    d.TranslateTextPtr(-1, move);
    TextClass* value = d.GetTextPtr(kDimTextValue);
    if (!value || !value->m_pts) return;
    auto box = [](TextClass* t, Pt3D out[5]) { t->GetCornerPoints(0, t->m_pts[0], out); };
    auto width = [&](TextClass* t) {
        Pt3D b[5];
        box(t, b);
        return Len(b[3] - b[0]);
    };
    if (TextClass* suffix = d.GetTextPtr(kDimTextSuffix); suffix && suffix->m_pts) {
        Pt3D v[5];
        box(value, v);
        // The suffix starts at the value's corner 3, and everything then moves back by half the
        // suffix's width to stay centred: a suffix 6 wide shifts the block by 3. If its text holds
        // \P, it is moved back by the value's width to start at the value's corner 0.
        suffix->m_pts[0] = v[3];
        suffix->SetAngle(value->GetAngle(nullptr));
        suffix->Regen();
        d.TranslateTextPtr(-1, Mul(Unit(v[0] - v[3]), width(suffix) / 2));
        if (std::strstr(suffix->m_text, "\\P")) {
            box(value, v);
            d.TranslateTextPtr(kDimTextSuffix, v[0] - v[3]);
        }
    }
    if (TextClass* prefix = d.GetTextPtr(kDimTextPrefix); prefix && prefix->m_pts) {
        Pt3D v[5];
        box(value, v);
        prefix->SetAngle(value->GetAngle(nullptr));
        // The prefix is regenerated at its new angle before it is measured, since its width
        // decides where it starts. The value's box is read again because the suffix may have moved
        // it.
        prefix->Regen();
        const double w6 = width(prefix);
        prefix->m_pts[0] = v[0] - Mul(Unit(v[3] - v[0]), w6);
        prefix->Regen();
        d.TranslateTextPtr(-1, Mul(Unit(v[3] - v[0]), w6 / 2));
        if (std::strstr(prefix->m_text, "\\P")) {
            box(value, v);
            d.TranslateTextPtr(kDimTextPrefix, v[0] - v[3]);
        }
    }
}

short AngularDimen::RegenAngularDimen(DimenClass& d, short fromParents) {
    if (fromParents && d.m_pts) {
        EntData* lines[2] = {nullptr, nullptr};
        d.GetDimParents(&lines[0], &lines[1]);
        if (lines[0] && lines[1] && d.NumDefPts > 4) {
            Pt3D p[4];
            // The sector is chosen by the quadrant point, or by the arc location where there is no
            // point 5. On failure the old line points stay.
            if (DIMANGLE_ProcessAngularLines(d, lines, d.m_pts[5 < d.NumDefPts ? 5 : 4], p, 1))
                std::copy(p, p + 4, d.m_pts);
        }
        for (long i = 1; i < d.NumDefPts; ++i)
            d.m_pts[i] = OntoPlane(d.m_pts[i], d.m_pts[0], Normal(d));
        const uint16_t standard = d.dimData.GetDimStandard();
        if (standard == 6 || standard == 7 || standard == 8) d.dimData.SetDimStandard(1);
        Pt3D o;
        // A dimension with only its four line points gets an arc location here, at half the angle
        // and beyond the farther line end: ends at 10 and 15 from the vertex, gap 1 and offset 5
        // give a radius of 21. The same point also becomes the quadrant point.
        if (d.NumDefPts == 4 && DIMANGLE_Vertex(d.m_pts, &o)) {
            const double theta = GetAngularValue(d, nullptr);
            const Pt3D f = Unit(d.m_pts[1] - o);
            const double rho = std::max(Len(d.m_pts[1] - o), Len(d.m_pts[3] - o));
            const Pt3D at = o + Turn(Mul(f, rho + d.dimData.witnessGap + d.dimData.firstOffset),
                                     Normal(d), theta / 2);
            const Pt3D pts[6] = {d.m_pts[0], d.m_pts[1], d.m_pts[2], d.m_pts[3], at, at};
            d.AssignPts(pts, 6);
        }
    }
    // The texts must be final before they are placed, because PositionText works from their
    // measured sizes.
    d.CalcText();
    PositionText(d);
    return 1;
}

void AngularDimen::AngularExplode(DimenClass& d, kvoList& out) {
    auto add = [&](Pt3D const* pts, long n, bool arrow) {
        auto* l = new (std::nothrow) LineClass(pts, n);
        if (!l) return;
        ENTU_CopyLayerFonts(&d, l);
        l->m_flags.pen.ShowArrowStart(arrow ? 1 : 0);
        l->m_flags.pen.ShowArrowEnd(0);
        if (arrow) {
            l->m_flags.pen.SetArrowStart(d.ArrowType());
            l->m_flags.pen.SetArrowLength(float(d.dimData.arrowWidth));
            l->m_flags.pen.SetArrowWidth(float(d.dimData.arrowHeight));
        }
        l->Regen();
        out.Add(l);
    };
    const std::vector<Pt3D> p = DisplayPoints(d);
    const long n = std::min<long>(ArcCount(d), long(p.size()));
    if (n >= 2) {
        add(p.data(), n, false);
        if (ExtensionKind(d) && long(p.size()) >= 2 * n) add(&p[size_t(n)], n, false);
        // The heads are carried by separate two-point lines over the first and last chord,
        // starting at the arc's ends. The arc itself stays whole and is not broken under the value
        // as it is in drawing.
        const Pt3D first[2] = {p[0], p[1]};
        const Pt3D last[2] = {p[size_t(n - 1)], p[size_t(n - 2)]};
        add(first, 2, true);
        add(last, 2, true);
    }
    if (d.WitnessStart()) add(&d.witnessPts[0], 2, false);
    if (d.WitnessEnd()) add(&d.witnessPts[2], 2, false);
}

short AngularDimen::AngularModify(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick) {
    const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
    bool all = d.m_flags.ChkBitFlag(0x40000000u, 1);
    const bool picks = d.SelectPIds() && d.m_numSelectPIds > 0;
    if (!all && picks && d.NumDefPts > 0) {
        // Each definition point counts once however often it is picked. When all are picked, the
        // drag becomes a transform of the whole dimension.
        long picked = 0;
        for (long k = 0; k < d.NumDefPts; ++k)
            for (int32_t i = 0; i < d.m_numSelectPIds; ++i)
                if (d.SelectPIds()[i].kind == 1 && d.SelectPIds()[i].id == k) {
                    ++picked;
                    break;
                }
        all = picked == d.NumDefPts;
    }
    if (all) mode = 2;
    if (mode == 1 && d.m_pts) {
        if (picks) {
            for (int32_t i = 0; i < d.m_numSelectPIds; ++i) {
                const long k = d.SelectPIds()[i].id;
                if (d.SelectPIds()[i].kind == 1 && k >= 0 && k < d.NumDefPts)
                    d.m_pts[k] = d.m_pts[k] + t;
            }
        } else if (d.NumDefPts > 4) {
            // With nothing picked, a drag moves the arc location, which changes the radius and
            // leaves the measured lines alone.
            d.m_pts[4] = d.m_pts[4] + t;
        }
    } else if (mode == 2 || mode == 3) {
        DIMEN_TransformWhole(d, mode, m, pick);
    }
    d.Regen();
    if (mode != 3) LINK_SetRegenDue(0, &d);
    return 1;
}

void AngularDimen::ResetQuadLocation(DimenClass& d) {
    // Display point 6 lies inside the sector, a few steps from the first ray: with 58 degrees and
    // 30 points it is at 12 degrees. A quadrant point there selects the same sector when the lines
    // are oriented again.
    if (d.m_dpts && d.m_numDPts > 6 && d.m_pts && d.NumDefPts > 5) d.m_pts[5] = Pt3D(d.m_dpts[6]);
}

DimenKindOps const AngularDimen::kOps = {
    AngularDimen::RegenAngularDimen,
    [](DimenClass& d, bool fromRegen) {
        // When the call comes from a regeneration, the texts and points are already done and only
        // the display points are left to calculate. The 0 keeps the parents from being read again.
        if (!fromRegen) RegenAngularDimen(d, 0);
        AngularCalcDisplayPts(d);
    },
    AngularDimen::DrawAngular,
    AngularDimen::AngularModify,
    AngularDimen::AngularExplode,
    [](DimenClass& d) { return AngularDimen::GetAngularValue(d, nullptr); },
};
