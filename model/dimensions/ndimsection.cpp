// Section line labels: legs from the cutting line's ends, the letters placed per subtype and
// arrow style, ends that slide along the line, and the labelled view named after the letter.
#include "model/dimensions/ndimsection.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/mat.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/dimensions/ndimgeom.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"

#include <cmath>
#include <cstring>
#include <new>

using namespace dimgeom;

namespace {

bool HasLine(DimenClass const& d) {
    // Points 0 and 2 are the ends of the cutting line, so three points are needed before either
    // function below may index them.
    return d.m_pts && d.NumDefPts >= 3;
}

Pt3D Axis(Pt3D const& a, Pt3D const& fallback) {
    const Pt3D u = Unit(a);
    // An axis of zero length has no direction, so the fallback is used. Labels without stored axes
    // are then laid out along the model's x and y.
    return Len(u) > 0 ? u : fallback;
}
Pt3D X(DimenClass const& d) {
    return Axis(d.dimData.xAxis, Pt3D(1, 0, 0));
}
Pt3D Y(DimenClass const& d) {
    return Axis(d.dimData.yAxis, Pt3D(0, 1, 0));
}

double S0(DimenClass const& d) {
    // The flip flag as a sign: 1 when flipped, -1 when not. The text placements multiply their
    // offsets by it.
    return d.dimData.toleranceType ? 1.0 : -1.0;
}
double L(DimenClass const& d) {
    // The leg length. The sign of firstOffset is dropped, because the side of the line comes from
    // the flip flag.
    return std::fabs(d.dimData.firstOffset);
}

// n of the two-point label: across the line in the dimension's plane.
Pt3D Across(DimenClass const& d) {
    // For a line running along +x with the default axes this gives (0, -1, 0), so the direction
    // turns round when the two ends are swapped.
    return Unit(Cross(d.m_pts[2] - d.m_pts[0], Cross(X(d), Y(d))));
}

struct Letters {
    TextClass* t[2];
    double W, H; // width and height above the descent of text 0
    Pt3D c0, c1, c3;
};

// Both letters are placed with the size of text 0. A false result means a text or the line is
// absent, and the callers then leave the letters where they are.
bool Measure(DimenClass& d, Letters* out) {
    out->t[0] = d.GetTextPtr(0);
    out->t[1] = d.GetTextPtr(1);
    if (!out->t[0] || !out->t[1] || !HasLine(d)) return false;
    // The angles are reset before the corners are taken, since the box has to be that of unrotated
    // text.
    out->t[0]->SetAngle(0);
    out->t[1]->SetAngle(0);
    // Any origin would do: the placements use differences between corners and the lengths made
    // from them, not the corners' positions.
    const Pt3D origin =
        out->t[0]->m_pts && out->t[0]->NumDefPts > 0 ? out->t[0]->m_pts[0] : Pt3D(0, 0, 0);
    Pt3D c[5];
    out->t[0]->GetCornerPoints(0, origin, c);
    out->c0 = c[0], out->c1 = c[1], out->c3 = c[3];
    out->W = Len(c[3] - c[0]);
    out->H = Len(c[1] - c[0]);
    return true;
}

void Place(TextClass* t, Pt3D const& at) {
    t->AssignPts(&at, 1);
    t->Regen();
}

// The two-point placement of the other arrow style, in model space.
void TwoPointModel(DimenClass& d, Letters const& m) {
    const double s = S0(d);
    const Pt3D n = Across(d);
    const Pt3D u = Unit(m.c3 - m.c0);
    const double o = Dot(u, n);
    for (int i = 0; i < 2; ++i) {
        // Starts at the leg's tip, then goes down half the text height so that the letter is
        // centred on it.
        Pt3D at = d.m_pts[i == 0 ? 0 : 2] - Mul(n, s * L(d)) + Mul(m.c0 - m.c1, 0.5);
        // The letter lies on the side -s * n of the line. If it reads back towards the line, it is
        // moved by its full width, so that it ends at the tip instead of running over the leg.
        if ((o < 0 && s < 0) || (o >= 0 && s > 0)) at = at - Mul(u, m.W);
        Place(m.t[i], at);
    }
}

} // namespace

