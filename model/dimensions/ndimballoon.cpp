// Balloons: the box beside the leader's end by its direction and landing, the nine frames drawn
// and exploded alike, the texts in or beside the frame, the arrow tip kept on its curve.
#include "model/dimensions/ndimballoon.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/mathu.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/line.h"
#include "model/dimensions/ndimgeom.h"
#include "model/dimensions/ndimkinds.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"

#include <cmath>
#include <new>
#include <vector>

using namespace dimgeom;

namespace {

constexpr double kZeroExtLen = 0.001;

// The subtype alone selects the frame's shape, the place of its box and the text layout. kNoFrame
// has no case in FrameOf, so it yields no strokes.
enum : unsigned char {
    kCircle = 84,
    kBox = 85,
    kTriangleUp = 86,
    kTriangleDown = 87,
    kOctagon = 88,
    kSlot = 89,
    kSplitCircle = 90,
    kSplitBox = 91,
    kNoFrame = 103,
};

Pt3D X(DimenClass const& d) {
    return Unit(d.dimData.xAxis);
}
Pt3D Y(DimenClass const& d) {
    return Unit(d.dimData.yAxis);
}

// The frame's strokes: polylines in the balloon's plane, the same for drawing and explosion.
struct Frame {
    std::vector<std::vector<Pt3D>> lines;
    bool circle = false; // lines[0] is the circle of centre and radius below
    Pt3D centre;
    double radius = 0;
};

// The strokes are built from the stored display points, so BallCalcDisplayPts must have run; with
// fewer than five the frame is empty.
Frame FrameOf(DimenClass const& d) {
    Frame f;
    if (!d.m_dpts || d.m_numDPts < 5) return f;
    const Pt3D r(d.m_dpts[2]), ul(d.m_dpts[3]), lr(d.m_dpts[4]);
    const Pt3D x = X(d), n = d.dimData.zAxis;
    // Only two opposite corners are stored; the other two come from projecting each onto the line
    // along x through the other.
    const Pt3D ur = OntoLine(lr, ul, x), ll = OntoLine(ul, lr, x);
    const Pt3D q = Mid(ul, lr);
    const double w = d.dimData.firstOffset, h = w / 2, l = d.dimData.arrowLeader;
    double dot = 0;
    if (d.m_pts && d.NumDefPts >= 2) dot = Dot(Unit(d.m_pts[1] - d.m_pts[0]), x);
    const unsigned char sub = d.m_flags.IsSubType(255);
    auto divider = [&] {
        // The divider is drawn here only when there is no landing. With one, BallCalcDisplayPts
        // runs the landing line on across the frame, and that line divides it.
        if (l < 0.0001) f.lines.push_back({q - Mul(x, h), q + Mul(x, h)});
    };
    switch (sub) {
    case kCircle:
    case kSplitCircle: {
        f.circle = true;
        f.centre = q;
        // The distance from centre to corner is the half side times the square root of 2, so the
        // division gives the half side back: a box 10 wide has a corner at 7.071 and a radius of
        // 5.
        f.radius = Len(ul - q) / 1.4142135;
        const Pt3D start = Mul(x, f.radius);
        std::vector<Pt3D> c;
        // There are 31 points spaced by 360 / 31 degrees, and the first is repeated to close the
        // outline.
        for (int k = 0; k < 31; ++k)
            c.push_back(q + Turn(start, n, 360.0 * k / 31));
        c.push_back(c.front());
        f.lines.push_back(c);
        if (sub == kSplitCircle) divider();
        break;
    }
    case kBox:
    case kSplitBox:
        f.lines.push_back({ul, ur});
        f.lines.push_back({ur, lr});
        f.lines.push_back({lr, ll});
        f.lines.push_back({ll, ul});
        if (sub == kSplitBox) divider();
        break;
    case kTriangleUp: {
        const Pt3D t = Mid(ul, ur);
        // The landing ends at the box's edge, while the triangle's side slopes away from it. This
        // stroke bridges the space to the middle of the side that faces the leader, the left one
        // when dot is not negative.
        if (l > 0) f.lines.push_back({r, Mid(t, dot >= 0 ? ll : lr)});
        f.lines.push_back({t, lr, ll, t});
        break;
    }
    case kTriangleDown: {
        const Pt3D b = Mid(lr, ll);
        f.lines.push_back({r, Mid(b, dot >= 0 ? ul : ur)});
        f.lines.push_back({ul, ur, b, ul});
        break;
    }
    case kOctagon: {
        auto at = [](Pt3D const& a, Pt3D const& b, double t) { return a + Mul(b - a, t); };
        std::vector<Pt3D> o;
        for (auto const& e :
             {std::pair{ul, ur}, std::pair{ur, lr}, std::pair{lr, ll}, std::pair{ll, ul}}) {
            // Each side keeps its middle third, so a side of 9 is cut at 3 and 6 and the four
            // sides together give the eight corners.
            o.push_back(at(e.first, e.second, 1.0 / 3));
            o.push_back(at(e.first, e.second, 2.0 / 3));
        }
        o.push_back(o.front());
        f.lines.push_back(o);
        break;
    }
    case kSlot: {
        // The slot fills the box in width and takes 60 percent of its height. In a box of 10 the
        // straight edges run from 3 to 7 at depths 2 and 8, and half circles of radius 3 reach out
        // to 0 and 10.
        const Pt3D a = ul + Mul(ll - ul, 0.2), b = ur + Mul(lr - ur, 0.2);
        const Pt3D c = ul + Mul(ll - ul, 0.8), e = ur + Mul(lr - ur, 0.8);
        const Pt3D pa = a + Mul(b - a, 0.3), pb = a + Mul(b - a, 0.7);
        const Pt3D pc = c + Mul(e - c, 0.3), pd = c + Mul(e - c, 0.7);
        f.lines.push_back({pa, pb});
        f.lines.push_back({pc, pd});
        auto half = [&](Pt3D const& from, Pt3D const& centre) {
            std::vector<Pt3D> arc;
            for (int k = 0; k < 20; ++k)
                arc.push_back(centre + Turn(from - centre, n, -180.0 * k / 19));
            f.lines.push_back(arc);
        };
        half(pc, Mid(pa, pc));
        half(pb, Mid(pb, pd));
        break;
    }
    default:
        break;
    }
    return f;
}

// A head goes on the first point, so the caller passes the arrow's tip first. The result is null
// when memory runs out, and callers then leave that line out.
LineClass* NewLine(DimenClass const& d, std::vector<Pt3D> const& pts, bool arrow) {
    auto* l = new (std::nothrow) LineClass(pts.data(), long(pts.size()));
    if (!l) return nullptr;
    ENTU_CopyLayerFonts(&d, l);
    l->m_flags.pen.ShowArrowStart(arrow ? 1 : 0);
    l->m_flags.pen.ShowArrowEnd(0);
    if (arrow) {
        l->m_flags.pen.SetArrowStart(d.ArrowType());
        l->m_flags.pen.SetArrowLength(float(d.dimData.arrowWidth));
        l->m_flags.pen.SetArrowWidth(float(d.dimData.arrowHeight));
    }
    l->Regen();
    return l;
}

} // namespace

