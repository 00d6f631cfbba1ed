// Ordinate dimensions: the value from the series' origin, the jogged leader, the text block at
// the leader's end, drawing, explosion and the tools' own transforms and copies.
#include "model/dimensions/ndimordinate.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/mat.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

Pt3D Mul(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Gives v's direction with length s. A zero vector stays zero, so an offset built from a
// degenerate text box vanishes instead of turning into garbage.
Pt3D Len(Pt3D v, double s) {
    if (!v.normalize()) return Pt3D(0, 0, 0);
    return Mul(v, s);
}

Pt3D Mid(Pt3D const& a, Pt3D const& b) {
    return Mul(a + b, 0.5);
}

// Drops p perpendicularly onto the line through a along dir. With a at the origin and dir (2,0,0),
// p (3,4,0) lands on (3,0,0). A zero dir gives a.
Pt3D Foot(Pt3D const& p, Pt3D const& a, Pt3D const& dir) {
    Pt3D d = dir;
    if (!d.normalize()) return a;
    return a + Mul(d, Dot(p - a, d));
}

// One degenerate axis resets both, so the pair stays perpendicular.
void Axes(DimenClass* dim) {
    DimenStruct& d = dim->dimData;
    if (d.xAxis.length() < 1e-9 || d.yAxis.length() < 1e-9)
        dim->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
}

// The measured direction is across the leader: a horizontal ordinate measures along xAxis while
// its leader runs along yAxis, and a vertical one does the opposite.
Pt3D MeasureAxis(DimenClass const* dim) {
    return dim->m_flags.IsSubType(255) == kDimSubOrdinateV ? dim->dimData.yAxis
                                                           : dim->dimData.xAxis;
}

Pt3D LeaderAxis(DimenClass const* dim) {
    return dim->m_flags.IsSubType(255) == kDimSubOrdinateH ? dim->dimData.yAxis
                                                           : dim->dimData.xAxis;
}

// The leader code needs three points: 0 is the series' origin, 1 the measured point and 2 the
// leader's end, where the text attaches.
bool HasLeader(DimenClass const* dim) {
    return dim->m_pts && dim->NumDefPts >= 3;
}

// The text direction and angle by placement and subtype.
void TextAngle(DimenClass const* dim, Pt3D* dir, double* angle) {
    const unsigned char sub = dim->m_flags.IsSubType(255);
    *dir = Pt3D(1, 0, 0);
    *angle = 0;
    // Placement 1 keeps the text level whatever the leader does. Placements 2 to 4 run it along
    // the leader, which for the horizontal subtype means yAxis and 90 degrees.
    switch (dim->dimData.textPlacement) {
    case 1:
        *dir = dim->dimData.xAxis;
        break;
    case 2:
    case 3:
    case 4:
        if (sub == kDimSubOrdinateH) {
            *dir = dim->dimData.yAxis;
            *angle = 90;
        } else if (sub == kDimSubOrdinateV) {
            *dir = dim->dimData.xAxis;
        }
        break;
    default:
        break;
    }
}

// Hands out a text only if it has an insertion point, so callers may use m_pts[0] without
// checking.
TextClass* Item(DimenClass* dim, short i) {
    TextClass* t = dim->GetTextPtr(i);
    return t && t->m_pts && t->NumDefPts > 0 ? t : nullptr;
}

// Callers pass room for five points. They read c[0] to c[3] as the reading direction and c[0] to
// c[1] as up.
void Corners(TextClass* t, Pt3D* c) {
    t->GetCornerPoints(0, t->m_pts[0], c);
}

// Positive when the leader runs along its axis, negative when it runs against it; callers use only
// the sign.
double LeaderSide(DimenClass* dim) {
    Pt3D u = dim->m_pts[2] - dim->m_pts[1];
    u.normalize();
    return Dot(LeaderAxis(dim), u);
}

// Arranges tolerance texts around the value, then moves the whole block back onto the leader's
// end, because the added texts changed its box. Other tolerance types return early and keep the
// position set by ORD_PositionText.
void PositionToleranceText(DimenClass* dim) {
    const short type = dim->dimData.toleranceType;
    TextClass* t0 = Item(dim, kDimTextValue);
    TextClass* t1 = Item(dim, kDimTextUpperTol);
    TextClass* t2 = Item(dim, kDimTextLowerTol);
    if ((type == 3 || type == 4 || type == 13) && t0 && t1 && t2) {
        Pt3D c[5];
        Corners(t0, c);
        const double h = t0->GetHeight(nullptr, 1);
        const Pt3D up = c[1] - c[0];
        // The pair straddles the value's end: at a text height of 10, one goes 7 up and the other
        // 7 down.
        t1->m_pts[0] = c[3] + Len(up, 0.7 * h);
        t2->m_pts[0] = c[3] - Len(up, 0.7 * h);
        t1->Regen();
        t2->Regen();
    } else if (type == 5 && t0 && t1) {
        Pt3D c[5];
        Corners(t0, c);
        const Pt3D up = c[1] - c[0];
        // Must come before the value moves, since it starts from the value's old position. The two
        // texts end up one box height above and below it.
        t1->m_pts[0] = t0->m_pts[0] - up;
        t0->m_pts[0] = t0->m_pts[0] + up;
        t0->Regen();
        t1->Regen();
    } else {
        return;
    }
    Pt3D b[5];
    if (!dim->GetCornerPoints(3, b)) return;
    const double s = LeaderSide(dim);
    Pt3D e;
    if (dim->dimData.textPlacement == 1)
        e = s > 0 ? Mid(b[0], b[3]) : Mid(b[1], b[2]);
    else if (s >= 0 || dim->dimData.textPlacement != 2)
        e = Mid(b[0], b[1]);
    else
        e = Mid(b[2], b[3]);
    dim->TranslateTextPtr(-1, dim->m_pts[2] - e);
}

// Places the text beside the leader line for placements 3 (over) and 4 (under). With a box height
// of 10 and an offset of 2, over puts b[0] 2 above the line; under puts it 12 below, which leaves
// the box's top 2 below the line.
void AdjustOverUnderText(DimenClass* dim, Pt3D const& dir) {
    const unsigned char place = dim->dimData.textPlacement;
    if (place != 3 && place != 4) return;
    Pt3D b[5];
    if (!dim->GetCornerPoints(0, b)) return;
    const Pt3D p = Foot(b[0], dim->m_pts[2], dir);
    const double to = dim->dimData.textOffset;
    Pt3D target =
        place == 3 ? p + Len(b[1] - b[0], to) : p + Len(b[0] - b[1], (b[0] - b[1]).length() + to);
    // A leader running the negative way needs the text one box width further back, so that it
    // extends beyond the leader's end.
    if (LeaderSide(dim) < 0) target = target + (b[0] - b[3]);
    dim->TranslateTextPtr(-1, target - b[0]);
}

} // namespace

