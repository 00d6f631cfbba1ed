// The rotated bounding box of groups and general solids: its creation, handles, drags, drawing,
// snap points, window rectangle and the placement of an entity from position, scale and angles.
#include "model/entities/bbox.h"

#include "foundation/geometry/mat.h"
#include "model/entities/entdata.h"
#include "model/entities/entsnap.h"
#include "model/entities/entutil.h"
#include "model/entities/undohooks.h"
#include "model/globals/globals.h"
#include "model/solids/solidsubtypes.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/system/sys_draw.h"
#include "platform/windows/windowhooks.h"

#include <algorithm>
#include <cmath>

namespace {

// Gives groups and plain or primitive solids a box of 14 points and turns each drag of a point
// into a matrix. CreateBBox fills points and placement from the entity's extents, and ModifyBBox
// then moves them by the active handle. CalcMatr goes the other way and builds matrices from a
// given placement, which UpdateEntToBBox applies in turn. The steps of a drag share gDrag, which
// the bboxDragStart flag resets. Matrix products act left to right: the leftmost factor meets the
// point first.
constexpr double kDegPerRad = 57.29577951308232;

// The drag state shared by all boxes: one drag at a time.
struct DragState {
    Pt3D previous{-1000000, -1000000, -1000000};
    // The product of the step matrices since the drag began.
    Matrix4 xform;
    Pt3D factors{1, 1, 1};
};
DragState gDrag;

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Pt3D Scaled(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}

Matrix4 Translation(Pt3D const& d) {
    Matrix4 m;
    m.translate(d.x, d.y, d.z);
    m.Type(MAT_TYPE_TRANSLATE);
    return m;
}

Matrix4 Rotation(int axis, double degrees) {
    Pt3D a(axis == 0, axis == 1, axis == 2);
    Matrix4 m;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), a, degrees, &m);
    return m;
}

// The angle of the direction (x, y) in its plane, in degrees (-180..180).
double PlaneAngle(double x, double y) {
    // Near-zero components are settled first, so r below is never zero and a null vector gives 0.
    if (std::fabs(x) < 1e-6) {
        if (std::fabs(y) < 1e-6) return 0.0;
        return y > 0 ? 90.0 : -90.0;
    }
    if (std::fabs(y) < 1e-6) return x > 0 ? 0.0 : 180.0;
    const double r = std::sqrt(x * x + y * y);
    if (x > 0) {
        double a = std::acos(std::clamp(std::fabs(x) / r, -1.0, 1.0)) * kDegPerRad;
        return y > 0 ? a : -a;
    }
    // In the left half plane the angle is measured from the Y axis and 90 is added: (-1, 1) gives
    // 45 + 90 = 135, and (-1, -1) gives -135.
    double a = std::acos(std::clamp(std::fabs(y) / r, -1.0, 1.0)) * kDegPerRad;
    return y > 0 ? a + 90.0 : -a - 90.0;
}

void Rotate(Pt3D* pts, int n, int axis, double degrees) {
    MAT_MultPts(n, pts, Rotation(axis, degrees));
}

// Groups and general solids.
bool CarriesBBox(FlagData const& f) {
    if (f.type == ENT_GROUP) return true;
    return f.type == ENT_SOLID && (f.subtype == kSolidPlain || f.subtype == kSolidPrimitive);
}

short Window() {
    return globals ? globals->m_curWindow : -1;
}

void ModToWin(Pt3D const& p, short* wx, short* wy) {
    // Without a view, model x and y serve as pixels, clamped first because casting a value outside
    // the range of short is undefined.
    if (curview) {
        curview->ModToWin(p.x, p.y, p.z, wx, wy);
        return;
    }
    *wx = static_cast<short>(std::clamp(std::round(p.x), -32768.0, 32767.0));
    *wy = static_cast<short>(std::clamp(std::round(p.y), -32768.0, 32767.0));
}

} // namespace

BBoxExtents::BBoxExtents(BBoxExtents const& other) {
    CopyFields(other);
}

BBoxExtents& BBoxExtents::operator=(BBoxExtents const& other) {
    if (this != &other) CopyFields(other);
    return *this;
}

