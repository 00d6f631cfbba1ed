// Linear dimensions: the geometry of extension lines and dimension line, one regeneration, the
// measured value, extents, drawing, explosion and transforms.
#include "model/dimensions/ndimlinear.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/dimensions/ndimkinds.h"
#include "model/entities/entutil.h"
#include "model/geometry/v3view.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

Pt3D Mul(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool Finite(Pt3D const& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

Pt3D Unit(Pt3D v) {
    v.normalize();
    return v;
}

// The plane normal, (0, 0, 1) for a record whose axes were never set.
Pt3D Normal(DimenClass const* dim) {
    Pt3D z = dim->dimData.zAxis;
    if (!z.normalize()) return Pt3D(0, 0, 1);
    return z;
}

// p moved into the plane through q with normal n.
Pt3D InPlane(Pt3D const& p, Pt3D const& q, Pt3D const& n) {
    // n must have unit length: its length enters twice, so a normal of length 2 would move p four
    // times too far.
    return p - Mul(n, Dot(p - q, n));
}

bool IsZero(Pt3D const& p) {
    return std::abs(p.x) < 1e-6 && std::abs(p.y) < 1e-6 && std::abs(p.z) < 1e-6;
}

bool RecordFinite(DimenStruct const& d) {
    for (double v : {d.witnessGap, d.witnessOver, d.firstOffset, d.textOffset, d.arrowLeader,
                     d.arrowWidth, d.arrowHeight})
        if (!std::isfinite(v)) return false;
    return Finite(d.xAxis) && Finite(d.yAxis) && Finite(d.zAxis);
}

// The plane axes of a record whose axes were never set: the standard plane.
void DefaultAxes(DimenClass* dim) {
    DimenStruct& d = dim->dimData;
    // Without a usable X or Y axis all three are replaced together, so that they still fit each
    // other; a missing normal alone is rebuilt from the two axes that are there.
    if (d.xAxis.length() < 1e-9 || d.yAxis.length() < 1e-9) {
        d.xAxis = Pt3D(1, 0, 0);
        d.yAxis = Pt3D(0, 1, 0);
        d.zAxis = Pt3D(0, 0, 1);
    } else if (d.zAxis.length() < 1e-9) {
        d.zAxis = d.xAxis ^ d.yAxis;
    }
}

} // namespace

HVPDim::HVPDim() {
    m_flags.SetSubType(kDimSubHorizontal);
    SetScaleWithText(dimData.dimFlags & kDimFlagScaleWithText);
}

HVPDim::HVPDim(DimenStruct const* data, unsigned char subtype) : DimenClass(data) {
    m_flags.SetSubType(subtype);
    SetScaleWithText(dimData.dimFlags & kDimFlagScaleWithText);
}

void HVP_GetExtensionAxis(DimenClass const* dim, Pt3D* m, Pt3D* e) {
    if (!dim || !m || !e) return;
    DimenStruct const& d = dim->dimData;
    Pt3D u(0, 0, 0);
    if (dim->m_pts && dim->NumDefPts >= 2) u = Unit(dim->m_pts[1] - dim->m_pts[0]);
    switch (dim->m_flags.IsSubType(255)) {
    // e is the measured direction turned a quarter turn counterclockwise, so it changes side with
    // the order of the points. On the standard plane, points from (0,0) to (10,0) give +Y and from
    // (10,0) to (0,0) give -Y; a vertical dimension from (0,0) to (0,10) gives -X. The sign of
    // firstOffset counts along this e.
    case kDimSubHorizontal:
        *m = d.xAxis;
        *e = Dot(u, d.xAxis) < 0 ? Mul(d.yAxis, -1) : d.yAxis;
        break;
    case kDimSubVertical:
        *m = d.yAxis;
        *e = Dot(u, d.yAxis) >= 0 ? Mul(d.xAxis, -1) : d.xAxis;
        break;
    case kDimSubMinDistance:
    case kDimSubParallel:
        *m = u;
        *e = d.zAxis ^ u;
        break;
    // Other subtypes leave m and e as the caller set them, so callers must preset both.
    default:
        break;
    }
}

Pt3D HVP_GetExtensionAxis(DimenClass const* dim) {
    if (!dim) return Pt3D(0, 1, 0);
    Pt3D m(0, 0, 0), e = dim->dimData.yAxis;
    HVP_GetExtensionAxis(dim, &m, &e);
    return e;
}

void DIMEN_UpdateFirstOffset(DimenClass* dim) {
    if (!dim || !dim->m_pts || dim->NumDefPts != 3) return;
    Pt3D m(0, 0, 0), e(0, 0, 0);
    HVP_GetExtensionAxis(dim, &m, &e);
    if (!e.normalize()) return;
    Pt3D const* p = dim->m_pts;
    // f0 and f1 are the feet of the two extension lines on the dimension line through P2. For a
    // horizontal dimension with P0 (0,0), P1 (10,2) and P2 (5,5) the distances are 5 and 3, so the
    // nearer P1 decides and firstOffset becomes 3.
    const Pt3D f0 = p[0] + Mul(e, Dot(p[2] - p[0], e));
    const Pt3D f1 = p[1] + Mul(e, Dot(p[2] - p[1], e));
    const double d0 = (f0 - p[0]).length(), d1 = (f1 - p[1]).length();
    const Pt3D v = d1 > d0 ? f0 - p[0] : f1 - p[1];
    const double f = d1 > d0 ? d0 : d1;
    dim->dimData.firstOffset = Dot(v, e) < 0 ? -std::abs(f) : f;
}

short HVP_CalcLeadersExtensions(DimenClass* dim) {
    if (!dim || !dim->m_pts || dim->NumDefPts < 2) return 0;
    Pt3D m(0, 0, 0), e(0, 0, 0);
    HVP_GetExtensionAxis(dim, &m, &e);
    if (!e.normalize()) return 0;
    DimenStruct const& d = dim->dimData;
    // Copies, because AssignPts below gives the dimension a new set of points while p0 and p1 are
    // still needed.
    const Pt3D p0 = dim->m_pts[0], p1 = dim->m_pts[1];
    Pt3D line0, line1;
    if (dim->NumDefPts == 2) {
        // The offset counts from the point lying farther along e, and the other end is brought
        // level with it. With P0 (0,0), P1 (10,2) and firstOffset 3 the line runs at Y = 5 over
        // both.
        const double t = Dot(p1 - p0, e);
        if (t > 0) {
            line1 = p1 + Mul(e, d.firstOffset);
            line0 = p0 + Mul(e, Dot(line1 - p0, e));
        } else {
            line0 = p0 + Mul(e, d.firstOffset);
            line1 = p1 + Mul(e, Dot(line0 - p1, e));
        }
        // From here on the dimension has three points: P2 in the middle of the line fixes its
        // place, and later calls take the other branch.
        const Pt3D pts[3] = {p0, p1, Mul(line0 + line1, 0.5)};
        if (!dim->AssignPts(pts, 3)) return 0;
        DIMEN_UpdateFirstOffset(dim);
    } else {
        const Pt3D p2 = dim->m_pts[2];
        line0 = p0 + Mul(e, Dot(p2 - p0, e));
        line1 = p1 + Mul(e, Dot(p2 - p1, e));
    }
    // Gap and overshoot run from each measured point towards the dimension line, on whichever
    // side of the point it lies.
    const double s0 = Dot(line0 - p0, e) < 0 ? -1.0 : 1.0;
    const double s1 = Dot(line1 - p1, e) < 0 ? -1.0 : 1.0;
    dim->witnessPts[0] = p0 + Mul(e, s0 * d.witnessGap);
    dim->witnessPts[1] = line0 + Mul(e, s0 * d.witnessOver);
    dim->witnessPts[2] = p1 + Mul(e, s1 * d.witnessGap);
    dim->witnessPts[3] = line1 + Mul(e, s1 * d.witnessOver);
    // Only the dimension line is flattened, and only after the extension lines are set: the second
    // extension line still ends at the depth of its own measured point.
    line1 = InPlane(line1, line0, Normal(dim));
    // Both halves span the whole line until HVP_TrimLeaders cuts them. HVP_GetTextPercent and the
    // trimming read points 0 and 1 as the untrimmed ends right after this call.
    dim->dimLinePts[0] = dim->dimLinePts[2] = line0;
    dim->dimLinePts[1] = dim->dimLinePts[3] = line1;
    return 1;
}

short HVP_Regen(DimenClass* dim, short followParents) {
    if (!dim || !dim->m_pts || dim->NumDefPts < 2) return 0;
    DefaultAxes(dim);
    const int32_t n = std::min<int32_t>(dim->NumDefPts, 3);
    Pt3D before[3];
    // Kept before the links are followed, since a parent can move the points to where no layout is
    // possible.
    std::copy(dim->m_pts, dim->m_pts + n, before);
    if (followParents) HVP_UpdateLinkedDimension(dim);
    bool usable = RecordFinite(dim->dimData);
    for (int32_t i = 0; i < dim->NumDefPts && usable; ++i)
        usable = Finite(dim->m_pts[i]);
    if (usable) {
        Pt3D m(0, 0, 0), e(0, 0, 0);
        HVP_GetExtensionAxis(dim, &m, &e);
        usable = Finite(e) && e.length() > 1e-9;
    }
    if (!usable) {
        // Coinciding points of a parallel dimension, or a damaged record: the previous layout
        // stays, and so do the points it was made from.
        std::copy(before, before + std::min<int32_t>(n, dim->NumDefPts), dim->m_pts);
        return 0;
    }
    // Read before the layout, which turns a two-point dimension into a three-point one and updates
    // its offset itself.
    const bool hadLine = dim->NumDefPts >= 3;
    if (!HVP_CalcLeadersExtensions(dim)) return 0;
    // The stored offset follows the line's point, so that a record read back (which places the
    // line from the offset) puts it where it was.
    if (hadLine) DIMEN_UpdateFirstOffset(dim);
    // CalcText measures the value text to place the tolerances: a text just read must have
    // the dimension's font and height first.
    dim->UpdateFonts();
    dim->CalcText();
    dim->UpdateFonts();
    // Placement needs the untrimmed line and the finished texts; trimming needs the outline of the
    // texts where they were placed. Trimming first would cut the line around an old text position.
    HVP_PositionText(dim);
    HVP_TrimLeaders(dim);
    dim->RotatePlotterText();
    return 1;
}

double HVP_GetValue(DimenClass const* dim) {
    if (!dim) return 0.0;
    // Points 0 and 3 carry the arrowheads and stay the two ends of the measured line in each
    // trimmed layout; one layout exchanges them, which leaves the distance as it is. So the value
    // is the same before and after trimming.
    const Pt3D a = dim->dimLinePts[0];
    const Pt3D b = InPlane(dim->dimLinePts[3], a, Normal(dim));
    return (b - a).length();
}

void HVP_GetExtents(DimenClass const* dim, short mode, Pt3D* min, Pt3D* max) {
    if (!dim || !min || !max) return;
    Pt3D pts[8];
    std::copy(dim->witnessPts, dim->witnessPts + 4, pts);
    std::copy(dim->dimLinePts, dim->dimLinePts + 4, pts + 4);
    V3GetDExtents(pts, 8, 0, mode, min, max);
    // For this arrow kind the box grows by a fixed 0.1 along its diagonal at each end, whatever
    // its size: a 30 by 40 box gains 0.06 in X and 0.08 in Y on each side. A box without size is
    // left alone.
    if ((dim->dimData.arrowType & 0xFF) == 6) {
        Pt3D d = *max - *min;
        if (d.normalize()) {
            d = Mul(d, 0.1);
            *min = *min - d;
            *max = *max + d;
        }
    }
}

namespace {

// The direction an arrowhead at tip points: away from `from`, or along the other half when its
// own half has no length.
Pt3D ArrowFrom(Pt3D const& tip, Pt3D const& from, Pt3D const& otherTip, Pt3D const& otherFrom) {
    if ((tip - from).length() > 1e-9) return from;
    Pt3D d = otherFrom - otherTip;
    if (!d.normalize()) d = Pt3D(1, 0, 0);
    return tip - d;
}

} // namespace

void HVP_Draw(DimenClass* dim, short mode) {
    if (!dim) return;
    if (IsZero(dim->dimLinePts[0]) && IsZero(dim->dimLinePts[1])) dim->Regen();
    DimenViewHooks const& h = DIMEN_ViewHooks();
    DimenStruct const& d = dim->dimData;
    Pt3D const* l = dim->dimLinePts;
    const Pt3D z = Normal(dim);
    const short kind = static_cast<short>(d.arrowType & 0xFF);
    const short absMode = static_cast<short>(std::abs(mode));
    if (h.drawArrow) {
        h.drawArrow(l[0], ArrowFrom(l[0], l[1], l[3], l[2]), z, d.arrowWidth, d.arrowHeight, kind,
                    absMode);
        h.drawArrow(l[3], ArrowFrom(l[3], l[2], l[0], l[1]), z, d.arrowWidth, d.arrowHeight, kind,
                    absMode);
    }
    if (!h.drawLine) return;
    h.drawLine(l[0], l[1], mode);
    h.drawLine(l[2], l[3], mode);
    if (d.witnessStart) h.drawLine(dim->witnessPts[0], dim->witnessPts[1], mode);
    if (d.witnessEnd) h.drawLine(dim->witnessPts[2], dim->witnessPts[3], mode);
    Pt3D box[5];
    // The fifth corner closes the outline on the first, so four segments draw the box, while the
    // last one alone, from corner 3 back to corner 0, is the underline.
    if ((d.toleranceType == 7 || d.toleranceType == 8) && dim->GetCornerPoints(0x20, box)) {
        if (d.toleranceType == 7)
            for (int i = 0; i < 4; ++i)
                h.drawLine(box[i], box[i + 1], mode);
        else
            h.drawLine(box[3], box[4], mode);
    }
}

void HVP_Explode(DimenClass* dim, kvoList& out) {
    if (!dim) return;
    DimenStruct const& d = dim->dimData;
    // arrow is 0 for none, 1 for a head at a, 2 for a head at b; the halves are added so that the
    // heads fall on points 0 and 3. A line that cannot be allocated is skipped and the rest still
    // go out.
    auto add = [&](Pt3D const& a, Pt3D const& b, int arrow) {
        auto* line = new (std::nothrow) LineClass(a, b);
        if (!line) return;
        ENTU_CopyLayerFonts(dim, line);
        pwLineFont& pen = line->m_flags.pen;
        pen.ShowArrowStart(0).ShowArrowEnd(0);
        if (arrow) {
            const unsigned char kind = static_cast<unsigned char>(d.arrowType & 0x7F);
            if (arrow == 1)
                pen.SetArrowStart(kind).ShowArrowStart(1);
            else
                pen.SetArrowEnd(kind).ShowArrowEnd(1);
            // The names cross over here: arrowWidth in the record is the arrow length of the pen,
            // and arrowHeight is the pen's arrow width.
            pen.SetArrowLength(float(d.arrowWidth)).SetArrowWidth(float(d.arrowHeight));
        }
        line->m_flags.membership = 0;
        line->Regen();
        out.Add(line);
    };
    add(dim->dimLinePts[0], dim->dimLinePts[1], 1);
    add(dim->dimLinePts[2], dim->dimLinePts[3], 2);
    if (d.witnessStart) add(dim->witnessPts[0], dim->witnessPts[1], 0);
    if (d.witnessEnd) add(dim->witnessPts[2], dim->witnessPts[3], 0);
    // What the drawing adds for the boxed and underlined tolerance kinds.
    Pt3D box[5];
    if ((d.toleranceType == 7 || d.toleranceType == 8) && dim->GetCornerPoints(0x20, box)) {
        if (d.toleranceType == 7) {
            for (int i = 0; i < 4; ++i)
                add(box[i], box[i + 1], 0);
        } else {
            add(box[3], box[4], 0);
        }
    }
}

short HVP_Modify(DimenClass* dim, short mode, Matrix4 const& m, Pt3D* pick) {
    if (!dim) return 0;
    // The translation sits in row 3 of the matrix. Dragging single points uses it alone; a
    // rotation or scale in m takes effect only when the whole dimension is transformed.
    const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
    DimenStruct& d = dim->dimData;
    // With each defining point selected, a point drag is the same as moving the whole dimension,
    // texts and axes included.
    if ((dim->m_numSelectPIds > 0 && dim->m_numSelectPIds == dim->NumDefPts) ||
        dim->m_flags.ChkBitFlag(0x40000000u, 1))
        mode = 2;
    auto whole = [&] {
        if (dim->m_pts && dim->NumDefPts > 0) MAT_MultPts(dim->NumDefPts, dim->m_pts, m);
        Pt3D axes[3] = {d.xAxis, d.yAxis, d.zAxis};
        MAT_MultNormals(3, axes, m);
        d.xAxis = axes[0], d.yAxis = axes[1], d.zAxis = axes[2];
        for (TextClass* text : d.textPtr)
            if (text) text->Modify(mode == 1 ? 2 : mode, m, pick);
    };
    if (mode == 2 || mode == 3) {
        whole();
    } else if (mode == 1 && dim->m_pts) {
        // The points picked: defining points by index, and the text standing for P2.
        bool moved[3] = {false, false, false};
        int count = 0;
        for (int32_t i = 0; dim->SelectPIds() && i < dim->m_numSelectPIds; ++i) {
            const int32_t id = dim->SelectPIds()[i].id;
            const short k = dim->SelectPIds()[i].kind;
            // A point picked twice counts once, so that the count below tells one moved measured
            // point from two.
            if ((k == 1 || k == 3) && id >= 0 && id < std::min<int32_t>(dim->NumDefPts, 3) &&
                !moved[id]) {
                moved[id] = true;
                ++count;
            }
        }
        if (!count) {
            if (dim->NumDefPts == 3) {
                // Back onto the plane along the line of sight, so that the text stays under
                // the cursor when the plane is seen at an angle.
                const Pt3D moved2 = dim->m_pts[2] + t;
                Pt3D sight;
                DimenKindDrawHooks const& k = DIMEN_KindDrawHooks();
                dim->m_pts[2] = k.viewDir && k.viewDir(&sight)
                                    ? V3ProjPoint(moved2, sight, Normal(dim), dim->m_pts[0])
                                    : InPlane(moved2, dim->m_pts[0], Normal(dim));
                DIMEN_UpdateFirstOffset(dim);
            } else {
                mode = 2;
                whole();
            }
        } else {
            // Taken before the points move, because it lays the line out from the current points.
            const double p = HVP_GetTextPercent(dim);
            for (int i = 0; i < 3; ++i)
                if (moved[i]) dim->m_pts[i] = dim->m_pts[i] + t;
            if (!moved[2] && dim->NumDefPts == 3) {
                // One measured point moved: P2 keeps its fraction of the new line. With P0 (0,0),
                // P1 (10,0), P2 (5,3) and P1 dragged by 10 in X, the line becomes (0,3) to (20,3)
                // and P2 goes to (10,3). With both moved, P2 simply shifts along with them.
                if (count == 1) {
                    HVP_CalcLeadersExtensions(dim);
                    dim->m_pts[2] =
                        dim->dimLinePts[0] + Mul(dim->dimLinePts[1] - dim->dimLinePts[0], p);
                } else {
                    dim->m_pts[2] = dim->m_pts[2] + t;
                }
            } else if (moved[2]) {
                DIMEN_UpdateFirstOffset(dim);
            }
        }
    }
    return dim->Regen();
}
