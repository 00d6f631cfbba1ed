// Linear dimensions: the text block placed by subtype, placement and tolerance kind, and the
// dimension line fitted around it with the arrowheads inside or outside.
#include "model/dimensions/ndimlinear.h"

#include "foundation/geometry/v3.h"
#include "foundation/units/units.h"
#include "model/annotations/text.h"
#include "model/dimensions/dimenformat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

Pt3D Mul(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Pt3D Unit(Pt3D v) {
    v.normalize();
    return v;
}

// v set to the signed length s (zero stays zero).
Pt3D Len(Pt3D const& v, double s) {
    return Mul(Unit(v), s);
}

Pt3D Mid(Pt3D const& a, Pt3D const& b) {
    return Mul(a + b, 0.5);
}

// The foot of p on the line through a and b, and its parameter.
Pt3D Foot(Pt3D const& p, Pt3D const& a, Pt3D const& b, double* t = nullptr) {
    const Pt3D d = b - a;
    const double l = Dot(d, d);
    // The parameter is not clamped: below 0 or above 1 the foot lies beyond an end, which is how
    // the trimming recognises text outside the line. Coinciding a and b give a itself and 0.
    const double s = l > 1e-24 ? Dot(p - a, d) / l : 0.0;
    if (t) *t = s;
    return a + Mul(d, s);
}

Pt3D Normal(DimenClass const* dim) {
    Pt3D z = dim->dimData.zAxis;
    if (!z.normalize()) return Pt3D(0, 0, 1);
    return z;
}

TextClass* Item(DimenClass* dim, short i) {
    TextClass* t = dim->GetTextPtr(i);
    // A text without points counts as absent, so the callers may read m_pts[0] unchecked.
    return t && t->m_pts && t->NumDefPts > 0 ? t : nullptr;
}

void Corners(TextClass* t, Pt3D* c) {
    t->GetCornerPoints(0, t->m_pts[0], c);
}

// Corners run from bottom left over top left and top right to bottom right, as the text reads,
// with the first repeated at the end: 0 to 3 is the width and 0 to 1 the height. The placements
// below treat the anchor point as the bottom left.
double Width(Pt3D const* c) {
    return (c[3] - c[0]).length();
}
double Height(Pt3D const* c) {
    return (c[1] - c[0]).length();
}

void Anchor(TextClass* t, Pt3D const& a) {
    t->m_pts[0] = a;
    t->Regen();
}

bool Stacked(DimenClass const* dim) {
    return dim->StackedFraction() || dim->dimData.toleranceType == 10;
}

// The value in the other unit family: inches when shown metric, else millimetres.
std::string DualValue(DimenClass* dim) {
    DimenStruct const& d = dim->dimData;
    const short unit = UNIT_IsMetric(dim->GetDisplayUnits(1)) ? 1 : 4;
    char buffer[128] = {};
    DIMEN_ValueToString(unit, 0, dim->GetDimValue(), 1, d.dimNumDecimals, buffer, d.dimLeadingZeros,
                        d.dimTrailingZeros);
    return buffer;
}

void SetDualDimensionText(DimenClass* dim) {
    DimenStruct const& d = dim->dimData;
    TextClass* t0 = Item(dim, kDimTextValue);
    if (!t0 || !d.valueInText || !(d.dimStandard == 6 || d.toleranceType == 12)) return;
    // The bracket is appended to the text as it stands, so each layout must start from the value
    // text that CalcText has just written; a second call on the same text would add a second
    // bracket.
    const std::string s = std::string(t0->m_text) + " [" + DualValue(dim) + "]";
    dim->SetTextStr(kDimTextValue, s.c_str());
    t0->Regen();
}

void PositionFractionText(DimenClass* dim) {
    TextClass* num = Item(dim, kDimTextNumerator);
    TextClass* den = Item(dim, kDimTextDenominator);
    if (!Stacked(dim) || !num || !den) return;
    const float h0 = float(dim->TextHeight(1) * 0.6666);
    num->SetHeight(h0, 1);
    den->SetHeight(h0, 1);
    num->Regen();
    den->Regen();
    if (!num->m_text[0]) return;
    Pt3D b[5];
    if (!dim->GetCornerPoints(0x0F, b)) return;
    const Pt3D r = Mid(b[3], b[2]);
    Pt3D c[5];
    Corners(num, c);
    // The numerator stands a tenth of its height above the middle of the block's right edge, and
    // the denominator ends as far below it: with h = 2 they cover 0.2 to 2.2 and -2.2 to -0.2.
    const double h = Height(c), gap = 0.1 * h;
    Anchor(num, r + Len(b[2] - b[3], gap));
    Anchor(den, r + Len(b[3] - b[2], h + gap));
    const Pt3D k = Mid(r, Mid(b[0], b[1]));
    const Pt3D left = Mid(b[0], b[1]);
    Corners(num, c);
    // v - e is half the numerator's width, pointing back towards the block's left edge. Shifting
    // all texts by it keeps the widened block centred.
    const Pt3D v = Foot(num->m_pts[0], k, left);
    const Pt3D e = Foot(Mid(c[0], c[3]), k, left);
    dim->TranslateTextPtr(-1, v - e);
}

void PositionToleranceText(DimenClass* dim) {
    DimenStruct const& d = dim->dimData;
    TextClass* t0 = Item(dim, kDimTextValue);
    TextClass* t1 = Item(dim, kDimTextUpperTol);
    TextClass* t2 = Item(dim, kDimTextLowerTol);
    const short type = d.toleranceType;
    if ((type == 3 || type == 4 || type == 13) && t0 && t1 && t2) {
        float ascent = 0, descent = 0;
        const double ht = t1->GetHtInfo(&ascent, &descent, 1);
        Pt3D c[5];
        Corners(t0, c);
        const Pt3D m = Mid(c[2], c[3]);
        const Pt3D u = c[1] - c[0];
        // The pair straddles the middle of the value's right edge: the upper one starts a tenth of
        // its height above, the lower one is anchored 1.1 ascents below, which leaves a tenth of
        // an ascent free under the middle.
        Anchor(t1, m + Len(u, 0.1 * ht));
        Anchor(t2, m - Len(u, 1.1 * ascent));
        // The lower tolerance can hang below the value's base line. With the text above the
        // dimension line, all texts are lifted until its anchor is on that base line, which keeps
        // it off the line.
        if (d.textPlacement == 3) {
            Pt3D b[5];
            if (dim->GetCornerPoints(0x03, b)) {
                const Pt3D a = t0->m_pts[0];
                dim->TranslateTextPtr(-1, Foot(t2->m_pts[0], a, a + (b[3] - b[0])) - t2->m_pts[0]);
            }
        } else if (d.textPlacement == 4) {
            Pt3D dc[5];
            Corners(t1, dc);
            const Pt3D top = t0->m_pts[0] + u;
            dim->TranslateTextPtr(-1, dc[1] - Foot(dc[1], top, top + (dc[3] - dc[0])));
        }
    } else if (type == 5 && t0 && t1) {
        Pt3D c[5];
        Corners(t0, c);
        const Pt3D u = c[1] - c[0];
        // t1 is placed first because both positions count from the value's old anchor. With a
        // height of 2 and the anchor at 0, t1 starts at -2 and the value at 2; the pair is then
        // centred on P2.
        Anchor(t1, t0->m_pts[0] - u);
        Anchor(t0, t0->m_pts[0] + u);
        Pt3D b[5];
        if (dim->GetCornerPoints(0x03, b) && dim->NumDefPts >= 3)
            dim->TranslateTextPtr(-1, dim->m_pts[2] - Mid(b[0], b[2]));
    }
}

void PositionSuffixText(DimenClass* dim) {
    TextClass* t5 = Item(dim, kDimTextSuffix);
    TextClass* t0 = Item(dim, kDimTextValue);
    if (!t5 || !t0) return;
    Pt3D s[5], c[5], b[5];
    Corners(t5, s);
    const double w5 = Width(s), h5 = Height(s);
    Corners(t0, c);
    if (!dim->GetCornerPoints(0x03, b)) return;
    t5->SetAngle(t0->GetAngle(nullptr));
    // For the stacked pair of kind 5 the suffix is centred on the pair's right edge; otherwise it
    // starts at the right edge on the value's own base line, even where a tolerance hangs lower.
    if (dim->dimData.toleranceType == 5)
        Anchor(t5, Mid(b[2], b[3]) + Len(c[0] - c[1], h5 / 2));
    else
        Anchor(t5, Foot(b[3], c[0], c[3]));
    // A suffix on the same line widens the block to the right, so all texts go back by half its
    // width and the block stays centred. One that contains \P is moved left by the value's width
    // instead, and the rest stays.
    if (std::strstr(t5->m_text, "\\P"))
        dim->TranslateTextPtr(kDimTextSuffix, c[0] - c[3]);
    else
        dim->TranslateTextPtr(-1, Len(b[0] - b[3], w5 / 2));
}

void SetDualStackedDimensionText(DimenClass* dim) {
    DimenStruct const& d = dim->dimData;
    TextClass* t0 = Item(dim, kDimTextValue);
    if (!t0 || !(d.dimStandard == 7 || d.toleranceType == 11)) return;
    const std::string s = " [" + DualValue(dim) + "]";
    TextClass* t7 = dim->SetTextStr(kDimTextDualValue, s.c_str());
    if (!t7 || !t7->m_pts || t7->NumDefPts < 1) return;
    t7->SetAngle(t0->GetAngle(nullptr));
    t7->Regen();
    Pt3D b[5], c[5];
    if (!dim->GetCornerPoints(0x10, b)) return;
    Corners(t7, c);
    const double h7 = Height(c), w7 = Width(c);
    // The dual value is centred under the block: going down 1.2 of its height leaves a fifth of
    // that height free.
    Anchor(t7, Mid(b[0], b[3]) + Len(b[0] - b[1], 1.2 * h7) + Len(b[0] - b[3], w7 / 2));
    if (dim->GetCornerPoints(0, b) && dim->NumDefPts >= 3)
        dim->TranslateTextPtr(-1, dim->m_pts[2] - Mid(b[0], b[2]));
}

void PositionPrefixText(DimenClass* dim) {
    TextClass* t6 = Item(dim, kDimTextPrefix);
    TextClass* t0 = Item(dim, kDimTextValue);
    if (!t6 || !t0) return;
    Pt3D p[5], c[5], b[5];
    Corners(t6, p);
    const double w6 = Width(p), h6 = Height(p);
    Corners(t0, c);
    if (!dim->GetCornerPoints(0x03, b)) return;
    const Pt3D q = dim->dimData.toleranceType == 5 ? Mid(b[0], b[1]) + Len(c[0] - c[1], h6 / 2)
                                                   : Foot(b[0], c[0], c[3]);
    t6->SetAngle(t0->GetAngle(nullptr));
    // The extra 5 percent is the space between prefix and block: a prefix 4 wide starts 4.2 to the
    // left, and then all texts move right by 2 to centre the block again.
    Anchor(t6, q + Len(c[0] - c[3], 1.05 * w6));
    dim->TranslateTextPtr(-1, Len(b[3] - b[0], w6 / 2));
    if (std::strstr(t6->m_text, "\\P")) dim->TranslateTextPtr(kDimTextPrefix, c[0] - c[3]);
}

} // namespace