DimenWindowHooks& DIMEN_WindowHooks() {
    // One shared set for the whole program. Both hooks are null until they are installed, which
    // Position2PtText checks before it calls them.
    static DimenWindowHooks hooks;
    return hooks;
}

SectionDimen::SectionDimen() {
    m_flags.SetSubType(kDimSubSectionLine + 1);
    dimData.toleranceType = 0;
}

SectionDimen::SectionDimen(DimenStruct const* s) : DimenClass(s) {
    m_flags.SetSubType(kDimSubSectionLine + 1);
    // The copied settings may hold a real tolerance type. Here a value other than 0 would mean a
    // flipped label, so it is cleared.
    dimData.toleranceType = 0;
    DIMSetDimensionLayer(this);
}

SectionDimen::~SectionDimen() = default;

short SectionDimen::SetFlipDirection(DimenClass& d, short f) {
    d.dimData.toleranceType = f ? 1 : 0;
    return d.dimData.toleranceType;
}

// Computes six points: 1 and 2 are the line's ends, 0 and 3 the leg tips for style 0, and 4 and 5
// the tips on the opposite side for the other style. A horizontal label from (0,0) to (10,0) with
// offset 2 gets tips at (0,2) and (10,2), and at (0,-2) and (10,-2). Flipping swaps the sides.
void SectionDimen::SectionCalcDisplayPts(DimenClass& d, short) {
    if (!HasLine(d)) return;
    const unsigned char sub = d.m_flags.IsSubType(255);
    const double l = d.dimData.toleranceType ? -L(d) : L(d);
    const Pt3D p0 = d.m_pts[0], p2 = d.m_pts[2];
    Pt3D dp[6];
    if (sub == kDimSubSectionView) {
        const Pt3D n = Across(d);
        // The sign is opposite to the branch below because Across points to -y for a line from
        // left to right. Both kinds then put points 0 and 3 on the same side.
        dp[0] = p0 - Mul(n, l), dp[3] = p2 - Mul(n, l);
        dp[4] = p0 + Mul(n, l), dp[5] = p2 + Mul(n, l);
    } else {
        const Pt3D dir = sub == kDimSubSectionLine ? Y(d) : X(d);
        dp[0] = p0 + Mul(dir, l), dp[3] = p2 + Mul(dir, l);
        dp[4] = p0 - Mul(dir, l), dp[5] = p2 - Mul(dir, l);
    }
    dp[1] = p0, dp[2] = p2;
    d.AssignDPts(dp, 1, 6);
}

void SectionDimen::PositionHorizontalText(DimenClass& d) {
    Letters m;
    if (!Measure(d, &m)) return;
    const bool flag = d.dimData.toleranceType != 0;
    const short style = d.dimData.legacySectionStyle;
    double s = S0(d);
    // The other style draws its legs on the opposite side, to points 4 and 5, so the letters
    // change sides too.
    if (style) s = -s;
    double h = 1.2 * m.H;
    const Pt3D x = X(d), y = Y(d);
    for (int i = 0; i < 2; ++i) {
        const Pt3D p = d.m_pts[i == 0 ? 0 : 2];
        Pt3D at;
        if (style == 0) {
            // Centres the letter roughly halfway along the leg. With leg 2 and height 0.5, h is
            // 0.6: unflipped, the letter starts 0.7 above the line, and flipped, 1.3 below it. The
            // sign of hh changes because the text rises from its insertion point in both cases.
            const double hh = flag ? -h : h;
            const double b = L(d) / 2 - hh / 2;
            at = p - Mul(y, s * b) + Mul(x, m.W / 2);
        } else {
            // A fixed distance, not a multiple of the text height.
            const double hh = flag ? 0.224 : h;
            // Puts the letter beyond the tip. With the same numbers it starts 2.6 below the line
            // when unflipped, leaving room for its height, and 2.224 above it when flipped.
            at = p - Mul(y, s * (hh + L(d))) - Mul(x, m.W / 2);
        }
        Place(m.t[i], at);
    }
}