OrdinateDim::OrdinateDim() {
    m_flags.SetSubType(kDimSubOrdinateH);
    SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
}

// Sets the horizontal subtype whatever the data holds, so a vertical ordinate must be marked as
// such afterwards.
OrdinateDim::OrdinateDim(DimenStruct const* data) : DimenClass(data) {
    m_flags.SetSubType(kDimSubOrdinateH);
    SetScaleWithText(dimData.dimFlags & kDimFlagScaleWithText);
}

// Besides measuring, this rewrites the points. The origin dimension gets its measured point set to
// its origin, so its value is 0; the others refresh point 0 from the linked origin and keep the
// stored one if the link fails. From origin (2,1) to (7,4) the value is 5 along x and 3 along y,
// never negative.
double ORD_GetValue(DimenClass* dim) {
    if (!dim || !dim->m_pts || dim->NumDefPts < 2) return 0.0;
    if (dim->dimData.dimFlags & kDimFlagOrdinateOrigin) {
        dim->m_pts[1] = dim->m_pts[0];
    } else {
        EntData* origin = nullptr;
        if (LINK_GetPLink(dim->m_links, kDimLinkOrdinateOrigin, 1, &origin) && origin &&
            origin->m_pts && origin->NumDefPts > 0)
            dim->m_pts[0] = origin->m_pts[0];
    }
    Pt3D axis = MeasureAxis(dim);
    if (!axis.normalize()) return 0.0;
    const double v = std::abs(Dot(dim->m_pts[1] - dim->m_pts[0], axis));
    return std::isfinite(v) ? v : 0.0;
}