short HVP_PositionText(DimenClass* dim) {
    if (!dim || !dim->m_pts || dim->NumDefPts < 2) return 0;
    DimenStruct const& d = dim->dimData;
    SetDualDimensionText(dim);
    const Pt3D m =
        dim->NumDefPts == 2 ? Mid(dim->dimLinePts[0], dim->dimLinePts[1]) : dim->m_pts[2];
    if (TextClass* t0 = Item(dim, kDimTextValue)) {
        Pt3D o[5];
        double w = 0, h = 0;
        if (dim->GetCornerPoints(0x1F, o)) w = (o[3] - o[0]).length(), h = (o[1] - o[0]).length();
        const Pt3D x = Unit(d.xAxis), y = Unit(d.yAxis), z = Normal(dim);
        const double to = d.textOffset, s = Stacked(dim) ? 0.198 * h : 0.0;
        const unsigned char place = d.textPlacement;
        Pt3D a = m;
        double angle = 0;
        bool setAngle = true;
        switch (dim->m_flags.IsSubType(255)) {
        // The anchor is the bottom left corner. With a block 8 by 2, an offset of 1 and no
        // fraction, placement 3 puts it at (-4, 1) from the text point, placement 4 at (-4, -3),
        // where the top ends 1 below the line, and the centred placements at (-4, -1).
        case kDimSubHorizontal:
            if (place == 3)
                a = m - Mul(x, w / 2) + Mul(y, to + s);
            else if (place == 4)
                a = m - Mul(x, w / 2) - Mul(y, h + to + s);
            else if (place == 0)
                a = m - Mul(x, w / 2);
            else
                a = m - Mul(x, w / 2) - Mul(y, h / 2);
            break;
        // At 90 degrees the text reads along +Y and its top faces -X, so above means left of the
        // line. Placement 4 goes right by the offset plus the height because the anchor is then on
        // the side away from the line.
        case kDimSubVertical:
            angle = 90;
            if (place == 2)
                a = m - Mul(y, w / 2) + Mul(x, h / 2);
            else if (place == 3)
                a = m - Mul(x, to + s) - Mul(y, w / 2);
            else if (place == 4)
                a = m + Mul(x, to + h + s) - Mul(y, w / 2);
            else {
                // Level text, placement 0 included: centred on the text point.
                angle = 0;
                a = m - Mul(y, h / 2) - Mul(x, w / 2);
            }
            break;
        default: {
            const Pt3D along = dim->dimLinePts[1] - dim->dimLinePts[0];
            Pt3D dd = Unit(along), n = Unit(along ^ z);
            const double dx = Dot(dd, x);
            // The reading direction is turned so that the text is not upside down: a line from
            // (10,0) to (0,0) still reads along +X. A vertical line reads upwards, and its normal
            // n then points to -X, the same sides as for the vertical kind.
            if (dx < 0 || (dx < 1e-4 && Dot(dd, y) < 0)) dd = Mul(dd, -1);
            const double ny = Dot(n, y);
            if (ny < 0 || (ny < 1e-4 && Dot(n, x) > 0)) n = Mul(n, -1);
            if (place == 1 || place == 5) {
                a = m - Mul(x, w / 2) - Mul(y, h / 2);
            } else if (place == 0) {
                // Placement 0 keeps the angle the text has and puts its anchor on the text point.
                setAngle = false;
            } else {
                angle = V3_3PtAngle(m + x, m, m + dd, z);
                if (!std::isfinite(angle)) angle = 0;
                if (place == 2)
                    a = m - Mul(dd, w / 2) - Mul(n, h / 2);
                else if (place == 3)
                    a = m - Mul(dd, w / 2) + Mul(n, to);
                else
                    a = m - Mul(dd, w / 2) - Mul(n, to + h);
            }
            break;
        }
        }
        if (setAngle) dim->SetTextAngle(angle);
        Anchor(t0, a);
        PositionFractionText(dim);
    }
    // Each of these steps measures the block as the ones before left it, so their order decides
    // where the texts end up.
    PositionToleranceText(dim);
    PositionSuffixText(dim);
    SetDualStackedDimensionText(dim);
    PositionPrefixText(dim);
    for (TextClass* t : dim->dimData.textPtr) {
        if (!t) continue;
        if (d.toleranceType > 1 && d.textPlacement == 5) t->m_flags.SetSubType(TEXT_SUB_SCREEN);
        t->Regen();
    }
    return 1;
}