void SectionDimen::PositionVerticalText(DimenClass& d) {
    Letters m;
    if (!Measure(d, &m)) return;
    const short style = d.dimData.legacySectionStyle;
    double s = S0(d);
    if (style) s = -s;
    const Pt3D x = X(d), y = Y(d);
    const Pt3D u = Unit(m.c3 - m.c0);
    for (int i = 0; i < 2; ++i) {
        const Pt3D p = d.m_pts[i == 0 ? 0 : 2];
        Pt3D at;
        // Text that reads against the x axis extends the other way from its insertion point, so it
        // has a rule of its own for both styles.
        if (Dot(u, x) < 0) {
            at = p - Mul(x, s * (L(d) + m.W)) - Mul(y, m.H / 2);
        } else if (style == 0) {
            const double w = s > 0 ? -m.W : m.W;
            // With leg 2 and width 0.4 the letter starts 0.8 along an unflipped leg and ends at
            // 1.2, centred on the leg's middle. Flipped, it starts at -1.2 and ends at -0.8.
            const double b = L(d) / 2 - w / 2;
            at = p - Mul(x, s * b) + Mul(y, m.H / 2);
        } else {
            // Towards -x the letter starts a full width beyond the tip, so that it ends there.
            // Towards +x it starts at the tip itself.
            const double w = s >= 0 ? m.W : 0.0;
            at = p - Mul(x, s * (w + L(d))) - Mul(y, m.H / 2);
        }
        Place(m.t[i], at);
    }
}

void SectionDimen::Position2PtText(DimenClass& d) {
    Letters m;
    if (!Measure(d, &m)) return;
    DimenWindowHooks const& w = DIMEN_WindowHooks();
    if (d.dimData.legacySectionStyle == 0 && d.m_dpts && d.m_numDPts >= 4 && w.modToWin &&
        w.winToMod) {
        // The anchors lie 60 percent of the way from the line's end to the leg's tip. They come
        // from the display points, so those must be up to date with the line before this runs.
        const Pt3D A = Pt3D(d.m_dpts[1]) + Mul(Pt3D(d.m_dpts[0]) - Pt3D(d.m_dpts[1]), 0.6);
        const Pt3D B = Pt3D(d.m_dpts[2]) + Mul(Pt3D(d.m_dpts[3]) - Pt3D(d.m_dpts[2]), 0.6);
        double ax = 0, ay = 0, bx = 0, by = 0;
        if (w.modToWin(A, &ax, &ay) && w.modToWin(B, &bx, &by)) {
            const double dist = std::hypot(ax - bx, ay - by);
            if (dist > 0) {
                double f = 15.0 / dist;
                // The sign moves both letters the same way along the line between them: towards
                // smaller window y, or towards larger x when the y values are equal. With anchors
                // at (0,0) and (100,0), f is -0.15 and the letters go to x 15 and 112.75; the
                // second shift is measured from the first letter's new place.
                if (ay > by || (ay == by && bx > ax)) f = -f;
                const double ax2 = ax - f * (bx - ax), ay2 = ay - f * (by - ay);
                const double bx2 = bx + f * (ax2 - bx), by2 = by + f * (ay2 - by);
                Pt3D ma, mb;
                if (w.winToMod(ax2, ay2, &ma) && w.winToMod(bx2, by2, &mb)) {
                    Place(m.t[0], ma);
                    Place(m.t[1], mb);
                    return;
                }
            }
        }
    }
    // Without a view, or with both legs on one pixel: the model-space rule.
    TwoPointModel(d, m);
}