// A new field must be added here too, since both copy operations rely on this list.
void BBoxExtents::CopyFields(BBoxExtents const& other) {
    std::copy(other.winRect, other.winRect + 4, winRect);
    std::copy(other.pts, other.pts + BBOX_NUM_PTS, pts);
    activeHandle = other.activeHandle;
    exists = other.exists;
    origin = other.origin;
    scale = other.scale;
    angles = other.angles;
}

// Takes the turns off from last to first: the X handle gives the Z angle, its remaining tilt gives
// the Y angle, and the Y handle then shows the X angle. This matches CalcMatr, which applies X,
// then Y, then Z.
void BBoxExtents::calcAngles() {
    Pt3D v[3] = {pts[11] - origin, pts[12] - origin, pts[13] - origin};
    const double az = PlaneAngle(v[0].x, v[0].y);
    Rotate(v, 3, 2, -az);
    double ay = 0.0;
    // The sign runs against z: an X handle at (1, 0, 1) gives -45.
    if (std::fabs(v[0].z) >= 1e-6) {
        const double r = std::sqrt(v[0].x * v[0].x + v[0].z * v[0].z);
        const double a = std::acos(std::clamp(std::fabs(v[0].x) / r, -1.0, 1.0)) * kDegPerRad;
        ay = v[0].z >= 0 ? -a : a;
    }
    Rotate(v, 3, 1, -ay);
    const double ax = PlaneAngle(v[1].y, v[1].z);
    angles = Pt3D(ax, ay, az);
}

// Hands out one shared blank box when the entity has none, so that reading neither needs a null
// test nor creates a box.
BBoxExtents const& EntData::BBox() const {
    static const BBoxExtents blank;
    return m_rare && m_rare->bbox ? *m_rare->bbox : blank;
}

// A box created here still has exists at 0, so HasBBox stays false until CreateBBox has filled it.
BBoxExtents& EntData::EditBBox() {
    std::unique_ptr<BBoxExtents>& box = Rare().bbox;
    if (!box) box = std::make_unique<BBoxExtents>();
    return *box;
}

bool EntData::HasBBox() const {
    return m_rare && m_rare->bbox && m_rare->bbox->exists && CarriesBBox(m_flags);
}

short EntData::CreateBBox() {
    if (!m_extents || BBox().exists || !CarriesBBox(m_flags)) return 0;
    BBoxExtents& box = EditBBox();
    // Set before the points are filled, because CreateRotBBPts and UpdateBBoxExtents return at
    // once while HasBBox is false.
    box.exists = 1;
    Pt3D m(1e12, 1e12, 1e12), M(-1e12, -1e12, -1e12);
    GetExtents(2, &m, &M);
    Pt3D* p = m_rare->bbox->pts;
    p[0] = Pt3D((m.x + M.x) / 2, (m.y + M.y) / 2, (m.z + M.z) / 2);
    p[1] = Pt3D(m.x, m.y, m.z);
    p[2] = Pt3D(M.x, m.y, m.z);
    p[3] = Pt3D(M.x, m.y, M.z);
    p[4] = Pt3D(m.x, m.y, M.z);
    // Repeats the first corner so that points 1 to 5 draw as a closed loop; point 10 does the same
    // for the other face.
    p[5] = p[1];
    p[6] = Pt3D(m.x, M.y, m.z);
    p[7] = Pt3D(M.x, M.y, m.z);
    p[8] = Pt3D(M.x, M.y, M.z);
    p[9] = Pt3D(m.x, M.y, M.z);
    p[10] = p[6];
    m_rare->bbox->origin = p[0];
    m_rare->bbox->scale = Pt3D(1, 1, 1);
    m_rare->bbox->angles = Pt3D(0, 0, 0);
    CreateRotBBPts(nullptr, nullptr, nullptr);
    UpdateBBoxExtents();
    return 1;
}