// ---- Trimming

namespace {

// A bounded crossing of segments a-b and c-d in the plane with the normal n.
bool Cross(Pt3D const& a, Pt3D const& b, Pt3D const& c, Pt3D const& d, Pt3D const& n, Pt3D* out) {
    Pt3D u = b - a;
    if (!u.normalize()) return false;
    const Pt3D v = n ^ u;
    auto px = [&](Pt3D const& p) { return Dot(p - a, u); };
    auto py = [&](Pt3D const& p) { return Dot(p - a, v); };
    const double ax = 0, ay = 0, bx = px(b), by = py(b);
    const double cx = px(c), cy = py(c), dx = px(d), dy = py(d);
    const double den = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
    if (std::abs(den) < 1e-14) return false;
    const double s = ((cx - ax) * (dy - cy) - (cy - ay) * (dx - cx)) / den;
    const double t = ((cx - ax) * (by - ay) - (cy - ay) * (bx - ax)) / den;
    const double tol = 1e-4;
    // The tolerance applies to the fractions s and t, not to lengths. It lets a crossing at a
    // corner count, and then both edges meeting there report it.
    if (s < -tol || s > 1 + tol || t < -tol || t > 1 + tol) return false;
    *out = a + Mul(b - a, s);
    return true;
}

// The state of one trimming, filled by HVP_TrimLeaders before the layouts run: e0 and e1 are the
// untrimmed ends, dl the unit direction between them, p the parameter of P2 and g its point on the
// line, b the text outline, tw its extent along the line. MoveTexts shifts the texts but not b, so
// b serves for one move only.
struct Layout {
    DimenClass* dim;
    Pt3D e0, e1, dl, g;
    double len = 0, p = 0, gap = 0, tw = 0;
    Pt3D b[5];
    unsigned char sub = 0, place = 0;
    bool vertLevel = false;

