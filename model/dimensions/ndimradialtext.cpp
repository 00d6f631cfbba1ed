// The texts of radius and diameter dimensions at the end of their leader: level beside it, or
// along it (in it, over it, under it), with tolerances, fractions, suffix, prefix and the
// alternate-unit value.
#include "foundation/geometry/v3.h"
#include "model/annotations/text.h"
#include "model/dimensions/ndimradial.h"
#include "model/dimensions/ndimtextbox.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace dimgeom;

namespace {

// Values of TextPlacement(). The last three turn the texts along the radius line; with none,
// PositionRadialText leaves them where they are.
enum : unsigned char { kNone = 0, kHorizontal = 1, kBreakIn = 2, kOver = 3, kUnder = 4 };

// May be null, as a dimension need not have each of its texts; the callers test for it.
TextClass* Item(DimenClass const& d, short i) {
    return d.GetTextPtr(i);
}

// A missing point reads as a default point, so the routines below need no count check of their
// own.
Pt3D P(DimenClass const& d, int i) {
    return d.m_pts && d.NumDefPts > i ? d.m_pts[i] : Pt3D();
}

// The measured value in the other unit system with its radius letter or diameter sign.
std::string AlternateValue(DimenClass& d) {
    // PrefixDiameterSymb writes up to 256 characters in place, so the buffer must not be smaller.
    char out[256] = {};
    std::snprintf(out, sizeof out, "%s", AlternateUnitValue(d).c_str());
    PrefixDiameterSymb(d, out);
    return out;
}

// The leader's direction, turned so that the texts never read downwards or right to left;
// x is the component along the dimension's x axis before turning.
Pt3D ReadingDirection(DimenClass const& d, double* x) {
    Pt3D dir = Unit(P(d, 1) - P(d, 0));
    *x = Dot(dir, d.dimData.xAxis);
    // A direction of (-0.6,0.8) turns into (0.6,-0.8) while x keeps -0.6. Near the vertical the y
    // component decides: (0,-1) becomes (0,1).
    if (*x < 0 || (*x < 1e-4 && Dot(dir, d.dimData.yAxis) < 0)) dir = Mul(dir, -1);
    return dir;
}

// Expects the box centred on the leader, as PositionBreakInText leaves it. A box 4 high then goes
// from -2..2 to 2..6 across the line, clear of it by half its height.
void PositionOverText(DimenClass& d) {
    const Box b = AllBox(d, 0);
    MoveAll(d, b.c[1] - b.c[0]);
}

void PositionUnderText(DimenClass& d) {
    const Box b = AllBox(d, 0);
    MoveAll(d, b.c[0] - b.c[1]);
}

void PositionBreakInText(DimenClass& d) {
    // Mode 1 is needed here: mode 2 would read the corners of texts that are yet to be placed.
    const Pt3D ts = GetTextStart(d, 1);
    double x = 0;
    const Pt3D dir = ReadingDirection(d, &x);
    const double angle = V3_3PtAngle(d.dimData.xAxis, Pt3D(0, 0, 0), dir, d.dimData.zAxis);
    d.SetTextAngle(angle);
    MoveAll(d, Pt3D(0, 0, 0));
    const Box b = AllBox(d, 0);
    // The side of the box nearest the curve goes to the text start. The unturned x tells which:
    // texts running along x are held by their left side, those running against it by their right.
    const Pt3D m = x >= 0 ? Mid(b.c[0], b.c[1]) : Mid(b.c[2], b.c[3]);
    MoveAll(d, ts - m);
}

void PositionRadialText(DimenClass& d) {
    switch (d.TextPlacement()) {
    case kHorizontal: {
        d.SetTextAngle(0);
        MoveAll(d, Pt3D(0, 0, 0));
        TextClass* t = Item(d, kDimTextValue);
        if (!t) return;
        const Box c = TextBox(t);
        const double w = Width(c);
        // Half the text height is the gap between the leader's end and the value.
        const double g = double(float(t->GetHeight(nullptr, 1) / 2));
        const Pt3D p2 = P(d, 2);
        const Pt3D v = Unit(p2 - GetRadialIntersection(d));
        const Pt3D x = Unit(d.dimData.xAxis);
        // With a gap of 2 and a width of 10 the value spans 2 to 12 from P2 when the level leg
        // runs along x, and -12 to -2 when it runs against it.
        const Pt3D at = Dot(v, x) >= 0 ? p2 + Mul(x, g) : p2 - Mul(x, g + w);
        MoveAll(d, at - Mid(c.c[0], c.c[1]));
        break;
    }
    case kBreakIn:
        PositionBreakInText(d);
        break;
    case kOver:
        // The shift over or under the line builds on the angle and the centring of the break-in
        // placement, so that has to come first.
        PositionBreakInText(d);
        PositionOverText(d);
        break;
    case kUnder:
        PositionBreakInText(d);
        PositionUnderText(d);
        break;
    default:
        break;
    }
}

void PositionToleranceText(DimenClass& d) {
    const Pt3D ts = GetTextStart(d, 1);
    const bool left = Dot(Unit(ts - P(d, 1)), d.dimData.xAxis) < 0;
    const short type = d.ToleranceType();
    TextClass* v = Item(d, kDimTextValue);
    if (type == 5) {
        TextClass* second = Item(d, kDimTextUpperTol);
        if (!v || !second) return;
        const Box c = TextBox(v);
        const Pt3D up = c.c[1] - c.c[0];
        // The second text is placed from the value's insertion point before the value itself
        // moves. With a box 4 high they end up 4 below and 4 above the old position.
        Place(second, Insertion(v) - up);
        Place(v, Insertion(v) + up);
    } else if (type == 3 || type == 4 || type == 13) {
        TextClass* upper = Item(d, kDimTextUpperTol);
        TextClass* lower = Item(d, kDimTextLowerTol);
        if (!v || !upper || !lower) return;
        float ascent = 0, descent = 0;
        const double h1 = upper->GetHeight(nullptr, 1);
        upper->GetHtInfo(&ascent, &descent, 1);
        // The text height less its descent. With a height of 2 and a descent of 0.5 this is 1.5,
        // so the upper tolerance goes 0.2 above the middle of the value's right side and the lower
        // 1.65 below it.
        const double a1 = h1 - std::fabs(double(descent));
        const Box c = TextBox(v);
        const Pt3D r = Mid(c.c[2], c.c[3]);
        const Pt3D up = Unit(c.c[1] - c.c[0]);
        Place(upper, r + Mul(up, 0.1 * h1));
        Place(lower, r - Mul(up, 1.1 * a1));
    } else {
        return;
    }
    // The tolerances have widened the block, so it is measured again and put back on the text
    // start by the side facing the leader.
    const Box b = AllBox(d, 3);
    const Pt3D m = left ? Mid(b.c[2], b.c[3]) : Mid(b.c[0], b.c[1]);
    MoveAll(d, ts - m);
    // Returning the block to the text start has undone the earlier shift over or under the leader,
    // so it is made again.
    if (d.TextPlacement() == kUnder) PositionUnderText(d);
    if (d.TextPlacement() == kOver) PositionOverText(d);
}

void PositionFraction(DimenClass& d) {
    if (!d.StackedFraction() && d.ToleranceType() != 10) return;
    TextClass* num = Item(d, kDimTextNumerator);
    TextClass* den = Item(d, kDimTextDenominator);
    if (!num || !den) return;
    // Two thirds of the text height. If that comes to 2, the numerator is placed 0.2 above the
    // middle of the right side and the denominator 2.2 below it.
    const float h = float(0.6666 * d.TextHeight(1));
    num->SetHeight(h, 1);
    den->SetHeight(h, 1);
    const Box b = AllBox(d, 15);
    const Pt3D r = Mid(b.c[3], b.c[2]);
    const double h3 = num->GetHeight(nullptr, 1);
    Place(num, r + Mul(Unit(b.c[2] - b.c[3]), 0.1 * h3));
    Place(den, r + Mul(Unit(b.c[3] - b.c[2]), 1.1 * h3));
}

// The side the texts run to: along x (>= 0) or against it.
double TextSide(DimenClass const& d) {
    // Level texts follow the leg from the elbow to P2, which may run against the radius; the
    // others follow the radius itself.
    const Pt3D v = d.TextPlacement() == kHorizontal ? Unit(P(d, 2) - GetRadialIntersection(d))
                                                    : Unit(P(d, 1) - P(d, 0));
    return Dot(v, d.dimData.xAxis);
}

void PositionSuffix(DimenClass& d) {
    TextClass* suffix = Item(d, kDimTextSuffix);
    TextClass* v = Item(d, kDimTextValue);
    if (!suffix || !v) return;
    const double h5 = suffix->GetHeight(nullptr, 1);
    // The angle is set and the text regenerated before its box is measured, or the width would be
    // that of the old state.
    suffix->SetAngle(v->GetAngle(nullptr));
    suffix->Regen();
    const double w5 = Width(TextBox(suffix));
    const Box c = TextBox(v);
    const Box b = AllBox(d, 3);
    const double s = TextSide(d);
    // The right corner of the whole block is dropped onto the value's base line, so a lower
    // tolerance hanging below doesn't pull the suffix down. The two stacked texts of type 5 have
    // no shared base line, so there the suffix goes by the block's middle.
    const Pt3D at = d.ToleranceType() == 5
                        ? Mid(b.c[2], b.c[3]) + Mul(Unit(c.c[0] - c.c[1]), 0.5 * h5)
                        : OntoLine(b.c[3], c.c[0], c.c[3] - c.c[0]);
    Place(suffix, at);
    if (std::strstr(suffix->m_text, "\\P")) {
        // Steps back by the value's width; without tolerances the suffix then starts under the
        // value's own start.
        Place(suffix, Insertion(suffix) + (c.c[0] - c.c[3]));
    } else if (s < 0) {
        // Texts left of the leader would grow towards it, so the whole block makes way by the
        // suffix's width.
        MoveAll(d, Mul(Unit(b.c[0] - b.c[3]), w5));
    }
}

void PositionPrefix(DimenClass& d) {
    TextClass* prefix = Item(d, kDimTextPrefix);
    TextClass* v = Item(d, kDimTextValue);
    if (!prefix || !v) return;
    prefix->SetAngle(v->GetAngle(nullptr));
    prefix->Regen();
    const double w6 = Width(TextBox(prefix));
    const Box c = TextBox(v);
    const double h0 = Len(c.c[1] - c.c[0]);
    Box b = AllBox(d, 3);
    const double s = TextSide(d);
    Pt3D at;
    if (d.ToleranceType() == 5) {
        at = Mid(b.c[0], b.c[1]) + Mul(Unit(c.c[0] - c.c[1]), 0.5 * h0);
    } else {
        // With no whole number before the fraction the corner moves out by a tenth of the value's
        // height, to keep the prefix off the fraction.
        if ((d.StackedFraction() || d.ToleranceType() == 10) && !v->m_text[0])
            b.c[0] = b.c[0] + Mul(Unit(c.c[0] - c.c[3]), 0.1 * h0);
        at = OntoLine(b.c[0], c.c[0], c.c[3] - c.c[0]);
    }
    if (s >= 0) {
        // The prefix is put in front and the whole block then moved along. With a width of 10 it
        // goes to -10.5 and comes back to 0, where the texts began, and the value starts at 10.5.
        const Pt3D g = Mul(Unit(c.c[3] - c.c[0]), 1.05 * w6);
        Place(prefix, at - g);
        MoveAll(d, g);
    } else {
        // Here the prefix grows away from the leader, so the other texts can stay.
        Place(prefix, at + Mul(Unit(c.c[0] - c.c[3]), 1.05 * w6));
        MoveAll(d, Pt3D(0, 0, 0));
    }
}

void SetDualStackedDimensionText(DimenClass& d) {
    const Pt3D ts = GetTextStart(d, 1);
    const double s = Dot(Unit(ts - P(d, 1)), d.dimData.xAxis);
    // The text starts from a blank each time, so a repeated call doesn't append to the previous
    // value.
    TextClass* dual = d.SetTextStr(kDimTextDualValue, " ");
    if (!dual) return;
    if (TextClass* v = Item(d, kDimTextValue)) dual->SetAngle(v->GetAngle(nullptr));
    char wrapped[300] = {};
    std::snprintf(wrapped, sizeof wrapped, "[%s]", AlternateValue(d).c_str());
    AppendTo(dual, wrapped);
    Box b = AllBox(d, 0x10);
    const Box c7 = TextBox(dual);
    const double h7 = dual->GetHeight(nullptr, 1), w7 = Width(c7);
    // Centres the alternate value under the block: with a height of 2 and a width of 10 it is
    // placed 2.4 below the middle of the lower edge and 5 to the left.
    Place(dual, Mid(b.c[0], b.c[3]) + Mul(Unit(b.c[0] - b.c[1]), 1.2 * h7) +
                    Mul(Unit(b.c[0] - b.c[3]), 0.5 * w7));
    // Measured again now that the alternate value is in place, so that the full stack is centred
    // on P2.
    b = AllBox(d, 0);
    const Pt3D k = s >= 0 ? Mid(b.c[0], b.c[1]) : Mid(b.c[2], b.c[3]);
    MoveAll(d, P(d, 2) - k);
}

} // namespace