void EntData::CreateRotBBPts(Pt3D* x, Pt3D* y, Pt3D* z) {
    if (!HasBBox()) return;
    Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    if (x && y && z) {
        axes[0] = *x;
        axes[1] = *y;
        axes[2] = *z;
    }
    Pt3D* p = m_rare->bbox->pts;
    const Pt3D c = p[0];
    Pt3D g = Scaled(p[2] - p[1], 0.5), h = Scaled(p[6] - p[1], 0.5), l = Scaled(p[4] - p[1], 0.5);
    g = g * (BBOX_KOEF * g.length());
    h = h * (BBOX_KOEF * h.length());
    l = l * (BBOX_KOEF * l.length());
    auto longEnough = [](Pt3D const& v) { return v.length() > 1e-5; };
    // A flat box has one vanishing half edge, which gives no direction, so the unit normal of the
    // other two replaces it: for a box lying in XY that is X ^ Y = Z. With two edges missing
    // nothing is replaced.
    if (longEnough(g) && longEnough(h) && !longEnough(l))
        l = (g ^ h).normal();
    else if (longEnough(h) && longEnough(l) && !longEnough(g))
        g = (h ^ l).normal();
    else if (longEnough(l) && longEnough(g) && !longEnough(h))
        h = (l ^ g).normal();
    // Each axis takes the first half edge not perpendicular to it, with l as the last resort; the
    // sign of the dot product picks the side of the centre.
    for (int k = 0; k < 3; ++k) {
        Pt3D const& a = axes[k];
        Pt3D const* half = &l;
        if (std::fabs(Dot(a, g)) >= 1e-5)
            half = &g;
        else if (std::fabs(Dot(a, h)) >= 1e-5)
            half = &h;
        p[11 + k] = Dot(a, *half) > 0 ? c + *half : c - *half;
    }
}