BalloonDim::BalloonDim() {
    m_flags.SetSubType(kCircle);
}

BalloonDim::BalloonDim(DimenStruct const* data) : DimenClass(data) {
    m_flags.SetSubType(kCircle);
    SetScaleWithText((dimData.dimFlags & kDimFlagScaleWithText) ? 1 : 0);
}

BalloonDim::~BalloonDim() = default;

Pt3D GetLeaderStartPt(DimenClass const& d, double* dotOut, Pt3D* ulOut, Pt3D* lrOut) {
    Pt3D ul, lr, r;
    // With fewer than two points the output arguments are not written, so callers must set them
    // beforehand.
    if (!d.m_pts || d.NumDefPts < 2) return r;
    const Pt3D p0 = d.m_pts[0], p1 = d.m_pts[1];
    const Pt3D x = X(d), y = Y(d);
    const Pt3D dir = Unit(p1 - p0);
    const double dot = Dot(dir, x), dy = Dot(dir, y);
    if (dotOut) *dotOut = dot;
    const double w = d.dimData.firstOffset, h = w / 2, l = d.dimData.arrowLeader;
    const bool landing = std::fabs(l) >= kZeroExtLen;
    const unsigned char sub = d.m_flags.IsSubType(255);
    auto around = [&](Pt3D const& m) {
        ul = m - Mul(x, h) + Mul(y, h);
        lr = m + Mul(x, h) - Mul(y, h);
    };
    if (!landing && (sub == kCircle || sub == kSplitCircle)) {
        // The centre lies half a width beyond the leader's end in the leader's own direction, so
        // the circle touches that end at any slope. A leader from (0,0,0) to (10,0,0) with w = 6
        // gives the centre (13,0,0) and the corners (10,3,0) and (16,-3,0).
        around(p1 + Mul(dir, h));
        r = p1;
    } else if (!landing && sub == kSlot) {
        // The slot's half height is 0.3 * w and its half width 0.5 * w. An upright leader
        // therefore needs only the first step to touch it, and a level one gets the missing 0.2 *
        // w from the second.
        Pt3D m = p1 + Mul(dir, 0.3 * w);
        if (!MATHU_ValIsZero(dot)) m = m + Mul(x, dot > 0 ? 0.2 * w : -0.2 * w);
        around(m);
        r = p1;
    } else {
        r = dot >= 0 ? p1 + Mul(x, l) : p1 - Mul(x, l);
        // The box goes to the right of r for a landing on that side or a leader exactly along x,
        // and to the left for any leader leaning left. What remains is a leader leaning right or
        // upright without a landing: its box sits above or below r, centred on it.
        if ((dot == 1 && dy == 0) || (dot >= 0 && landing)) {
            ul = r + Mul(y, h);
            lr = r + Mul(x, w) - Mul(y, h);
        } else if (dot < 0) {
            ul = r - Mul(x, w) + Mul(y, h);
            lr = r - Mul(y, h);
        } else if (dy >= 0) {
            ul = r - Mul(x, h) + Mul(y, w);
            lr = r + Mul(x, h);
        } else {
            ul = r - Mul(x, h);
            lr = r + Mul(x, h) - Mul(y, w);
        }
    }
    if (ulOut) *ulOut = ul;
    if (lrOut) *lrOut = lr;
    return r;
}