short SectionDimen::RegenSectionDimen(DimenClass& d) {
    switch (d.m_flags.IsSubType(255)) {
    case kDimSubSectionLine:
        PositionHorizontalText(d);
        break;
    case kDimSubSectionLine + 1:
        PositionVerticalText(d);
        break;
    default:
        Position2PtText(d);
        break;
    }
    EntData* view = nullptr;
    if (LINK_GetCLink(d.m_links, LINK_AUXVIEW_DIMENSION, 1, &view) && view) {
        const std::string text = d.GetText();
        // Text longer than three characters leaves the view's name alone: "A" or "A-A" is passed
        // on, "AA-AA" is not.
        if (text.size() <= 3 && DIMEN_NameSectionViewProc)
            DIMEN_NameSectionViewProc(view, text.c_str());
    }
    return 1;
}

void SectionDimen::DrawSection(DimenClass& d, short mode) {
    if (!d.m_dpts || d.m_numDPts < 6) return;
    DimenKindDrawHooks const& hk = DIMEN_KindDrawHooks();
    DimenStruct const& s = d.dimData;
    Pt3D dp[6];
    for (int i = 0; i < 6; ++i)
        dp[i] = Pt3D(d.m_dpts[i]);
    const Pt3D z = Axis(s.zAxis, Pt3D(0, 0, 1));
    const short kind = short(s.arrowType & 0xFF), absMode = short(std::abs(mode));
    if (s.legacySectionStyle == 0) {
        if (hk.arrow) {
            // The point order matters: style 0 passes the line's end first, the other style the
            // leg's tip. SectionExplode uses the same order, with its arrowhead on the first
            // point.
            hk.arrow(dp[1], dp[0], z, s.arrowWidth, s.arrowHeight, kind, absMode);
            hk.arrow(dp[2], dp[3], z, s.arrowWidth, s.arrowHeight, kind, absMode);
        }
        if (!hk.polyline) return;
        const Pt3D line[4] = {dp[0], dp[1], dp[2], dp[3]};
        hk.polyline(line, 4, mode);
        // Heavy end marks, a tenth of the line long, centred on its ends.
        const float was = d.m_flags.pen.GetWidth();
        // The wide pen is set on the label itself, so the old width must be put back and applied
        // again once the marks are drawn.
        d.m_flags.pen.SetWidth(2);
        ENTU_SetLineWidth(&d, mode);
        const Pt3D v = Mul(dp[2] - dp[1], 0.05);
        const Pt3D a[2] = {dp[1] - v, dp[1] + v}, b[2] = {dp[2] + v, dp[2] - v};
        hk.polyline(a, 2, mode);
        hk.polyline(b, 2, mode);
        d.m_flags.pen.SetWidth(was);
        ENTU_SetLineWidth(&d, mode);
        return;
    }
    if (hk.arrow) {
        hk.arrow(dp[4], dp[1], z, s.arrowWidth, s.arrowHeight, kind, absMode);
        hk.arrow(dp[5], dp[2], z, s.arrowWidth, s.arrowHeight, kind, absMode);
    }
    if (hk.polyline) {
        const Pt3D line[4] = {dp[4], dp[1], dp[2], dp[5]};
        hk.polyline(line, 4, mode);
    }
}