// Works in steps that each measure the box left by the one before: fraction, rotation, attachment
// to the leader, tolerances, suffix, prefix, and last the over or under shift. Changing the order
// changes the boxes the later steps rely on.
short ORD_PositionText(DimenClass* dim) {
    if (!dim || !HasLeader(dim)) return 1;
    Pt3D dir;
    double angle = 0;
    TextAngle(dim, &dir, &angle);
    const Pt3D p1 = dim->m_pts[1], p2 = dim->m_pts[2];
    Pt3D unitDir = dir;
    unitDir.normalize();
    const double t = Dot(p2 - p1, unitDir);
    TextClass* num = Item(dim, kDimTextNumerator);
    TextClass* den = Item(dim, kDimTextDenominator);
    if (dim->StackedFraction() && num && den) {
        // Fraction parts are two thirds of the text height and sit on either side of the middle of
        // the box's far edge.
        const float h = float(0.6666 * dim->dimData.textHeight);
        num->SetHeight(h, 1);
        den->SetHeight(h, 1);
        Pt3D b[5];
        if (dim->GetCornerPoints(15, b)) {
            const Pt3D m = Mid(b[2], b[3]);
            num->m_pts[0] = m + Len(b[2] - b[3], 0.1 * h);
            den->m_pts[0] = m + Len(b[3] - b[2], 1.1 * h);
        }
        num->Regen();
        den->Regen();
    }
    // Rotation has to precede the next GetCornerPoints call, or the attachment edge would be
    // picked from an unrotated box.
    for (TextClass* text : dim->dimData.textPtr)
        if (text && std::abs(text->GetAngle(nullptr) - angle) > 1e-9) {
            text->SetAngle(float(angle));
            text->Regen();
        }
    Pt3D u = p2 - p1;
    u.normalize();
    Pt3D b[5];
    if (dim->GetCornerPoints(3, b)) {
        // Placements 3 and 4 keep e at the origin, so the block shifts by p2 as a whole and
        // AdjustOverUnderText settles it later.
        Pt3D e(0, 0, 0);
        const unsigned char place = dim->dimData.textPlacement;
        if (place == 1) {
            if (dim->m_flags.IsSubType(255) == kDimSubOrdinateH)
                e = Dot(dim->dimData.yAxis, u) > 0 ? Mid(b[0], b[3]) : Mid(b[1], b[2]);
            else
                e = Dot(dim->dimData.xAxis, u) > 0 ? Mid(b[0], b[1]) : Mid(b[2], b[3]);
        } else if (place == 2) {
            e = t > 0 ? Mid(b[0], b[1]) : Mid(b[2], b[3]);
        }
        dim->TranslateTextPtr(-1, p2 - e);
    }
    PositionToleranceText(dim);
    TextClass* t0 = Item(dim, kDimTextValue);
    if (TextClass* t5 = Item(dim, kDimTextSuffix); t5 && t0) {
        const double w5 = t5->GetTextWidth();
        Pt3D c[5], bb[5];
        Corners(t0, c);
        if (dim->GetCornerPoints(3, bb)) {
            // The suffix lines up with the value but starts just past the far edge of the box, so
            // it clears any tolerance text there.
            t5->m_pts[0] = Foot(c[3], bb[2], bb[3] - bb[2]) + Len(c[3] - c[0], 0.1);
            t5->SetAngle(t0->GetAngle(nullptr));
            t5->Regen();
            if (dim->dimData.textPlacement == 1)
                dim->TranslateTextPtr(-1, Len(bb[0] - bb[3], 0.5 * w5));
        }
    }
    if (TextClass* t6 = Item(dim, kDimTextPrefix); t6 && t0) {
        const double w6 = t6->GetTextWidth();
        Pt3D c[5];
        Corners(t0, c);
        // A prefix 10 wide starts 11 before the value, leaving a gap of 1. The block then moves
        // forward by 10, or by 5 in placement 1, where the extra width is shared between both
        // sides.
        t6->m_pts[0] = c[0] + Len(c[0] - c[3], 1.1 * w6);
        t6->SetAngle(t0->GetAngle(nullptr));
        t6->Regen();
        dim->TranslateTextPtr(-1,
                              Len(c[3] - c[0], dim->dimData.textPlacement == 1 ? 0.5 * w6 : w6));
    }
    AdjustOverUnderText(dim, dir);
    return 1;
}

