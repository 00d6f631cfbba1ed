// The conic-arc entity: its regeneration from the defining points, rho and the shoulder, its
// editing, breaking, trimming and projection, and its file record.

#include "model/curves/conic.h"

#include "foundation/filestream/fileio.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "model/curves/crvfit.h"
#include "model/curves/curveedit.h"
#include "model/curves/curverecord.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/curveutil.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/geomu_entity.h"
#include "model/geometry/v3view.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Rebuilds a conic arc from its defining points, draws it, and edits, splits and stores it. The
// subtype decides what is given and what is derived: 1 has two ends and an axis, 2 adds the slope
// control, and 3 adds a point of the arc from which rho is found. Regen turns those inputs into
// the slope control, shoulder and rho in m_conic, then has the modeler build the edge. Copying,
// moving and breaking therefore set points and data first and call Regen last. Undo saves m_conic
// as raw bytes beside the points.
constexpr char kSource[] = "modeling/cad_entities/curves/conutls";
constexpr short kRecordVersion = 1;

// Where the unbounded lines (a, a + da) and (b, b + db) meet; false when they do not.
bool MeetLines(Pt3D const& a, Pt3D const& da, Pt3D const& b, Pt3D const& db, Pt3D* at) {
    Pt3D pts[4] = {a, a + da, b, b + db};
    return V3Intersect(pts, at, nullptr, 0, 1, 0.0001) != 0;
}

// Rho must lie strictly between 0.5 and 1. At 0.5 the shoulder falls on the chord, and at 1 on the
// slope control. So 0.5 becomes 0.501 and 1 becomes 0.999, while 0.5005 passes unchanged.
double ClampRho(double rho) {
    if (rho <= 0.5) return 0.501;
    if (rho >= 1.0) return 0.999;
    return rho;
}

// The axis is a direction and goes through the normals' transform, while the shoulder and slope
// control are positions and take the points' transform.
void TransformData(ConicStruct& c, Matrix4 const& m) {
    MAT_MultPts(1, &c.shoulder, m);
    MAT_MultPts(1, &c.slopeCtl, m);
    MAT_MultNormals(1, &c.xAxis, m);
}

} // namespace

// q is A + B - S, the slope control mirrored through the chord's midpoint, and rho runs from q to
// S. With A (0,0), B (2,0) and S (1,1), q is (1,-1), so rho 0.75 gives (1,0.5), halfway between
// chord and slope control.
Pt3D CONIC_CalcShoulder(double rho, Pt3D const& A, Pt3D const& B, Pt3D const& S) {
    const Pt3D q = A - (S - B);
    return V3AffComb(rho, q, S);
}

ConicClass::ConicClass() {
    m_flags.SetType(ENT_CONIC);
    m_flags.shown = 1;
    if (cp) m_conic.xAxis = cp->CurXAxis();
}

ConicClass::ConicClass(Pt3D const& start, Pt3D const& end, Pt3D const& slopeCtl, double rho)
    : ConicClass() {
    // The points and the slope control have to be in place before CalcShld, which reads both.
    // Nothing is regenerated here, so the caller still has to call Regen to get an edge.
    m_flags.SetSubType(2);
    const Pt3D pts[3] = {start, end, slopeCtl};
    AssignPts(pts, 3);
    m_conic.slopeCtl = slopeCtl;
    m_conic.rho = rho;
    m_conic.shoulder = CalcShld(rho);
}

ConicClass::~ConicClass() = default;

void ConicClass::CopyData(ConicClass const* from) {
    if (from) m_conic = from->m_conic;
}

// Copies a full ConicStruct without knowing how long raw is. The caller must have checked the
// length, as RestoreConicData does.
void ConicClass::CopyData(long const* raw) {
    if (raw) std::memcpy(static_cast<void*>(&m_conic), raw, sizeof m_conic);
}

Pt3D ConicClass::CalcShld(double rho) const {
    if (!m_pts || NumDefPts < 2) return m_conic.shoulder;
    return CONIC_CalcShoulder(rho, m_pts[0], m_pts[1], m_conic.slopeCtl);
}