// Without a box min and max stay untouched, so the caller must preset them or test HasBBox. The
// axis handles count as well as the outline.
void EntData::GetBBoxExtents(Pt3D& min, Pt3D& max) const {
    if (!HasBBox()) return;
    min = Pt3D(1e12, 1e12, 1e12);
    max = Pt3D(-1e12, -1e12, -1e12);
    for (Pt3D const& p : m_rare->bbox->pts) {
        min = Pt3D(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = Pt3D(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
}

void EntData::DrawBBox(short mode) {
    if (!HasBBox() || !globals || !globals->m_draw3D) return;
    ENTU_SetColor(this, mode, nullptr);
    Pt3D* p = m_rare->bbox->pts;
    pwLineFont* pen = &m_flags.pen;
    DSP_DrawLine(5, p + 1, pen, 2);
    DSP_DrawLine(5, p + 6, pen, 2);
    for (int i = 1; i <= 4; ++i) {
        Pt3D edge[2] = {p[i], p[i + 5]};
        DSP_DrawLine(2, edge, pen, 2);
    }
    for (int i = 1; i <= 10; ++i)
        DSP_DrawMarker(&p[i], 2);
    const RGB8 colours[3] = {RGB8(255, 0, 0), RGB8(0, 0, 255), RGB8(0, 255, 0)};
    for (int k = 0; k < 3; ++k) {
        G2D_setRGBcolor(colours[k]);
        Pt3D axis[2] = {p[0], p[11 + k]};
        DSP_DrawLine(2, axis, pen, 2);
        DSP_DrawMarker(&p[11 + k], 2);
    }
}

void EntData::UpdateBBoxSCData(bool flag) {
    if (!HasBBox()) return;
    SCObjectData* data = SC_EntityCache(this, flag ? 0 : 1);
    if (!data) return;
    long one = 1, ten = 10, three = 3;
    // The three runs of 1, 10 and 3 points must together cover all of pts.
    SC_CachePoints(data, 22, &m_rare->bbox->pts[0], &one);
    SC_CachePoints(data, 22, &m_rare->bbox->pts[1], &ten);
    SC_CachePoints(data, 22, &m_rare->bbox->pts[11], &three);
}

void EntData::UpdateBBoxExtents() {
    if (!HasBBox()) return;
    short left, top, right, bottom;
    WINDOW_DrawAreaLimits(Window(), &left, &top, &right, &bottom);
    short* r = m_rare->bbox->winRect;
    // Starts inverted so that points inside the area replace the limits: x from 100 to 300 in an
    // area of 0 to 800 gives 100 and 300. Nothing is clipped, so a point at 900 gives a maximum of
    // 900.
    r[0] = right;
    r[1] = bottom;
    r[2] = left;
    r[3] = top;
    for (Pt3D const& p : m_rare->bbox->pts) {
        short wx, wy;
        ModToWin(p, &wx, &wy);
        r[0] = std::min(r[0], wx);
        r[1] = std::min(r[1], wy);
        r[2] = std::max(r[2], wx);
        r[3] = std::max(r[3], wy);
    }
}

// Applies one drag step. m is input and output: moves use the matrix given, while corner and axis
// drags replace it with their own.
short EntData::ModifyBBox(short, Matrix4& m, Pt3D* pt) {
    if (!HasBBox()) return 0;
    BBoxExtents& box = *m_rare->bbox;
    Pt3D* p = box.pts;
    const int32_t handle = box.activeHandle;

    if (EntSnapEngine* snap = ENTSNAP_Engine(); snap && snap->bboxDragStart) {
        // Cleared at once, so that later steps of the same drag go on adding to gDrag.
        snap->bboxDragStart = 0;
        if (handle >= 0 && handle < BBOX_NUM_PTS) gDrag.previous = p[handle];
        gDrag.xform = Matrix4();
        gDrag.factors = Pt3D(1, 1, 1);
        if (pt) box.history.push_back(handle);
    }

    if (!pt) { // an undo step
        int32_t last = -1;
        if (!box.history.empty()) {
            last = box.history.back();
            box.history.pop_back();
        }
        // A pivot move left the entity in place, so undoing it must hand on an identity matrix.
        if (last == 0) {
            UNDO_SaveXForm(Matrix4());
            m = Matrix4();
        }
        return 1;
    }

    const Pt3D c = p[0];
    if (handle == -1) {
        // Scaling leaves the centre and axis handles alone, so the handles keep their length.
        if (m.Type() == MAT_TYPE_SCALE)
            MAT_MultPts(10, p + 1, m);
        else
            MAT_MultPts(BBOX_NUM_PTS, p, m);
        // Other matrices keep the stored origin. UpdateEntToBBox counts on this, as its turns pass
        // through the model origin and need the old place to come back to.
        if (m.Type() == MAT_TYPE_TRANSLATE) box.origin = p[0];
        gDrag.previous = *pt;
        return 1;
    }

    if (handle == 0) {
        gDrag.previous = *pt;
        m.Origin(c);
        MAT_MultPts(1, p, m);
        MAT_MultPts(3, p + 11, m);
        box.origin = p[0];
    } else if (handle >= 1 && handle <= 10) {
        // Only the direction of the step matters, not its length: away from the centre scales by
        // 1.1, towards it by 0.9. Two steps out give 1.21, but one out and one in give 0.99, not
        // 1.
        const Pt3D d = *pt - gDrag.previous, e = gDrag.previous - c;
        const double de = Dot(d, e);
        const double f = de > 0 ? BBOX_KOEF : (de < 0 ? 0.9 : 1.0);
        box.scale = Pt3D(box.scale.x * f, box.scale.y * f, box.scale.z * f);
        gDrag.factors = Pt3D(gDrag.factors.x * f, gDrag.factors.y * f, gDrag.factors.z * f);
        Matrix4 s;
        s.scale(f, f, f);
        m = Translation(c.neg()) * s * Translation(c);
        m.Origin(c);
        m.Type(MAT_TYPE_SCALE);
        MAT_MultPts(10, p + 1, m);
        box.origin = p[0];
    } else if (handle >= 11 && handle <= 13) {
        // Each handle turns about the next axis in the cycle: X about Y, Y about Z, Z about X.
        const int toward = handle == 11 ? 12 : (handle == 12 ? 13 : 11);
        const Pt3D P = (p[toward] - c).normal();
        Pt3D deeper = *pt;
        if (curview) {
            curview->ModToView(1, &deeper, 0);
            curview->ViewToMod(deeper.x, deeper.y, deeper.z - 10.0, &deeper.x, &deeper.y,
                               &deeper.z);
        } else {
            deeper.z -= 10.0;
        }
        const Pt3D O = (deeper - *pt).normal();
        double angle;
        // Meets the line of sight with the plane through the centre perpendicular to P. A line
        // almost parallel to that plane has no usable meeting point, so pixels decide instead.
        if (std::fabs(Dot(P, O)) > 1e-4) {
            const double t = -(Dot(P, *pt) - Dot(P, c)) / Dot(P, O);
            const Pt3D q = *pt + Scaled(O, t);
            const Pt3D u = (q - c).normal(), w = (p[handle] - c).normal();
            angle = std::acos(std::clamp(Dot(w, u), -1.0, 1.0)) * kDegPerRad;
            // acos gives no sign, so the cross product supplies it: with P along Y and the handle
            // along X, a point on +Z gives X ^ Z = -Y, hence -90.
            if (Dot((w ^ u).normal(), P) < 0) angle = -angle;
        } else {
            short x1, y1, x0, y0;
            ModToWin(*pt, &x1, &y1);
            ModToWin(gDrag.previous, &x0, &y0);
            // With window y growing downwards, 10 pixels right and 4 up make s = 6, so k is 0.12 +
            // 0.43 + 0.5 = 1.05 and the turn about 1.57 degrees.
            const double s = double(x1 - x0) + double(y1 - y0);
            const double k = std::fabs(s) > 28 ? 2.0 : s * s / 300.0 + std::fabs(s) / 14.0 + 0.5;
            // A step that does not move the pointer does not turn the box.
            angle = s == 0 ? 0.0 : (s > 0 ? k * 1.5 : k * -1.5);
        }
        MAT_RotateArbAxis(c, P, angle, &m);
        m.Type(MAT_TYPE_ROTATE);
        m.Origin(c);
        MAT_MultPts(BBOX_NUM_PTS, p, m);
        box.calcAngles();
        box.origin = p[0];
    }

    // Undo receives the whole drag so far, so this must come before m is cleared for a pivot move.
    gDrag.xform = gDrag.xform * m;
    gDrag.xform.Scale(gDrag.factors.x);
    UNDO_SaveXForm(gDrag.xform);
    if (handle == 0) m = Matrix4(); // a pivot move leaves the entity where it is
    gDrag.previous = *pt;
    return 1;
}

void EntData::CalcMatr(Pt3D& pt, int kind, Matrix4& m) {
    BBoxExtents const& box = BBox();
    const Pt3D o = box.origin;
    const Pt3D a = box.angles;
    auto toFrame = [&] {
        return Translation(o.neg()) * Rotation(2, -a.z) * Rotation(1, -a.y) * Rotation(0, -a.x);
    };
    switch (kind) {
    case 0: {
        const Pt3D d = pt - o;
        m = Translation(d);
        m.Origin(d);
        m.Type(MAT_TYPE_TRANSLATE);
        break;
    }
    case 1:
        m = toFrame();
        m.Type(MAT_TYPE_ROTATE3);
        break;
    case 2: {
        auto factor = [](double target, double current) {
            // The stored scale is absolute: a target of 3 over a current 2 gives 1.5. A current
            // value near zero gives 1 to avoid the division.
            return std::fabs(current) > 1e-12 ? target / current : 1.0;
        };
        const double fx = factor(pt.x, box.scale.x);
        Matrix4 s;
        s.scale(fx, factor(pt.y, box.scale.y), factor(pt.z, box.scale.z));
        s.Origin(Pt3D(0, 0, 0));
        s.Scale(fx);
        s.Type(MAT_TYPE_SCALE);
        m = s;
        break;
    }
    case 3:
        m = Rotation(0, a.x) * Rotation(1, a.y) * Rotation(2, a.z) * Translation(o);
        m.Type(MAT_TYPE_ROTATE3);
        break;
    case 4:
        m = toFrame() * Rotation(0, pt.x) * Rotation(1, pt.y) * Rotation(2, pt.z) * Translation(o);
        m.Type(MAT_TYPE_ROTATE3);
        break;
    default:
        break;
    }
}

// Moves the entity, takes its turn off, scales it, puts the turn back and then sets the new
// angles. Scaling between the turns keeps the factors on the box's own axes.
void EntData::UpdateEntToBBox(Pt3D& position, Pt3D& scale, Pt3D& angles) {
    BBoxExtents& box = EditBBox();
    const int32_t saved = box.activeHandle;
    box.activeHandle = -1;
    Pt3D zero(0, 0, 0);
    Pt3D* args[5] = {&position, &zero, &scale, &zero, &angles};
    for (int kind = 0; kind < 5; ++kind) {
        Matrix4 m;
        Pt3D arg = *args[kind];
        // Built inside the loop because the move of kind 0 can change the stored origin that later
        // kinds read.
        CalcMatr(arg, kind, m);
        Pt3D at = position; // a drag point, so that a box follows as a whole
        Modify(2, m, &at);
    }
    box.activeHandle = saved;
    // Stored only after the loop, which divides by the old scale and takes off the old angles.
    box.scale = scale;
    box.angles = angles;
}