// Axes come first because the text angle depends on them, and CalcText comes before positioning
// because the boxes depend on its texts. Display points aren't rebuilt here; ORD_CalcDisplayPts
// reads the text box for placements 3 and 4, so it belongs after this.
short ORD_Regen(DimenClass* dim) {
    if (!dim) return 0;
    Axes(dim);
    dim->UpdateFonts();
    dim->CalcText();
    Pt3D dir;
    double angle = 0;
    TextAngle(dim, &dir, &angle);
    dim->SetTextAngle(angle);
    dim->UpdateFonts();
    ORD_PositionText(dim);
    return 1;
}

// Builds the four-point jogged leader: a straight stub at each end and a slanted middle. With p1
// (0,0), p2 (5,20), the leader along y and a gap of 1, the points are (0,1), (0,6), (5,14) and
// (5,19). Without a leader the old points are cleared, but a zero axis leaves them in place.
void ORD_CalcDisplayPts(DimenClass* dim) {
    if (!dim) return;
    if (!HasLeader(dim)) {
        dim->AssignDPts(nullptr, 0, 0);
        return;
    }
    Pt3D a = LeaderAxis(dim);
    if (!a.normalize()) return;
    const Pt3D p1 = dim->m_pts[1], p2 = dim->m_pts[2];
    const double t = Dot(p2 - p1, a);
    const Pt3D q = p1 + Mul(a, t);
    const Pt3D g = Mul(a, dim->dimData.witnessGap);
    // Each stub is a quarter of the leader's extent along its axis.
    const Pt3D ap = Mul(a, 0.25 * (q - p1).length());
    Pt3D r[4];
    if (t > 0) {
        r[0] = p1 + g, r[3] = p2 - g, r[1] = r[0] + ap, r[2] = r[3] - ap;
    } else {
        r[0] = p1 - g, r[3] = p2 + g, r[1] = r[0] - ap, r[2] = r[3] + ap;
    }
    // For text over or under the line, the last point is pushed to the far end of the text box, so
    // the leader runs along the whole text.
    const unsigned char place = dim->dimData.textPlacement;
    Pt3D b[5];
    if ((place == 3 || place == 4) && dim->GetCornerPoints(0, b))
        r[3] = Foot(t > 0 ? b[3] : b[0], p2, a);
    // One non-finite coordinate drops the whole result and keeps the previous display points.
    for (Pt3D const& p : r)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    dim->AssignDPts(r, 0, 4);
}

// Draws from the display points alone, so ORD_CalcDisplayPts must have run; with fewer than four
// points nothing appears.
void ORD_Draw(DimenClass* dim, short mode) {
    if (!dim || !dim->m_dpts || dim->m_numDPts < 4) return;
    DimenViewHooks const& h = DIMEN_ViewHooks();
    if (!h.drawLine) return;
    for (int i = 0; i < 3; ++i)
        h.drawLine(Pt3D(dim->m_dpts[i]), Pt3D(dim->m_dpts[i + 1]), mode);
    const short type = dim->dimData.toleranceType;
    Pt3D box[5];
    // Type 7 draws all four sides, using the fifth point to close the box. Type 8 draws just the
    // last side, the underline.
    if ((type == 7 || type == 8) && dim->GetCornerPoints(32, box)) {
        if (type == 7)
            for (int i = 0; i < 4; ++i)
                h.drawLine(box[i], box[i + 1], mode);
        else
            h.drawLine(box[3], box[4], mode);
    }
}