// Works backwards from a point of the arc to rho, using the point's barycentric weights u, v, w on
// start, slope control and end. The point need not be the shoulder, which lets EntBreak pass any
// point of a piece. Returns 1.0 when there are too few points or no barycentric solution.
double ConicClass::CalcRhoValue() {
    if (!m_pts || NumDefPts < 2) return 1.0;
    Pt3D h = m_conic.shoulder, a = m_pts[0], s = m_conic.slopeCtl, b = m_pts[1];
    double u = 0.0, v = 0.0, w = 0.0;
    if (!GEOMU_BarycentricCoords(h, a, s, b, &u, &v, &w)) return 1.0;
    // v / (2 sqrt(u w)) is the weight of the slope control in the conic's rational form, the
    // same for every point of the arc.
    const double d = 2.0 * std::sqrt(u * w);
    // The value kept when d is almost zero, as for a point at an end of the arc. A negative u * w
    // makes d a NaN, which fails the test as well and also leaves 1000.
    double k = 1000.0;
    if (d >= 0.0000001) {
        k = v / d;
        if (k < 0.001) k = 0.001;
        if (k > 1000.0) k = 1000.0;
    }
    // Inverts CONIC_CalcShoulder. For rho 0.75 the weights are 0.25, 0.5, 0.25, so d is 0.5, k is
    // 1 and (1 + 0.5) / (1 + 1) gives 0.75 again.
    return ClampRho((k + 0.5) / (k + 1.0));
}

// Changes the input from which the next Regen works and does not regenerate itself. For subtype 3
// rho is a derived value that Regen would overwrite, so the fourth point is moved to the matching
// shoulder instead.
short ConicClass::ModifyRho(double rho) {
    rho = ClampRho(rho);
    switch (m_flags.IsSubType(255)) {
    case 1:
    case 2:
        m_conic.rho = rho;
        break;
    case 3:
        if (m_pts && NumDefPts >= 4) m_pts[3] = CalcShld(rho);
        break;
    default:
        break;
    }
    return 1;
}

short ConicClass::Regen() {
    if (!RegenUpdateParents()) return 0;
    const long n = m_pts ? NumDefPts : 0;
    switch (m_flags.IsSubType(255)) {
    // The start tangent runs along the axis and the end tangent square to it in the plane of chord
    // and axis. Ends (0,0) and (2,1) with axis (1,0,0) give w (0,-1,0) and the slope control
    // (2,0). A chord parallel to the axis defines no plane and fails before m_conic is touched.
    case 1: {
        if (n < 2) return 0;
        const Pt3D x = m_conic.xAxis;
        const Pt3D v = (m_pts[1] - m_pts[0]) ^ x;
        if (v.length() <= 0.0001) return 0;
        const Pt3D w = v ^ x;
        if (w.length() <= 0.0001) return 0;
        Pt3D s;
        if (!MeetLines(m_pts[0], x, m_pts[1], w, &s)) return 0;
        m_conic.slopeCtl = s;
        m_conic.shoulder = CalcShld(m_conic.rho);
        break;
    }
    case 2:
        if (n < 3) return 0;
        m_conic.slopeCtl = m_pts[2];
        m_conic.shoulder = CalcShld(m_conic.rho);
        break;
    case 3:
        if (n < 4) return 0;
        m_conic.shoulder = m_pts[3];
        m_conic.slopeCtl = m_pts[2];
        // CalcRhoValue reads the shoulder and slope control from m_conic, so both assignments must
        // come first.
        m_conic.rho = CalcRhoValue();
        break;
    default:
        break;
    }
    const short built = GEI_CurveRegen(this);
    if (!built) return 0;
    CalcDisplayPts(0, 0.0);
    RegenFinish();
    return built;
}

short ConicClass::WriteOther(long file, char mode, short) {
    CurveRecordWriter frame(file, mode);
    FILEIO_write_short(file, mode, kRecordVersion);
    FILEIO_write_start(file, mode, "Conic");
    FILEIO_write_start(file, mode, "Rho");
    FILEIO_write_double(file, mode, m_conic.rho);
    FILEIO_write_end(file, mode);
    m_conic.slopeCtl.Write(file, mode, "Slope Control");
    m_conic.shoulder.Write(file, mode, "Should");
    m_conic.xAxis.Write(file, mode, "X-Axis");
    FILEIO_write_end(file, mode);
    frame.Finish();
    return ENT_READ_KEEP;
}