Pt3D GetTextStart(DimenClass const& d, short mode) {
    const Pt3D p0 = P(d, 0), p1 = P(d, 1), p2 = P(d, 2);
    switch (d.TextPlacement()) {
    case kBreakIn:
        return OntoLine(p2, p0, p1 - p0);
    case kOver:
    case kUnder:
        if (mode == 2) {
            Box b;
            if (!d.GetCornerPoints(0, b.c)) return OntoLine(p2, p0, p1 - p0);
            const Pt3D dir = Unit(p1 - p0);
            // The leader is drawn to the far end of the texts, so it runs along their whole
            // length: to the right corner when the radius points along x, else to the left one.
            return OntoLine(Dot(dir, d.dimData.xAxis) >= 0 ? b.c[3] : b.c[0], p0, dir);
        }
        return OntoLine(p2, p0, p1 - p0);
    default:
        return p2;
    }
}

void PrefixDiameterSymb(DimenClass const& d, char* text) {
    if (!text) return;
    const unsigned char sub = d.m_flags.IsSubType(255);
    const bool diameter = sub == kDimSubDiameter || sub == kDimSubDiameterLeader;
    // The result is put together in a separate string because text is both source and target;
    // anything past 255 characters is cut off.
    const std::string s = std::string(diameter ? "\xAF" : "R") + text;
    std::snprintf(text, 256, "%s", s.c_str());
}

// Each step measures the boxes the steps before it have left, so the order is fixed: value,
// tolerances, fraction, suffix, prefix.
void RadialDimen::PositionText(DimenClass& d) {
    if (!d.m_pts || d.NumDefPts < 3) return;
    // The alternate value becomes part of the value's own text before anything is measured. It is
    // appended, so the value has to be made anew before this runs again.
    if (d.Data().GetDimStandard() == 6 || d.ToleranceType() == 12)
        if (TextClass* v = Item(d, kDimTextValue)) {
            char wrapped[300] = {};
            std::snprintf(wrapped, sizeof wrapped, " [%s]", AlternateValue(d).c_str());
            AppendTo(v, wrapped);
        }
    PositionRadialText(d);
    PositionToleranceText(d);
    PositionFraction(d);
    PositionSuffix(d);
    PositionPrefix(d);
    // Comes last because it is placed under the finished block and then moves everything to P2.
    if (d.Data().GetDimStandard() == 7 || d.ToleranceType() == 11) SetDualStackedDimensionText(d);
}