void SectionDimen::SectionExplode(DimenClass& d, kvoList& out) {
    if (!d.m_dpts || d.m_numDPts < 6) return;
    DimenStruct const& s = d.dimData;
    Pt3D dp[6];
    for (int i = 0; i < 6; ++i)
        dp[i] = Pt3D(d.m_dpts[i]);
    auto add = [&](Pt3D const& a, Pt3D const& b, int arrow, float width) {
        auto* line = new (std::nothrow) LineClass(a, b);
        if (!line) return;
        ENTU_CopyLayerFonts(&d, line);
        pwLineFont& pen = line->m_flags.pen;
        // Cleared after the label's fonts are copied, so that the lines between and across the
        // legs get no arrowheads. A width of 0 keeps the copied pen width.
        pen.ShowArrowStart(0).ShowArrowEnd(0);
        const unsigned char kind = static_cast<unsigned char>(s.arrowType & 0x7F);
        if (arrow == 1) pen.SetArrowStart(kind).ShowArrowStart(1);
        if (arrow == 2) pen.SetArrowEnd(kind).ShowArrowEnd(1);
        if (arrow) pen.SetArrowLength(float(s.arrowWidth)).SetArrowWidth(float(s.arrowHeight));
        if (width > 0) pen.SetWidth(width);
        line->m_flags.membership = 0;
        line->Regen();
        out.Add(line);
    };
    // What is drawn: the legs and arrows of the label's own style, and style 0's end marks.
    if (s.legacySectionStyle == 0) {
        add(dp[1], dp[0], 1, 0);
        add(dp[2], dp[3], 1, 0);
        add(dp[1], dp[2], 0, 0);
        const Pt3D v = Mul(dp[2] - dp[1], 0.05);
        add(dp[1] - v, dp[1] + v, 0, 2);
        add(dp[2] + v, dp[2] - v, 0, 2);
    } else {
        add(dp[4], dp[1], 1, 0);
        add(dp[5], dp[2], 1, 0);
        add(dp[1], dp[2], 0, 0);
    }
}

short SectionDimen::SectionModify(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick) {
    const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
    // With no points, no selection list or all three points selected, there is no single end to
    // slide, so the label is transformed whole. This also turns mode 3 into 2.
    if (!d.m_pts || d.NumDefPts <= 0 || d.m_numSelectPIds == 3 || !d.SelectPIds()) mode = 2;
    bool slid = false;
    bool moved = false;
    if (mode == 1) {
        const int32_t first = d.m_numSelectPIds > 0 ? d.SelectPIds()[0].id : -1;
        if (d.m_numSelectPIds <= 0) return 1;
        if (first == 1) {
            mode = 2;
        } else if ((first == 0 || first == 2) && HasLine(d)) {
            const Pt3D a = d.m_pts[0], b = d.m_pts[2];
            // The moved point is brought back onto the line through the old ends, so the line
            // changes length but keeps its course. With ends (0,0) and (10,0), moving point 2 by
            // (3,4) puts it at (13,0).
            d.m_pts[first] = OntoLine(d.m_pts[first] + t, a, b - a);
            slid = true;
        } else {
            return 1;
        }
    }
    if (mode == 2 || mode == 3) {
        DIMEN_TransformWhole(d, mode, m, pick);
        moved = true;
    }
    if (!slid && !moved) return 1;
    if (slid) {
        // The label regenerates alone: the view it names is not redrawn for a slide.
        const short was = d.m_flags.IsDeleted(255);
        d.m_flags.SetDeleted(1);
        d.Regen();
        d.m_flags.SetDeleted(was);
        return 1;
    }
    d.Regen();
    // Mode 3 regenerates the label but does not mark what is linked to it as due.
    if (mode != 3) LINK_SetRegenDue(0, &d);
    return 1;
}

namespace {

short RowRegen(DimenClass& d, short) {
    return SectionDimen::RegenSectionDimen(d);
}
void RowDisplayPts(DimenClass& d, bool) {
    SectionDimen::SectionCalcDisplayPts(d, 0);
}

} // namespace

// These functions take a DimenClass and keep no state of their own, so the table also works for a
// label that is not a SectionDimen object.
DimenKindOps const SectionDimen::kOps = {RowRegen,
                                         RowDisplayPts,
                                         SectionDimen::DrawSection,
                                         SectionDimen::SectionModify,
                                         SectionDimen::SectionExplode,
                                         nullptr};