    void Halves(Pt3D const& a0, Pt3D const& a1, Pt3D const& c0, Pt3D const& c1) {
        dim->dimLinePts[0] = a0, dim->dimLinePts[1] = a1;
        dim->dimLinePts[2] = c0, dim->dimLinePts[3] = c1;
    }
    Pt3D OnLine(Pt3D const& q) const { return Foot(q, e0, e1); }
    // The shift keeps the texts one gap clear of the point they are put against: for text beyond
    // e1 the matched point lies one gap before the text, for text before e0 one gap after it.
    Pt3D WithGap(Pt3D const& q) const { return p > 1 ? q - Mul(dl, gap) : q + Mul(dl, gap); }
    bool Parallel() const { return sub == kDimSubParallel || sub == kDimSubMinDistance; }

    // The point of the text's edge that is put against the end of the line; false for the
    // placements that keep the texts where they were placed.
    bool EdgePoint(Pt3D* z) {
        if (place == 0 || place == 5) return false;
        if (Parallel() && place == 1) {
            *z = FindLeaderPoint();
            return true;
        }
        const bool beyond = p >= 0;
        const Pt3D t = vertLevel ? b[0] - b[1] : b[3] - b[0];
        // A text can read against the line's direction, so its first corner is not always the
        // nearer one. For a horizontal dimension with its line from (0,0) to (10,0) and text
        // beyond e1 reading along +X, corner 0 is near and corner 3 far.
        const bool reversed = Dot(dl, t) < 0;
        Pt3D start = vertLevel ? b[1] : b[0], end = vertLevel ? b[0] : b[3];
        if (Parallel()) start = b[1], end = b[3];
        const Pt3D nearC = beyond ? (reversed ? end : start) : (reversed ? start : end);
        // Text above or below the line is matched by its far corner, so that the line runs along
        // the whole text; otherwise the line stops at the near corner.
        const Pt3D farC = beyond ? (reversed ? start : end) : (reversed ? end : start);
        *z = WithGap(OnLine(place == 3 || place == 4 ? farC : nearC));
        return true;
    }
    Pt3D FindLeaderPoint() {
        Pt3D r = g;
        Pt3D seg[2] = {r - (e1 - e0), r + (e1 - e0)};
        Pt3D box[5];
        // DIMEN_CalcBoxIsect flattens the outline it is given, so it gets a copy.
        std::copy(b, b + 5, box);
        Pt3D x[4];
        const short n = DIMEN_CalcBoxIsect(Normal(dim), box, seg, x);
        const Pt3D target = p > 1 ? e1 : e0;
        double best = 10000;
        for (short i = 0; i < n; ++i) {
            const double d = (x[i] - target).length();
            if (d < best) best = d, r = x[i];
        }
        return p > 1 ? r - Mul(dl, gap) : r + Mul(dl, gap);
    }
    // fallback: where a placement that chooses no edge point puts the text, when given.
    void MoveTexts(Pt3D const& to, Pt3D const* fallback = nullptr) {
        Pt3D z;
        if (EdgePoint(&z))
            dim->TranslateTextPtr(-1, to - z);
        else if (fallback)
            dim->TranslateTextPtr(-1, to - *fallback);
    }
    void TextOutArrowsIn() {
        const double lead = dim->dimData.arrowLeader;
        // Both arrowheads stay on the full line, and the half with the first head runs on to the
        // text. With a line from 0 to 10 and p = 1.4 the halves are 0 to 14 and 0 to 10; for p
        // below 0 the ends change roles.
        if (p > 1) {
            Halves(e0, g, e0, e1);
            MoveTexts(g);
        } else if (p < 0) {
            Halves(e1, g, e1, e0);
            MoveTexts(g);
        } else {
            const Pt3D end = e1 + Mul(dl, lead);
            Halves(e0, end, e0, e1);
            MoveTexts(end);
        }
    }
    // startFirst: a text wider than the line starts at the outer leader's end whatever its
    // placement (the horizontal kind's rule).
    void TextOutArrowsOut(double lead, bool startFirst) {
        // Each head now has its line outside and points inward. With a line from 0 to 10, a lead
        // of 3 and p = 1.4 the halves are 0 to -3 and 14 to 10, the second reaching to the text.
        if (p > 1) {
            Halves(e0, e0 - Mul(dl, lead), g, e1);
            MoveTexts(g);
        } else if (p < 0) {
            Halves(e0, g, e1 + Mul(dl, lead), e1);
            MoveTexts(g);
        } else {
            Halves(e0, e0 - Mul(dl, lead), e1 + Mul(dl, lead), e1);
            // This start is used only for placements 0 and 5, where EdgePoint gives no point.
            const Pt3D start = OnLine(vertLevel ? b[1] : b[0]);
            MoveTexts(e1 + Mul(dl, lead), startFirst ? &start : nullptr);
        }
    }
    bool InsideArrowsOutside() {
        DimenStruct const& d = dim->dimData;
        double lmin = 2 * d.arrowLeader;
        if (!(lmin > 0) && (d.arrowType & 0xFF) != 4) lmin = 2 * d.arrowWidth;
        const double lead = d.arrowLeader > 0 ? d.arrowLeader : 3 * d.arrowWidth;
        // The text fits between the ends but leaves too little room for the heads. With a leader
        // of 3 and a text 8 wide, a line of 12 gets its heads outside and one of 14 keeps them
        // inside. False leaves the halves as they were.
        if (!(len > tw && len < tw + lmin)) return false;
        Halves(e0, e0 - Mul(dl, lead), e1 + Mul(dl, lead), e1);
        return true;
    }
    void InsideArrowsInside(short n, Pt3D const* x) {
        // The text outline cuts the line and the halves stop at the cuts, sorted along the line
        // because the outline's edges need not follow its direction: a line from 0 to 20 with text
        // from 6 to 14 gives 0 to 6 and 14 to 20.
        if (n >= 2) {
            double t0 = 0, t1 = 0;
            Pt3D q0 = Foot(x[0], e0, e1, &t0), q1 = Foot(x[1], e0, e1, &t1);
            if (t1 < t0) std::swap(q0, q1);
            Halves(e0, q0, q1, e1);
            return;
        }
        double c = 0;
        const Pt3D k = Foot(Mid(b[0], b[3]), e0, e1, &c);
        const Pt3D mid = Mid(e0, e1);
        Halves(e0, mid, mid, e1);
        const double d0 = (Mid(b[0], b[3]) - e0).length(), d1 = (Mid(b[0], b[3]) - e1).length();
        (void)k;
        if (place == 3 || place == 4) {
            // The middle of the text lies over the line, so the unbroken line is enough. Otherwise
            // the half on the text's side is extended along the text.
            if (c > 0 && c < 1) return;
            if (d1 > d0)
                dim->dimLinePts[2] = OnLine(b[0]);
            else
                dim->dimLinePts[1] = OnLine(b[3]);
        } else if (place == 2) {
            if (d1 > d0)
                dim->dimLinePts[2] = Foot(mid, b[2], b[3]);
            else
                dim->dimLinePts[1] = Foot(mid, b[0], b[1]);
        } else if (place == 1) {
            Pt3D seg[2];
            if (d0 > d1)
                seg[0] = e0, seg[1] = e1 + Len(e1 - e0, 2 * d1);
            else
                seg[0] = e1, seg[1] = e0 + Len(e0 - e1, 2 * d0);
            Pt3D box[5], y[4];
            std::copy(b, b + 5, box);
            const short m = DIMEN_CalcBoxIsect(Normal(dim), box, seg, y);
            if (m <= 0) return;
            Pt3D best = y[0];
            for (short i = 1; i < m; ++i)
                if ((y[i] - e0).length() < (best - e0).length()) best = y[i];
            if (d1 > d0)
                dim->dimLinePts[2] = best;
            else
                dim->dimLinePts[1] = best;
        }
    }
};

} // namespace