void BalloonDim::BallCalcDisplayPts(DimenClass& d) {
    if (!d.m_pts || d.NumDefPts < 2) return;
    double dot = 0;
    Pt3D ul, lr;
    Pt3D r = GetLeaderStartPt(d, &dot, &ul, &lr);
    const unsigned char sub = d.m_flags.IsSubType(255);
    if (DIMEN_IsTwoTextBalloon(sub)) {
        const double w = d.dimData.firstOffset;
        // For the two-text kinds the landing is carried on by the frame's full width, so that it
        // also separates the upper text from the lower one.
        if (d.dimData.arrowLeader > 0)
            r = dot >= 0 ? r + Mul(X(d), w) : r - Mul(X(d), w);
        else
            r = d.m_pts[1];
    }
    // FrameOf reads the last three by index: where the landing meets the frame, the upper left
    // corner and the lower right corner.
    const Pt3D pts[5] = {d.m_pts[0], d.m_pts[1], r, ul, lr};
    d.AssignDPts(pts, 1, 5);
}

void BalloonDim::DrawBalloon(DimenClass& d, short mode) {
    if (!d.m_dpts || d.m_numDPts < 5) BallCalcDisplayPts(d);
    // The second test is needed because the calculation leaves the display points as they are when
    // there are fewer than two definition points.
    if (!d.m_dpts || d.m_numDPts < 5) return;
    DimenKindDrawHooks const& h = DIMEN_KindDrawHooks();
    const Pt3D p0(d.m_dpts[0]), p1(d.m_dpts[1]), r(d.m_dpts[2]);
    const Pt3D leader[2] = {p1, p0}, landing[2] = {p1, r};
    if (h.polyline) h.polyline(leader, 2, mode);
    if (h.arrow)
        h.arrow(p0, p1, d.dimData.zAxis, d.dimData.arrowWidth, d.dimData.arrowHeight, d.ArrowType(),
                static_cast<short>(std::abs(mode)));
    if (h.polyline) h.polyline(landing, 2, mode);
    const Frame f = FrameOf(d);
    for (auto const& line : f.lines)
        if (h.polyline) h.polyline(line.data(), long(line.size()), mode);
}

