// The aligned section label: arrow tails beside the path's ends, the letters beyond them, the
// path drawn and exploded segment by segment, and ends that slide along the path's line.
#include "model/dimensions/ndimaligned.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/mat.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/dimensions/ndimsection.h"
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

// v set to the signed length s.
Pt3D Len(Pt3D v, double s) {
    // A zero-length direction gives no offset, so Tail then returns the path's end itself.
    if (!v.normalize()) return Pt3D(0, 0, 0);
    return Mul(v, s);
}

// The last two points are not on the path, so even a single segment needs four: with n = 4 the
// path runs from point 0 to point n - 3 = 1. Tail indexes n - 4 and relies on this test having
// passed.
bool HasPath(DimenClass const* dim) {
    return dim->m_pts && dim->NumDefPts >= 4;
}

// Any nonzero toleranceType reverses both arrows. Tail and the letter placement read the same
// sign, so the letters change sides together with the arrows.
double Sign(DimenClass const* dim) {
    return dim->dimData.toleranceType ? -1.0 : 1.0;
}

Pt3D Normal(DimenClass const* dim) {
    Pt3D n = dim->dimData.xAxis ^ dim->dimData.yAxis;
    if (!n.normalize()) return Pt3D(0, 0, 1);
    return n;
}

// The arrow tail beside the path's start (first) or end.
Pt3D Tail(DimenClass const* dim, bool first, Pt3D* across) {
    Pt3D const* p = dim->m_pts;
    const long n = dim->NumDefPts;
    // Each arrow stands square to its own end segment, so on a bent path the two can point
    // different ways. With p[0] = (0,0,0), p[1] = (10,0,0) and normal +z, v is (0,-10,0); an
    // offset of 5 puts the tail at (0,5,0), or at (0,-5,0) when flipped.
    const Pt3D v = first ? (p[1] - p[0]) ^ Normal(dim) : (p[n - 3] - p[n - 4]) ^ Normal(dim);
    if (across) *across = v;
    const Pt3D end = first ? p[0] : p[n - 3];
    return end - Len(v, Sign(dim) * dim->dimData.firstOffset);
}

