// The own-data surface: its value block, frame geometry, handles, copies, undo and file record.

#include "model/surfaces/surf.h"

#include "foundation/base/safemalloc.h"
#include "foundation/filestream/fileio.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/units/units.h"
#include "model/curves/curverecord.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entsnap.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/geifacets.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Holds the value block, frame and points of a surface kept as plain data, and turns, sizes,
// copies, saves and reads it. The current frame is derived from a base frame and two angles:
// RotateToAngle restores the base, has Scale rebuild a plane's points, then turns points and frame
// together. Undo, copying and reading move the SurfStruct part as one block, and the facets
// pointer is handled apart because the surface frees it. WriteOther and ReadOther must go through
// the same fields in the same order.
constexpr double kPi = 3.14159265358979323846;
// ReadOther drops a record with a higher version, so a new field needs a new number here, a place
// after the existing fields and its own version test when read.
constexpr short kCurrentVersion = 5;

// The value block for a swapping undo record, without the state word and the facets, which
// belong to the surface's present drawing.
bool CaptureSurfData(EntData* e, std::vector<unsigned char>& state) {
    auto* s = dynamic_cast<SurfClass*>(e);
    if (!s) return false;
    // This copies only the SurfStruct part. The defining points are not in it, which is why Undo
    // saves them separately.
    SurfStruct snapshot = *s;
    snapshot.stateWord = 0;
    snapshot.facets = nullptr;
    // RestoreSurfData reads these bytes back as a SurfStruct, so the block must stay free of
    // members that manage memory of their own.
    const auto* block = reinterpret_cast<unsigned char const*>(&snapshot);
    state.assign(block, block + sizeof snapshot);
    return true;
}

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Pt3D Times(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}

// Transforms the frame vectors by m as directions.
void TurnFrame(SurfStruct& s, Matrix4 const& m, bool base) {
    // The base vectors fill the second half of the array, so a count of 3 leaves them out. A
    // rotation measured from the base must not move the base, while a transformed copy needs both
    // halves turned.
    Pt3D v[6] = {s.normal, s.axis1, s.axis2, s.baseNormal, s.baseAxis1, s.baseAxis2};
    MAT_MultNormals(base ? 6 : 3, v, m);
    s.normal = v[0];
    s.axis1 = v[1];
    s.axis2 = v[2];
    if (!base) return;
    s.baseNormal = v[3];
    s.baseAxis1 = v[4];
    s.baseAxis2 = v[5];
}

void RefreshSnapsAndExtents(SurfClass* s) {
    ENTSNAP_UpdateEntity(s);
    s->CalcExtents(17);
}

} // namespace

double normalAngle(double a) {
    if (a >= 360) {
        // Whole degrees and fraction are split, so the remainder is taken on whole numbers: 725.5
        // becomes 5 plus 0.5, or 5.5.
        const double n = std::trunc(a);
        return (a - n) + std::fmod(n, 360.0);
    }
    if (a < 0) {
        const double b = std::fabs(a);
        const double n = std::trunc(b);
        // Negative angles are counted back from a full turn: -30.25 gives 329.75.
        return 360 - ((b - n) + std::fmod(n, 360.0));
    }
    return a;
}

short SURF_IsBSplSurf(EntData* s) {
    if (!s) return 0;
    switch (s->m_flags.subtype) {
    case 11:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 20:
    case 21:
    case 24:
        return 1;
    default:
        return 0;
    }
}

SurfClass::SurfClass() {
    m_flags.SetType(ENT_SURF);
    // The default tolerance depends on the unit type in the preferences; unit type 1 stands in
    // when there are none.
    const short unit = prefs && prefs->m_units ? prefs->m_units->m_unitType : 1;
    fitTolerance = UNIT_ConvertFrom(SurfFitTolerance, unit);
    m_flags.pen.ShowArrowStart(0);
    m_flags.pen.ShowArrowEnd(0);
    m_transparent = 1;
}

SurfClass::~SurfClass() {
    // No modeler object is ever made for this class: there is nothing to hand back.
    modelerObject = nullptr;
    // The surface owns this memory. Code that copies the value block must not leave two surfaces
    // with the same pointer, or it would be freed twice.
    if (facets) SafeFree(static_cast<long*>(facets));
    facets = nullptr;
}