void BalloonDim::PositionText(DimenClass& d) {
    TextClass* t0 = d.GetTextPtr(kDimTextValue);
    if (!t0 || !t0->m_pts || t0->NumDefPts < 1) return;
    const unsigned char sub = d.m_flags.IsSubType(255);
    TextClass* t1 = d.GetTextPtr(1);
    // The split frames below use t1 without a further test and depend on this return.
    if (DIMEN_IsTwoTextBalloon(sub) && (!t1 || !t1->m_pts || t1->NumDefPts < 1)) return;
    double dot = 0;
    Pt3D ul, lr;
    const Pt3D r = GetLeaderStartPt(d, &dot, &ul, &lr);
    const Pt3D q = Mid(ul, lr), x = X(d), y = Y(d);
    t0->Regen();
    const double tw = t0->GetTextWidth();
    float ascent = 0, descent = 0;
    const double hgt = t0->GetHeight(nullptr, 1);
    t0->GetHtInfo(&ascent, &descent, 1);
    // Without the descent, the box and the slot centre the part of the letters above the baseline,
    // not the full text height.
    const double a = hgt - std::fabs(double(descent));
    const double w = d.dimData.firstOffset;
    Pt3D at;
    switch (sub) {
    case kBox:
    case kSlot:
        at = q - Mul(x, tw / 2) - Mul(y, a / 2);
        break;
    case kSplitCircle:
    case kSplitBox: {
        // The two texts stand on either side of the divider: the first starts a tenth of its
        // height above the middle, the second nine tenths of its own height below it.
        at = q - Mul(x, tw / 2) + Mul(y, 0.1 * hgt);
        t1->Regen();
        t1->m_pts[0] = q - Mul(x, t1->GetTextWidth() / 2) - Mul(y, 0.9 * t1->GetHeight(nullptr, 1));
        break;
    }
    case kNoFrame:
        // The text keeps 5 percent of its width clear of the landing. When it lies to the left and
        // is 20 wide, it starts 21 before r and ends 1 short of it.
        at = dot < 0 ? r - Mul(x, 1.05 * tw) - Mul(y, 0.46 * hgt)
                     : r + Mul(x, 0.05 * tw) - Mul(y, 0.46 * hgt);
        break;
    case kOctagon:
        at = (dot < 0 ? r - Mul(x, w / 2) : r + Mul(x, w / 2)) - Mul(x, tw / 2) - Mul(y, hgt / 2);
        break;
    default:
        at = q - Mul(x, tw / 2) - Mul(y, hgt / 2);
        break;
    }
    t0->m_pts[0] = at;
    t0->Regen();
    if (t1) t1->Regen();
}