short ConicClass::ReadOther(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    if (!file) return ENT_READ_FAILED;
    CurveRecordReader record(file, mode);
    short version = 0;
    if (!record.ReadVersion(version)) return ENT_READ_FAILED;
    if (version != kRecordVersion) return record.Decline();
    // Read into a local, so a record that fails leaves the conic's data as it was. The two starts
    // match the nested "Conic" and "Rho" blocks of WriteOther, and the fields must keep its order.
    ConicStruct c;
    FILEIO_read_start(file, mode);
    FILEIO_read_start(file, mode);
    c.rho = FILEIO_read_double(file, mode);
    FILEIO_read_end(file, mode);
    c.slopeCtl.Read(file, mode, "Slope Control");
    c.shoulder.Read(file, mode, "Should");
    c.xAxis.Read(file, mode, "X-Axis");
    FILEIO_read_end(file, mode);
    const short result = record.Finish();
    if (result == ENT_READ_KEEP) m_conic = c;
    return result;
}

namespace {

// The conic's data block for a swapping undo record.
bool CaptureConicData(EntData* e, std::vector<unsigned char>& state) {
    auto* conic = e && e->m_flags.type == ENT_CONIC ? dynamic_cast<ConicClass*>(e) : nullptr;
    if (!conic) return false;
    const auto* block = reinterpret_cast<unsigned char const*>(&conic->Data());
    state.assign(block, block + sizeof(ConicStruct));
    return true;
}

} // namespace

void ConicClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, kSource, 234)) return;
    // The data block swaps with the conic's on every run, so that a move is redone as well.
    if (action == UNDO_MISC_DATA && undo)
        undo->SaveMiscState(this, CaptureConicData, RestoreConicData);
    RecordCurveUndo(action, flag);
}

short RestoreConicData(EntData* e, long* data, long length) {
    auto* conic = e && e->m_flags.type == ENT_CONIC ? dynamic_cast<ConicClass*>(e) : nullptr;
    if (!conic || !data || length < static_cast<long>(sizeof(ConicStruct))) return 0;
    conic->CopyData(data);
    return 1;
}