bool Finite(Pt3D const& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

AlignedSectionDimen::AlignedSectionDimen() {
    m_flags.SetSubType(kDimSubAlignedSection);
    dimData.toleranceType = 1;
}

AlignedSectionDimen::AlignedSectionDimen(DimenStruct const* data) : DimenClass(data) {
    m_flags.SetSubType(kDimSubAlignedSection);
    // This overwrites the flag that came with data, so a caller who wants the other direction has
    // to call SetFlipDirection after construction.
    dimData.toleranceType = 1;
    DIMSetDimensionLayer(this);
}

// Only the flag is stored, as 0 or 1; arrows and letters stay where they are until the display
// points and texts are calculated again.
short AlignedSectionDimen::SetFlipDirection(short flip) {
    dimData.toleranceType = flip ? 1 : 0;
    return dimData.toleranceType;
}

void AS_CalcDisplayPts(DimenClass* dim) {
    if (!dim) return;
    if (!HasPath(dim)) {
        dim->AssignDPts(nullptr, 0, 0);
        return;
    }
    const long n = dim->NumDefPts;
    // AS_Draw and AS_Explode depend on this order: the two outer points are first and last, the
    // path's own ends lie between them.
    const Pt3D d[4] = {Tail(dim, true, nullptr), dim->m_pts[0], dim->m_pts[n - 3],
                       Tail(dim, false, nullptr)};
    // One NaN or infinite coordinate is enough to keep the previous display points.
    for (Pt3D const& p : d)
        if (!Finite(p)) return;
    dim->AssignDPts(d, 0, 4);
}

short AS_Position2PtText(DimenClass* dim) {
    if (!dim || !HasPath(dim)) return 1;
    TextClass* texts[2] = {dim->GetTextPtr(0), dim->GetTextPtr(1)};
    if (!texts[0] || !texts[1]) return 1;
    const double s = Sign(dim);
    for (int i = 0; i < 2; ++i) {
        TextClass* t = texts[i];
        t->SetAngle(0);
        Pt3D v;
        const Pt3D a = Tail(dim, i == 0, &v);
        Pt3D c[5];
        // The letter is measured as if it stood on the tail: corners 0 and 3 span its width,
        // corners 0 and 1 its height.
        t->GetCornerPoints(0, a, c);
        Pt3D w = c[3] - c[0];
        const double width = w.length(), height = (c[1] - c[0]).length();
        w.normalize();
        const double g = Dot(w, v);
        Pt3D at = a + Len(c[0] - c[1], height / 2);
        // A letter runs from its point along w. Where that would lead back over the arrow, it is
        // shifted by its full width: with s = 1 the tail lies against v, so if w and v both point
        // right, a letter 4 wide starts 4 left of the tail and ends on it.
        if ((g >= 0 && s > 0) || (g < 0 && s < 0)) at = at - Mul(w, width);
        t->AssignPts(&at, 1);
        t->Regen();
    }
    return 1;
}

short AS_Regen(DimenClass* dim) {
    if (!dim) return 0;
    AS_Position2PtText(dim);
    // The labelled drawing view is named after a short label.
    EntData* view = nullptr;
    if (LINK_GetCLink(dim->m_links, LINK_AUXVIEW_DIMENSION, 1, &view) && view) {
        const std::string text = dim->GetText();
        if (text.size() <= 3 && DIMEN_NameSectionViewProc)
            DIMEN_NameSectionViewProc(view, text.c_str());
    }
    return 1;
}

void AS_Draw(DimenClass* dim, short mode) {
    if (!dim || !dim->m_dpts || dim->m_numDPts < 4 || !HasPath(dim)) return;
    DimenViewHooks const& h = DIMEN_ViewHooks();
    DimenStruct const& d = dim->dimData;
    const Pt3D d0(dim->m_dpts[0]), d1(dim->m_dpts[1]), d2(dim->m_dpts[2]), d3(dim->m_dpts[3]);
    Pt3D z = d.zAxis;
    if (!z.normalize()) z = Pt3D(0, 0, 1);
    if (h.drawArrow) {
        const short kind = static_cast<short>(d.arrowType & 0xFF);
        const short absMode = static_cast<short>(std::abs(mode));
        h.drawArrow(d0, d1, z, d.arrowWidth, d.arrowHeight, kind, absMode);
        h.drawArrow(d3, d2, z, d.arrowWidth, d.arrowHeight, kind, absMode);
    }
    if (!h.drawLine) return;
    // The last segment ends at point n - 3: six points give 0-1, 1-2 and 2-3, and points 4 and 5
    // are left out.
    for (long i = 0; i + 1 <= dim->NumDefPts - 3; ++i)
        h.drawLine(dim->m_pts[i], dim->m_pts[i + 1], mode);
    h.drawLine(d0, d1, mode);
    h.drawLine(d2, d3, mode);
}

void AS_Explode(DimenClass* dim, kvoList& out) {
    if (!dim || !dim->m_dpts || dim->m_numDPts < 4 || !HasPath(dim)) return;
    DimenStruct const& d = dim->dimData;
    auto add = [&](Pt3D const& a, Pt3D const& b, int arrow) {
        auto* line = new (std::nothrow) LineClass(a, b);
        if (!line) return;
        ENTU_CopyLayerFonts(dim, line);
        pwLineFont& pen = line->m_flags.pen;
        // Both heads are switched off first, so a path segment (arrow 0) shows none. Arrow 1 puts
        // a head on a and arrow 2 on b, which for the two calls below means the outer points.
        pen.ShowArrowStart(0).ShowArrowEnd(0);
        const unsigned char kind = static_cast<unsigned char>(d.arrowType & 0x7F);
        if (arrow == 1) pen.SetArrowStart(kind).ShowArrowStart(1);
        if (arrow == 2) pen.SetArrowEnd(kind).ShowArrowEnd(1);
        if (arrow) pen.SetArrowLength(float(d.arrowWidth)).SetArrowWidth(float(d.arrowHeight));
        line->m_flags.membership = 0;
        line->Regen();
        out.Add(line);
    };
    add(Pt3D(dim->m_dpts[0]), Pt3D(dim->m_dpts[1]), 1);
    add(Pt3D(dim->m_dpts[2]), Pt3D(dim->m_dpts[3]), 2);
    // The path as it is drawn: through every one of its points.
    for (long i = 0; i + 1 <= dim->NumDefPts - 3; ++i)
        add(dim->m_pts[i], dim->m_pts[i + 1], 0);
}

short AS_Modify(DimenClass* dim, short mode, Matrix4 const& m, Pt3D* pick) {
    if (!dim) return 0;
    const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
    const short wasDeleted = dim->m_flags.IsDeleted(255);
    if (!dim->m_pts || dim->NumDefPts <= 0 || dim->m_numSelectPIds == 3 || !dim->SelectPIds())
        mode = 2;
    bool single = false;
    if (mode == 1) {
        const int32_t first = dim->m_numSelectPIds > 0 ? dim->SelectPIds()[0].id : -1;
        // Picking the middle point moves the whole label; picking point 0 or 2 moves that end
        // alone.
        if (first == 1) {
            mode = 2;
        } else if ((first == 0 || first == 2) && dim->NumDefPts >= 3) {
            Pt3D& p = dim->m_pts[first];
            // Both ends are copied before p, which refers to one of them, is written. With a =
            // (0,0,0), b = (10,0,0) and point 2 dragged by (3,4,0), moved is (13,4,0) and the end
            // lands on (13,0,0). Coinciding ends define no line, so the drag is then taken as it
            // is.
            const Pt3D a = dim->m_pts[0], b = dim->m_pts[2];
            Pt3D d = b - a;
            const Pt3D moved = p + t;
            if (d.normalize())
                p = a + Mul(d, Dot(moved - a, d));
            else
                p = moved;
            single = true;
        }
    }
    if (mode == 2 || mode == 3) {
        if (dim->m_pts && dim->NumDefPts > 0) MAT_MultPts(dim->NumDefPts, dim->m_pts, m);
        DimenStruct& d = dim->dimData;
        Pt3D axes[3] = {d.xAxis, d.yAxis, d.zAxis};
        MAT_MultNormals(3, axes, m);
        d.xAxis = axes[0], d.yAxis = axes[1], d.zAxis = axes[2];
        for (TextClass* text : d.textPtr)
            if (text) text->Modify(mode, m, pick);
    }
    // A slid end regenerates with the deleted flag set, puts the earlier state back, and returns
    // before LINK_SetRegenDue is reached.
    if (single) {
        dim->m_flags.SetDeleted(1);
        const short r = dim->Regen();
        dim->m_flags.SetDeleted(wasDeleted);
        return r;
    }
    const short r = dim->Regen();
    if (mode != 3) LINK_SetRegenDue(0, dim);
    return r;
}