short DIMEN_CalcBoxIsect(Pt3D const& normal, Pt3D* B, Pt3D* line, Pt3D* out) {
    if (!B || !line || !out) return 0;
    Pt3D n = normal;
    if (!n.normalize()) n = Pt3D(0, 0, 1);
    // The caller's outline and second line point are changed here; out must have room for four
    // crossings, one for each edge.
    auto flat = [&](Pt3D const& p) { return p - Mul(n, Dot(p - line[0], n)); };
    line[1] = flat(line[1]);
    for (int i = 0; i < 5; ++i)
        B[i] = flat(B[i]);
    short count = 0;
    for (int i = 0; i < 4; ++i)
        if (Cross(B[i], B[i + 1], line[0], line[1], n, &out[count])) ++count;
    return count;
}

double HVP_GetTextPercent(DimenClass* dim) {
    if (!dim || !dim->m_pts || dim->NumDefPts < 2) return 0.5;
    // This call puts the untrimmed line back into dimLinePts, which HVP_TrimLeaders depends on,
    // and gives a two-point dimension its P2, so the count is tested again afterwards.
    HVP_CalcLeadersExtensions(dim);
    if (dim->NumDefPts < 3) return 0.5;
    double t = 0;
    Foot(dim->m_pts[2], dim->dimLinePts[0], dim->dimLinePts[1], &t);
    return t;
}