// Writes five points, the last repeating the first to close the outline. The factor o applies only
// to planes: zero or more scales the square about its centre, and a negative value asks for a size
// taken from the extents.
void SurfGetPlaneCornerPts(SurfClass* s, Pt3D* out, double o) {
    if (!s || !out) return;
    Pt3D g1(1, 0, 0), g2(0, 1, 0);
    GEOMU_AxisFromNormal(s->normal, &g1, &g2);
    double d = 1.0;
    // Half the side of the square is the length that planeWidth window units cover in the current
    // view, so the size follows the zoom. Without a view it is 1.
    if (curview) {
        double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        curview->WinToView(short(0), short(0), &x0, &y0, &z0);
        curview->WinToView(short(0), planeWidth, &x1, &y1, &z1);
        d = Pt3D(x1 - x0, y1 - y0, 0).length();
    }
    // An axis of zero length cannot be normalised, so both are replaced by a pair worked out from
    // the normal. They are stored in the surface, so this call can change it.
    if (s->axis1.length() == 0 || s->axis2.length() == 0) {
        s->axis1 = g1;
        s->axis2 = g2;
    }
    Pt3D a1 = s->axis1, a2 = s->axis2;
    a1.normalize();
    a2.normalize();
    a1 = Times(a1, d);
    a2 = Times(a2, d);
    const Pt3D p = s->AllocatedPts() && s->NumDefPts > 0 ? s->GetPts(0) : Pt3D(0, 0, 0);
    out[0] = p - a1 + a2;
    out[1] = p + a1 + a2;
    out[2] = p + a1 - a2;
    out[3] = p - a1 - a2;
    out[4] = out[0];
    if (!s->IsPlane()) return;
    if (o < 0) {
        // The starting bounds lie beyond the 1e9 limit tested below, so any bound the call leaves
        // unfilled is recognised.
        double lo[3] = {1e12, 1e12, 1e12}, hi[3] = {-1e12, -1e12, -1e12};
        ENTLIST_Extents(6, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], 0);
        bool unset = false;
        for (int i = 0; i < 3; ++i)
            unset = unset || std::fabs(lo[i]) >= 1e9 || std::fabs(hi[i]) >= 1e9;
        // Half the diagonal is divided by d because the corners already lie d away along each
        // axis. Extents of 30 by 40 by 0 with d at 5 give 0.5 * 50 / 5 = 5, a half side of 25.
        o = unset || d <= 0 ? 30
                            : 0.5 * Pt3D(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]).length() / d;
    }
    for (int i = 0; i < 5; ++i)
        out[i] = p + Times(out[i] - p, o);
}

void SurfClass::SetCtrlPts(double factor) {
    if (!IsPlane()) return;
    // A copy of the first point is taken because AssignPts replaces the array it comes from.
    const Pt3D p = AllocatedPts() && NumDefPts > 0 ? GetPts(0) : Pt3D(0, 0, 0);
    if (sizeMode == 0) {
        AssignPts(&p, 1);
        return;
    }
    // A station read short of its nine points (a damaged file) is rebuilt from its first.
    if (NumDefPts != 9) AssignPts(&p, 1);
    Pt3D c[5];
    SurfGetPlaneCornerPts(this, c, factor);
    // The order is centre, four corners, four edge middles. With half side 2 about the origin,
    // axes along x and y, the corners are (2,2), (2,-2), (-2,-2), (-2,2) and the middles (2,0),
    // (0,-2), (-2,0), (0,2).
    const Pt3D pts[9] = {p,
                         c[1],
                         c[2],
                         c[3],
                         c[4],
                         (c[1] + c[2]) / 2,
                         (c[2] + c[3]) / 2,
                         (c[3] + c[4]) / 2,
                         (c[4] + c[1]) / 2};
    AssignPts(pts, 9);
}

short SurfClass::Scale(int mode) {
    double factor = 0;
    switch (mode) {
    case 0:
    case 2:
        factor = 1.0;
        break;
    case 1:
        // The negative factor makes SurfGetPlaneCornerPts fit the square to the extents.
        factor = -1.0;
        break;
    case 3:
        factor = 15;
        break;
    case 4:
        factor = 30;
        break;
    case 5:
        factor = 50;
        break;
    default:
        return 0;
    }
    // The mode must be set before SetCtrlPts, which reads it to choose between one point and nine.
    // An unknown mode has already returned, leaving the surface unchanged.
    sizeMode = mode;
    SetCtrlPts(factor);
    RefreshSnapsAndExtents(this);
    return 1;
}

void SurfClass::RotateToAngle(double a1, double a2) {
    // The angles are absolute, so the frame goes back to its base first; otherwise each call would
    // add to the turn before it.
    normal = baseNormal;
    axis1 = baseAxis1;
    axis2 = baseAxis2;
    // A plane's points are rebuilt in the unturned frame, so that they and the frame vectors go
    // through the same two rotations below.
    Scale(sizeMode);
    angle1 = normalAngle(a1);
    angle2 = normalAngle(a2);
    const Pt3D p = AllocatedPts() && NumDefPts > 0 ? GetPts(0) : Pt3D(0, 0, 0);
    for (int step = 0; step < 2; ++step) {
        Matrix4 m;
        // By the second step axis2 has been turned by the first, so the second rotation is about
        // the turned axis. CalcAngles relies on this order.
        MAT_RotateArbAxis(p, step == 0 ? axis1 : axis2, step == 0 ? angle1 : angle2, &m);
        if (AllocatedPts()) MAT_MultPts(NumDefPts, AccessPts(0), m);
        TurnFrame(*this, m, false);
    }
    RefreshSnapsAndExtents(this);
}