// Mode 1 shifts just the selected points and leaves the rest to Regen. Modes 2 and 3 transform all
// points together with m_conic, since a subtype 1 conic is derived from its axis. Without selected
// points the whole conic is transformed.
short ConicClass::Modify(short mode, Matrix4 m, Pt3D*) {
    if (!CURVE_HasSelectedPts(this)) mode = 2;
    if (mode == 1 && CURVE_HasSelectedPts(this)) {
        const Pt3D t = CURVE_Translation(m);
        for (int32_t i = 0; i < m_numSelectPIds; ++i) {
            const long index = CURVE_SelectedPt(this, i);
            if (index >= 0) m_pts[index] = m_pts[index] + t;
        }
    } else if (mode == 2 || mode == 3) {
        MAT_MultPts(NumDefPts, m_pts, m);
        TransformData(m_conic, m);
    }
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

ConicClass* ConicClass::Copy(Matrix4 const& m) {
    auto* copy = new (std::nothrow) ConicClass();
    if (!copy) return nullptr;
    if (NumDefPts > 0 && (!copy->AssignPts(m_pts, NumDefPts) || !copy->m_pts)) {
        delete copy;
        return nullptr;
    }
    MAT_MultPts(copy->NumDefPts, copy->m_pts, m);
    copy->m_conic = m_conic;
    TransformData(copy->m_conic, m);
    // Regen branches on the subtype, so the flags have to be copied before it runs.
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->Regen();
    return copy;
}

void ConicClass::Draw(short mode) {
    if (!DrawPostScriptPieces()) EntData::Draw(mode);
    const short shown = mode == 4 ? 0 : (mode == 1 && m_flags.selected ? 10 : mode);
    const unsigned char subtype = m_flags.IsSubType(255);
    if ((subtype == kConicSlope || subtype == kConicShoulder) &&
        (m_flags.displayBits & ENT_SHOW_POINTS) && m_pts && NumDefPts >= 3) {
        ENTU_SetColor(this, shown, nullptr);
        DSP_DrawDashedVector(m_pts[0], m_pts[2]);
        DSP_DrawDashedVector(m_pts[1], m_pts[2]);
    }
    if (m_flags.displayBits & ENT_SHOW_CURVATURE) DrawCurvature(shown);
    if (m_flags.displayBits & ENT_SHOW_DIRECTION) DrawDirection(shown);
}

// Works from the parameter t and does not use the point. The pieces are handed over in EntList,
// cleared first so that an early return leaves two nulls. The original stays in place, and
// TrimCurve marks it deleted.
void ConicClass::EntBreak(short, double t, Pt3D const&) {
    EntList[0] = EntList[1] = nullptr;
    // A break at an end would leave a piece of no length.
    if (!thelist || !m_pts || NumDefPts < 2 || !(t > 0.0 && t < 1.0)) return;
    Pt3D P, tangent;
    if (!CalcOnePoint(1, t, &P, &tangent)) return;
    const Pt3D A = m_pts[0], B = m_pts[1], S = m_conic.slopeCtl;
    // Each piece is the same conic: its ends, the tangents there and one more point of the
    // arc fix it. The tangent lines at P meet those at A and B.
    Pt3D X = A, Y = B;
    if (!MeetLines(A, S - A, P, tangent, &X)) X = A;
    if (!MeetLines(B, S - B, P, tangent, &Y)) Y = B;
    Pt3D mid0, mid1;
    // The extra points are taken midway in parameter: a break at 0.4 uses 0.2 and 0.7. The second
    // piece runs from B back to P.
    CalcOnePoint(1, t / 2.0, &mid0, nullptr);
    CalcOnePoint(1, (t + 1.0) / 2.0, &mid1, nullptr);
    const Pt3D first[4] = {A, P, X, mid0};
    const Pt3D second[4] = {B, P, Y, mid1};
    ConicClass* pieces[2] = {CONIC_Create4Pt(first), CONIC_Create4Pt(second)};
    for (int i = 0; i < 2; ++i) {
        ConicClass* piece = pieces[i];
        if (!piece) continue;
        if (!thelist->Insert(piece)) {
            delete piece;
            continue;
        }
        piece->m_flags.pen = m_flags.pen;
        EntList[i] = piece;
    }
}

short ConicClass::TrimCurve(Pt3D const& at, short side) {
    Pt3D foot;
    // ProjectPoint also reads this value on entry, where -10 asks for an unclamped parameter, so
    // it has to be set.
    double u = 0.0;
    ProjectPoint(0, at, &foot, nullptr, &u);
    if (u < 0.00001 || u > 0.9999) return 0;
    EntBreak(1, u, foot);
    m_flags.SetDeleted(1);
    EntData* trimmed = side == 1 ? EntList[0] : EntList[1];
    if (trimmed) trimmed->m_flags.SetDeleted(1);
    return 2;
}

EntData* ConicClass::ProjectCurve(Pt3D const& planePoint, Pt3D const& planeNormal, short) {
    Pt3D n;
    GEOMU_NormFromEntity(this, &n);
    const double c = planeNormal.x * n.x + planeNormal.y * n.y + planeNormal.z * n.z;
    // Between parallel planes the projection is a plain shift along the normal, so moving the
    // defining points keeps the exact conic. The absolute value accepts opposite normals. Other
    // planes get a fitted curve, or null when the fit makes none.
    if (CURVE_IsPlanar(this) && std::fabs(c) > 0.999999) {
        ConicClass* copy = Copy(Matrix4());
        if (!copy) return nullptr;
        for (int32_t i = 0; i < copy->NumDefPts; ++i)
            copy->m_pts[i] = V3ProjPtPlane(copy->m_pts[i], planeNormal, planePoint);
        copy->Regen();
        return copy;
    }
    CurveClass* result = nullptr;
    CRVFit_ProjectCurve(this, planePoint, planeNormal, &result);
    return result;
}

ConicClass* CONIC_Create3Pt(Pt3D const* three, double rho) {
    if (!three) return nullptr;
    auto* conic = new (std::nothrow) ConicClass();
    if (!conic) return nullptr;
    conic->m_flags.SetSubType(2);
    // Rho must be set before Regen, which places the shoulder from it.
    conic->Rho(rho);
    if (!conic->AssignPts(three, 3) || !conic->Regen()) {
        delete conic;
        return nullptr;
    }
    return conic;
}

// The points are start, end, slope control and one point of the arc, in that order. CalcRhoValue
// needs the points, shoulder and slope control already set.
ConicClass* CONIC_Create4Pt(Pt3D const* four) {
    if (!four) return nullptr;
    auto* conic = new (std::nothrow) ConicClass();
    if (!conic) return nullptr;
    conic->m_flags.SetSubType(3);
    if (!conic->AssignPts(four, 4)) {
        delete conic;
        return nullptr;
    }
    conic->Should(four[3]);
    conic->SlopeCtl(four[2]);
    conic->Rho(conic->CalcRhoValue());
    conic->Regen();
    return conic;
}