namespace {

// The untrimmed line E0-E1, the laid-out halves given back; false without a line.
bool UntrimmedLine(DimenClass* dim, Pt3D* e0, Pt3D* e1) {
    if (!dim || !dim->m_pts || dim->NumDefPts < 2) return false;
    // Only the four line points are given back; the extension lines stay as computed here.
    Pt3D kept[4];
    std::copy(dim->dimLinePts, dim->dimLinePts + 4, kept);
    const bool ok = HVP_CalcLeadersExtensions(dim) != 0;
    *e0 = dim->dimLinePts[0], *e1 = dim->dimLinePts[1];
    std::copy(kept, kept + 4, dim->dimLinePts);
    return ok;
}

double TextsWidth(DimenClass* dim) {
    Pt3D b[5];
    return dim->GetCornerPoints(0, b) ? (b[3] - b[0]).length() : 0.0;
}

} // namespace

bool HVP_ArrowsOutside(DimenClass* dim) {
    Pt3D e0, e1;
    if (!UntrimmedLine(dim, &e0, &e1)) return false;
    DimenStruct const& d = dim->dimData;
    // With a leader of 3, arrowheads 2 wide and texts 8 wide the limit is 6.075 + 4.05 + 8 =
    // 18.125, so a line of 18 answers true.
    return (e1 - e0).length() < 2.025 * d.arrowLeader + 2.025 * d.arrowWidth + TextsWidth(dim);
}