void SurfClass::CalcAngles(Pt3D n, double& a1, double& a2) const {
    n.normalize();
    // Expresses the normal in the base frame, which takes the base vectors to be perpendicular and
    // of unit length.
    const Pt3D l(Dot(n, baseAxis1), Dot(n, baseAxis2), Dot(n, baseNormal));
    // The first angle, about axis1, brings the base normal onto the part of the normal across that
    // axis; the second tilts it towards axis1. A normal of (0.6, 0, 0.8) in the base frame gives 0
    // and about 36.87 degrees.
    Pt3D v(0, l.y, l.z);
    v.normalize();
    // Rounding can push the cosine just past 1, where acos would give no number.
    double c1 = std::clamp(v.z, -1.0, 1.0);
    double first = std::acos(c1);
    // A positive turn about axis1 carries the base normal towards negative axis2, hence the
    // changed sign.
    if (v.y > 0) first = -first;
    double c2 = std::clamp(v.y * l.y + v.z * l.z, -1.0, 1.0);
    double second = std::acos(c2);
    if (l.x < 0) second = -second;
    a1 = first * 180 / kPi;
    a2 = second * 180 / kPi;
}

void SurfClass::RotateToNormal(Pt3D n) {
    double a1 = 0, a2 = 0;
    CalcAngles(n, a1, a2);
    RotateToAngle(a1, a2);
}

void SurfClass::ChangeDirection() {
    // Another half turn about the second axis reverses the normal. From 200 the sum is 380, which
    // RotateToAngle stores as 20.
    RotateToAngle(angle1, 180 + angle2);
}

void SurfClass::setSectionColor(int mode, RGB8 const& colour) {
    sectionColorMode = mode;
    // Modes below 2 leave the stored colour as it was.
    if (mode == 2)
        sectionColor = Color();
    else if (mode > 2)
        sectionColor = colour;
}

short SurfClass::EvaluatePt(double u, double v, Pt3D* point) {
    if (!SURF_IsBSplSurf(this)) return 0;
    Pt3D n;
    return GEI_SurfaceEvalPtNormal(this, u, v, point, &n, 1);
}

EntData* SurfClass::Copy(Matrix4 const& m) {
    if (!IsPlane() && !IsSketchTriad()) return nullptr;
    auto* copy = new SurfClass();
    if (AllocatedPts() && NumDefPts > 0) copy->AssignPts(m_pts, NumDefPts);
    static_cast<SurfStruct&>(*copy) = *this;
    // The block copy brought the source's pointer along; it is cleared so that each surface frees
    // only its own facets.
    copy->facets = nullptr;
    if (copy->AllocatedPts()) MAT_MultPts(copy->NumDefPts, copy->AccessPts(0), m);
    // The base frame is transformed as well, so that later angles of the copy are measured from
    // its new position.
    TurnFrame(*copy, m, true);
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->Regen();
    copy->m_transparent = m_transparent;
    return copy;
}

short SurfClass::RestoreSurfData(EntData* e, long* data, long length) {
    auto* s = dynamic_cast<SurfClass*>(e);
    // A block shorter than the structure is refused, since the copy would read past its end.
    if (!s || !data || length < long(sizeof(SurfStruct))) return 0;
    static_cast<SurfStruct&>(*s) = *reinterpret_cast<SurfStruct const*>(data);
    LINK_SetRegenDue(1, s);
    s->stateWord = 0;
    s->facets = nullptr;
    return 1;
}

void SurfClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!(UNDO_MIN_ACTION_TYPE < action && action < UNDO_MAX_ACTION_TYPE)) return;
    if (!undo) return;
    switch (action) {
    case UNDO_PTS:
    case UNDO_FLAGS:
    case UNDO_REMOVE:
    case UNDO_XFORM: // a moved station comes back with its move undone
    case UNDO_FLAG:
        EntData::Undo(action, flag);
        break;
    case UNDO_MISC_DATA:
        // The value block swaps with the station's on every run, so that a move is redone too.
        undo->SaveMiscState(this, CaptureSurfData, &SurfClass::RestoreSurfData);
        // Points are saved next to the value block so that frame and points return together.
        undo->SavePts(this);
        break;
    default:
        break;
    }
}