// Adds the leader and tolerance frame to out as separate lines, computing the display points first
// if they are missing. A line that can't be allocated is skipped and the rest still go in.
void ORD_Explode(DimenClass* dim, kvoList& out) {
    if (!dim) return;
    if (!dim->m_dpts || dim->m_numDPts < 4) ORD_CalcDisplayPts(dim);
    if (!dim->m_dpts || dim->m_numDPts < 4) return;
    auto add = [&](Pt3D const& a, Pt3D const& b) {
        auto* line = new (std::nothrow) LineClass(a, b);
        if (!line) return;
        ENTU_CopyLayerFonts(dim, line);
        line->m_flags.membership = 0;
        line->Regen();
        out.Add(line);
    };
    for (int i = 0; i < 3; ++i)
        add(Pt3D(dim->m_dpts[i]), Pt3D(dim->m_dpts[i + 1]));
    // What the drawing adds for the boxed and underlined tolerance kinds.
    const short type = dim->dimData.toleranceType;
    Pt3D box[5];
    if ((type == 7 || type == 8) && dim->GetCornerPoints(32, box)) {
        if (type == 7)
            for (int i = 0; i < 4; ++i)
                add(box[i], box[i + 1]);
        else
            add(box[3], box[4]);
    }
}

// With points selected, mode 1 drags just those by the matrix's translation, modes 2 and 3
// transform everything, and other modes only regenerate. With no selection, the whole dimension is
// transformed as mode 2.
short OrdinateDim::Modify(short mode, Matrix4 m, Pt3D* pick) {
    const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
    const bool points = m_pts && NumDefPts > 0;
    if (points && SelectPIds() && m_numSelectPIds > 0) {
        if (mode == 1) {
            for (int32_t i = 0; i < m_numSelectPIds; ++i) {
                const int32_t id = SelectPIds()[i].id;
                if (id >= 0 && id < NumDefPts) m_pts[id] = m_pts[id] + t;
            }
            return Regen();
        }
        if (mode != 2 && mode != 3) return Regen();
    } else {
        mode = 2;
    }
    if (points) MAT_MultPts(NumDefPts, m_pts, m);
    // Axes are directions, so they go through the normals routine and not the one for points.
    Pt3D axes[3] = {dimData.zAxis, dimData.xAxis, dimData.yAxis};
    MAT_MultNormals(3, axes, m);
    dimData.zAxis = axes[0], dimData.xAxis = axes[1], dimData.yAxis = axes[2];
    for (TextClass* text : dimData.textPtr)
        if (text) text->Modify(mode, m, pick);
    if (m.Type() == MAT_TYPE_SCALE) ScaleValues(m.Scale(), 0, 1);
    return Regen();
}

EntData* OrdinateDim::Copy(Matrix4 const& m) {
    auto* copy = new (std::nothrow) OrdinateDim();
    if (!copy) return nullptr;
    if (m_pts && NumDefPts > 0) copy->AssignPts(m_pts, NumDefPts);
    copy->dimData = dimData;
    // The assignment above copied raw pointers. This one is cleared and the text slots are
    // replaced by copies below, so the two dimensions don't share them.
    copy->dimData.gdtData = nullptr;
    const Matrix4 identity;
    for (short i = 0; i < kDimTextSlots; ++i) {
        copy->dimData.textPtr[i] = nullptr;
        // Texts are copied untransformed because the Modify call at the end applies m to them;
        // passing m here would apply it twice.
        if (TextClass* text = dimData.textPtr[i])
            copy->dimData.textPtr[i] = static_cast<TextClass*>(text->Copy(identity));
    }
    // The flags carry the subtype, and the constructor set it to horizontal, so they must be in
    // place before Modify regenerates the copy.
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->m_flags.SetSelected(0);
    copy->Modify(2, m, nullptr);
    return copy;
}