short BalloonDim::RegenBalloon(DimenClass& d) {
    EntData* parent = nullptr;
    LINK_GetPLink(d.m_links, kDimLinkRadial, 1, &parent);
    if (parent && !parent->m_flags.deleted && parent->ClassType() == 1 && d.m_pts &&
        d.NumDefPts >= 2) {
        // The tip goes to its foot on the parent curve and the leader's end follows by the same
        // amount, so length and direction are kept. A tip at (5,1,0) with its foot at (5,0,0)
        // takes an end at (8,4,0) to (8,3,0).
        const Pt3D offset = d.m_pts[1] - d.m_pts[0];
        Pt3D foot = d.m_pts[0];
        double t = 0;
        static_cast<CurveClass*>(parent)->ProjectPoint(0, d.m_pts[0], &foot, nullptr, &t);
        d.m_pts[0] = foot;
        d.m_pts[1] = foot + offset;
    }
    PositionText(d);
    return 1;
}

void BalloonDim::BalloonExplode(DimenClass& d, kvoList& out) {
    if (!d.m_dpts || d.m_numDPts < 5) BallCalcDisplayPts(d);
    if (!d.m_dpts || d.m_numDPts < 5) return;
    const Pt3D p0(d.m_dpts[0]), p1(d.m_dpts[1]), r(d.m_dpts[2]);
    if (LineClass* l = NewLine(d, {p0, p1}, true)) out.Add(l);
    if (LineClass* l = NewLine(d, {p1, r}, false)) out.Add(l);
    const Frame f = FrameOf(d);
    for (size_t i = 0; i < f.lines.size(); ++i) {
        // The first stroke of a circular frame is replaced by a true circle; the polygon serves
        // for drawing only. A divider comes after it and is still added as a line.
        if (i == 0 && f.circle) {
            auto* c = new (std::nothrow) CircleClass(f.centre, f.radius, Unit(d.dimData.zAxis));
            if (!c) continue;
            ENTU_CopyLayerFonts(&d, c);
            c->Regen();
            out.Add(c);
            continue;
        }
        if (LineClass* l = NewLine(d, f.lines[i], false)) out.Add(l);
    }
}

short BalloonDim::BalloonModify(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick) {
    const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
    long picked = 0;
    for (int32_t i = 0; d.SelectPIds() && i < d.m_numSelectPIds; ++i)
        picked += d.SelectPIds()[i].kind == 1;
    // Picking all points, like the flag, turns a drag into a transform of the whole balloon.
    if ((picked > 0 && picked == d.NumDefPts) || d.m_flags.ChkBitFlag(0x40000000u, 1)) mode = 2;
    if (mode == 1 && d.m_pts) {
        if (d.SelectPIds() && d.m_numSelectPIds > 0) {
            for (int32_t i = 0; i < d.m_numSelectPIds; ++i) {
                const long k = d.SelectPIds()[i].id;
                if (d.SelectPIds()[i].kind == 1 && k >= 0 && k < d.NumDefPts)
                    d.m_pts[k] = d.m_pts[k] + t;
            }
        } else if (d.NumDefPts > 1) {
            // With nothing picked, a drag moves the leader's end and the frame with it, while the
            // tip stays on its place.
            d.m_pts[1] = d.m_pts[1] + t;
        }
    } else if (mode == 2 || mode == 3) {
        DIMEN_TransformWhole(d, mode, m, pick);
    }
    d.Regen();
    if (mode != 3) LINK_SetRegenDue(0, &d);
    return 1;
}

DimenKindOps const BalloonDim::kOps = {
    [](DimenClass& d, short) { return RegenBalloon(d); },
    [](DimenClass& d, bool) {
        // Regeneration comes first because it can move both points onto the parent curve, and the
        // display points are copied from them.
        RegenBalloon(d);
        BallCalcDisplayPts(d);
    },
    BalloonDim::DrawBalloon,
    BalloonDim::BalloonModify,
    BalloonDim::BalloonExplode,
    nullptr,
};