void SURF_EndHandleDrag(SurfClass* s) {
    if (s) s->activeHandle = -1;
    prevPt = Pt3D(-100000, -100000, -100000);
}

short SurfClass::WriteOther(long file, char mode, short level) {
    // Levels up to 8 get version 1, which ends after clipOn.
    const short version = level <= 8 ? 1 : kCurrentVersion;
    CurveRecordWriter frame(file, mode);
    FILEIO_write_short(file, mode, version);
    normal.Write(file, mode);
    // These four zeros keep places that ReadOther reads and discards; without them the later
    // fields would shift.
    for (int i = 0; i < 4; ++i)
        FILEIO_write_short(file, mode, 0);
    FILEIO_write_double(file, mode, startAngle);
    FILEIO_write_double(file, mode, endAngle);
    FILEIO_write_double(file, mode, fitTolerance);
    FILEIO_write_char(file, mode, char(clipOn));
    if (version >= 5) {
        FILEIO_write_int(file, mode, activeHandle);
        FILEIO_write_int(file, mode, clipIndex);
        FILEIO_write_int(file, mode, sizeMode);
        FILEIO_write_int(file, mode, sectionColorMode);
        sectionColor.Write(file, mode);
        FILEIO_write_double(file, mode, angle1);
        FILEIO_write_double(file, mode, angle2);
        for (Pt3D const* v : {&axis1, &axis2, &baseNormal, &baseAxis1, &baseAxis2})
            v->Write(file, mode);
        FILEIO_write_bool(file, mode, sectionSelectedOnly != 0);
    }
    frame.Finish();
    return ENT_READ_KEEP;
}

short SurfClass::ReadOther(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    CurveRecordReader record(file, mode);
    short version = 0;
    if (!record.ReadVersion(version)) {
        m_transparent = 1;
        return ENT_READ_FAILED;
    }
    // Read into a copy: a damaged record leaves the entity as it was.
    SurfStruct r = *this;
    // The version tests build on one another. A version 3 record supplies everything up to the
    // section colour, and the angles and axes keep the values the entity already had.
    if (version > 0) {
        r.normal.Read(file, mode);
        for (int i = 0; i < 4; ++i)
            FILEIO_read_short(file, mode);
        r.startAngle = FILEIO_read_double(file, mode);
        r.endAngle = FILEIO_read_double(file, mode);
        r.fitTolerance = FILEIO_read_double(file, mode);
        r.clipOn = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    }
    if (version > 1) {
        r.activeHandle = FILEIO_read_int(file, mode);
        r.clipIndex = FILEIO_read_int(file, mode);
        r.sizeMode = FILEIO_read_int(file, mode);
    }
    if (version > 2) {
        r.sectionColorMode = FILEIO_read_int(file, mode);
        r.sectionColor.Read(file, mode);
    }
    if (version > 3) {
        r.angle1 = FILEIO_read_double(file, mode);
        r.angle2 = FILEIO_read_double(file, mode);
        for (Pt3D* v : {&r.axis1, &r.axis2, &r.baseNormal, &r.baseAxis1, &r.baseAxis2})
            v->Read(file, mode);
    }
    if (version > 4) r.sectionSelectedOnly = FILEIO_read_bool(file, mode) ? 1 : 0;
    m_transparent = 1;
    // One test covers all the reads above, before the value block is stored.
    if (!record.ReadOk()) return ENT_READ_FAILED;
    r.facets = facets;
    static_cast<SurfStruct&>(*this) = r;
    // Which station this repaint clips with is the repaint's to say, never the file's.
    clipIndex = -1;
    // Only 0 to 5 are modes that Scale accepts.
    if (sizeMode < 0 || sizeMode > 5) sizeMode = 0;
    // A sized station or a triad short of its points (only a damaged file gives them) gets them
    // rebuilt from its first point.
    if (IsPlane() && sizeMode != 0 && NumDefPts != 9) SetCtrlPts(1.0);
    if (IsSketchTriad() && NumDefPts < 3) {
        const Pt3D o = AllocatedPts() && NumDefPts > 0 ? GetPts(0) : Pt3D(0, 0, 0);
        Pt3D x(1, 0, 0), y(0, 1, 0);
        GEOMU_AxisFromNormal(normal, &x, &y);
        // The points are the origin and the ends of two axes; for a normal of (0,0,1) and x of
        // (1,0,0) the third lies one unit along y.
        const Pt3D pts[3] = {o, o + x, o + (normal ^ x)};
        AssignPts(pts, 3);
    }
    // A record of an unknown version is skipped to its end, so that reading goes on at the right
    // place, and the entity is dropped.
    if (version < 1 || version > kCurrentVersion) {
        record.SkipToEnd();
        return ENT_READ_DROP;
    }
    return record.Finish();
}