bool HVP_TextOutside(DimenClass* dim) {
    Pt3D e0, e1;
    if (!UntrimmedLine(dim, &e0, &e1)) return false;
    if (TextsWidth(dim) > (e1 - e0).length()) return true;
    if (dim->NumDefPts < 3) return false;
    double t = 0;
    Foot(dim->m_pts[2], e0, e1, &t);
    // P2 exactly over an extension line counts as outside.
    return !(t > 0 && t < 1);
}

short HVP_TrimLeaders(DimenClass* dim) {
    if (!dim) return 0;
    DimenStruct const& d = dim->dimData;
    Layout l{dim};
    l.sub = dim->m_flags.IsSubType(255);
    l.place = d.textPlacement;
    // This has to come before the ends are read: it replaces the halves of the last layout by the
    // full line.
    l.p = HVP_GetTextPercent(dim);
    l.e0 = dim->dimLinePts[0];
    l.e1 = dim->dimLinePts[1];
    l.len = (l.e1 - l.e0).length();
    l.dl = Unit(l.e1 - l.e0);
    l.g = l.e0 + Mul(l.e1 - l.e0, l.p);
    const bool plain = l.place == 3 || l.place == 4;
    if (!dim->GetCornerPoints(plain ? 0 : 0x20, l.b)) return 1;
    // Level text on a vertical line takes up its height along the line, not its width.
    l.vertLevel = l.sub == kDimSubVertical && l.place == 1;
    l.tw = l.vertLevel ? (l.b[1] - l.b[0]).length() : (l.b[3] - l.b[0]).length();
    l.gap = 0.1 * (l.b[1] - l.b[0]).length();
    Pt3D box[5], x[4];
    std::copy(l.b, l.b + 5, box);
    Pt3D seg[2] = {l.e0, l.e1};
    short n = DIMEN_CalcBoxIsect(Normal(dim), box, seg, x);
    // The crossings' projections are the ones the line uses.
    if (l.place == 5) n = 0;
    double lmin = 2 * d.arrowLeader;
    // With a leader of 3 and arrowheads 2 wide lmin is 6. A text 8 wide then goes out of a line of
    // 7, which still holds the arrowheads, while on a line of 5 they go outside too.
    if ((d.arrowType & 0xFF) != 4) lmin = std::max(lmin, 2 * d.arrowWidth);
    if (l.tw > l.len || l.p > 1 || l.p < 0) {
        const bool arrowsIn = l.len > lmin;
        if (arrowsIn)
            l.TextOutArrowsIn();
        else if (l.sub == kDimSubHorizontal)
            l.TextOutArrowsOut(d.arrowLeader > 0 ? d.arrowLeader : 3 * d.arrowWidth, true);
        else
            l.TextOutArrowsOut(d.arrowLeader, false);
        return 1;
    }
    if (!l.InsideArrowsOutside()) l.InsideArrowsInside(n, x);
    return 1;
}
