// The modeler-backed surface: construction defaults, names, transforms, copies, undo, direction,
// faceting and the regeneration by construction kind.

#include "model/surfaces/ssurf.h"

#include "foundation/base/kvolist.h"
#include "model/entities/entsnap.h"
#include "model/entities/entutil.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/stringtext.h"
#include "model/globals/globals.h"
#include "model/instances/inst.h"
#include "model/instances/instname.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_facets.h"
#include "model/modeler/gei_imprint.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_planar_faces.h"
#include "model/modeler/gei_solid_values.h"
#include "model/modeler/geifacets.h"
#include "model/modeler/prof_builder.h"
#include "model/preferences/displayprefs.h"
#include "model/surfaces/surfsubtypes.h"
#include "model/surfaces/surfutil.h"
#include "model/undo/undo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Implements the surface entity whose shape is a modeler body, with facets, edge, silhouette and
// iso curves held as display data derived from it, and at times a control net. A change goes to
// the body, and the derived data is then moved along, dropped or rebuilt by Regen, which chooses
// its work by the construction kind in the flags' subtype. m_facetsDue tells CalcFacets to mesh
// again, and m_reversed lets Regen repeat a direction change on a new body. Undo keeps a byte
// snapshot of the construction record, which RestoreSurfData puts back.
constexpr const char* kSource = "modeling/cad_entities/surfaces/ssurf";

struct KindName {
    unsigned char kind;
    unsigned id;
};
// GetSubName searches this in order and takes the first match. Kind 22 needs no entry because it
// bears the name of its instance, and a kind missing here still gets the fallback text with its
// number.
constexpr KindName kKindNames[] = {
    {10, 3864},
    {11, 4707},
    {12, 3865},
    {13, 3866},
    {14, 3860},
    {15, 3892},
    {16, 3895},
    {17, 3893},
    {20, 3867},
    {21, 3869},
    {23, 3870},
    {24, 3873},
    {25, 3887},
    {26, 3894},
    {27, 3886},
    {28, 3871},
    {29, 3874},
    {30, 3888},
    {31, 3872},
    {32, 3868},
    {33, 3875},
    {34, 3876},
    {35, 3877},
    {36, 3878},
    {50, 3879},
    {51, 3880},
    {52, 3881},
    {53, 3882},
    {55, 3883},
    {56, 3891},
    {57, 3859},
    {58, 3863},
    {59, 3890},
    {60, 4380},
    {62, 3889},
    {63, 4384},
    {64, 4384},
    {65, 4458},
    {66, 38},
    {223, 3858},
    {225, 3884},
    {227, 3885},
    {250, 3862},
    {251, 3861},
    // Kinds the string table names nowhere else: the names the solids of the same
    // constructions carry, so that a person never reads a bare kind number for them.
    {61, 3808},
    {69, 4812},
    {70, 3821},
    {71, 5215},
};
// A surface of a kind without a name of its own: "Surface" and the kind (the text the Part
// gives, 3609, is the solids' "Solid" here).
constexpr unsigned kUnnamedKindText = 3611;

// Points are row vectors, and the fourth matrix row holds the translation, which is why Modify and
// transform_body read m(3, 0) to m(3, 2).
Pt3D xf_point(Matrix4 const& m, Pt3D const& p) {
    return p * m;
}
// A direction: the linear part only.
Pt3D xf_dir(Matrix4 const& m, Pt3D const& d) {
    // Subtracting the image of the origin takes the translation out: under a move by (5, 0, 0) the
    // direction (1, 0, 0) becomes (6, 0, 0) - (5, 0, 0). Scaling stays in, so the result need not
    // have unit length.
    return d * m - Pt3D(0, 0, 0) * m;
}

bool interrupted() {
    return globals && globals->m_errorCode == 333;
}

void delete_curves(std::vector<CurveClass*>& list) {
    for (CurveClass* c : list)
        delete c;
    list.clear();
}

// Curves copied through their own transformed copy.
std::vector<CurveClass*> copy_curves(std::vector<CurveClass*> const& from, Matrix4 const& m) {
    std::vector<CurveClass*> out;
    // Null entries and failed copies are left out, so the result can be shorter than the source
    // and positions need not match. The caller owns the new curves.
    for (CurveClass* c : from)
        if (auto* copy = c ? dynamic_cast<CurveClass*>(c->Copy(m)) : nullptr) out.push_back(copy);
    return out;
}

// The body transformed in the modeler by the matrix's kind.
void transform_body(EntData* e, Matrix4 const& m, bool rotate) {
    // The rotate argument decides only how a rotation is sent: Modify passes true and uses the
    // modeler's rotation call, while Copy passes false and goes through the general transform.
    switch (m.Type()) {
    case MAT_TYPE_TRANSLATE:
        GEI_Translate(e, Pt3D(m(3, 0), m(3, 1), m(3, 2)));
        break;
    case MAT_TYPE_ROTATE:
        if (rotate) {
            GEI_Rotate(e, m.Origin(), m.XAxis(), m.Angle());
            break;
        }
        GEI_XFormEntity(e, m);
        break;
    case MAT_TYPE_SCALE:
        GEI_Scale(e, m);
        break;
    case MAT_TYPE_MIRROR:
        GEI_Mirror(e, m.Origin(), m.XAxis(), m);
        break;
    default:
        GEI_XFormEntity(e, m);
        break;
    }
}

// Rewrites the mesh in place. Vertices are stored as float, so each pass rounds them again until a
// new mesh is made from the body.
void transform_facets(FaceListClass* list, Matrix4 const& m, bool normals) {
    if (!list) return;
    for (long f = 0; f < list->NumFaces(); ++f) {
        PerFaceInfo* face = list->FaceAt(f);
        for (DPt3D& v : face->verts) {
            const Pt3D p = xf_point(m, Pt3D(v.x, v.y, v.z));
            v = DPt3D{float(p.x), float(p.y), float(p.z)};
        }
        if (!normals) continue;
        for (DPt3D& n : face->norms) {
            Pt3D d = xf_dir(m, Pt3D(n.x, n.y, n.z));
            d.normalize();
            n = DPt3D{float(d.x), float(d.y), float(d.z)};
        }
    }
}

// The zero move is enough, because MoveControlPoint ignores its arguments and passes the already
// restored m_pts on to the net and the body.
short undo_control_points(ASurfClass* s) {
    return s ? s->MoveControlPoint(0, Pt3D(0, 0, 0)) : 0;
}
// The undo list rebuilds a net after restoring its points through here.
const bool kHookSet = (ASURF_ControlPointHook() = undo_control_points, true);
// The profile surfaces regenerate through the modeler interface's builder; the construction
// kinds' routines are installed by the shell (SURFU_InstallFittedRoutines).
const bool kRoutinesSet = (SURFU_SetRegenRoutine(36, PROF_Regen), true);

} // namespace

// The arrays come from malloc and calloc and so must go through free. The counts keep their old
// values; the null pointers, not the counts, show that the net is empty.
void NurbSurfClass::Clear() {
    std::free(weights);
    std::free(knotsU);
    std::free(knotsV);
    std::free(points);
    weights = knotsU = knotsV = nullptr;
    points = nullptr;
}

// The old arrays go first, so a refused size or a failed allocation leaves the net empty instead
// of unchanged. A net of 4 by 3 gets 12 points and 12 weights.
bool NurbSurfClass::Allocate(int32_t u, int32_t v, int32_t ku, int32_t kv) {
    Clear();
    if (u <= 0 || v <= 0 || ku < 0 || kv < 0 || long(u) * long(v) > 100000000L) return false;
    const size_t n = size_t(u) * size_t(v);
    weights = static_cast<double*>(std::malloc(n * sizeof(double)));
    points = static_cast<Pt3D*>(std::calloc(n, sizeof(Pt3D)));
    // The extra element keeps a knot count of 0 from asking for zero bytes, for which calloc may
    // return null and look like a failure.
    knotsU = static_cast<double*>(std::calloc(size_t(ku) + 1, sizeof(double)));
    knotsV = static_cast<double*>(std::calloc(size_t(kv) + 1, sizeof(double)));
    if (!weights || !points || !knotsU || !knotsV) {
        Clear();
        return false;
    }
    // Equal weights of 1 are the non-rational case, so a net whose weights are not filled in is
    // still valid.
    for (size_t i = 0; i < n; ++i)
        weights[i] = 1.0;
    nU = u;
    nV = v;
    knotCountU = ku;
    knotCountV = kv;
    return true;
}

// Deep copy that the caller owns, or null when memory runs out. A net without points hands over
// its flags and degrees and gets no arrays.
NurbSurfClass* NurbSurfClass::Copy() const {
    auto* c = new (std::nothrow) NurbSurfClass();
    if (!c) return nullptr;
    if (points && nU > 0 && nV > 0) {
        if (!c->Allocate(nU, nV, knotCountU, knotCountV)) {
            delete c;
            return nullptr;
        }
        const size_t n = size_t(nU) * size_t(nV);
        std::copy(points, points + n, c->points);
        if (weights) std::copy(weights, weights + n, c->weights);
        if (knotsU) std::copy(knotsU, knotsU + knotCountU, c->knotsU);
        if (knotsV) std::copy(knotsV, knotsV + knotCountV, c->knotsV);
    }
    c->dimension = dimension;
    c->rationalU = rationalU;
    c->rationalV = rationalV;
    c->formU = formU;
    c->formV = formV;
    c->poleU = poleU;
    c->poleV = poleV;
    c->degreeU = degreeU;
    c->degreeV = degreeV;
    return c;
}

ASurfClass::ASurfClass() {
    m_flags.SetType(ENT_ASURF);
    m_facets.Assign(new (std::nothrow) FaceListClass());
    if (cp) {
        m_xAxis = cp->CurXAxis();
        m_yAxis = cp->CurYAxis();
    }
    m_flags.pen.SetArrowStart(0);
    m_flags.pen.SetArrowEnd(0);
    // The display defaults of surfaces as they stand now (the built-in group without
    // preferences: no iso curves, method 2, resolution 2, opaque).
    kvoDisplayPrefsGroup const& display = PREFS_DisplayPrefs();
    m_isoU = display.GetETypeIsoU(ENT_ASURF, m_flags.subtype);
    m_isoV = display.GetETypeIsoV(ENT_ASURF, m_flags.subtype);
    m_displayMethod = display.GetETypeSilhouette(ENT_ASURF, m_flags.subtype);
    m_flags.resolution = display.GetETypeResolution(ENT_ASURF, m_flags.subtype);
    m_transparent = display.GetTransparentByDefault(ENT_ASURF);
}

ASurfClass::~ASurfClass() {
    ClearEdgeList();
    ClearSilList();
    ClearIsoList();
    FreeFacets();
    GEI_Delete(this);
    m_facets.Free();
    SetControlNet(nullptr);
}

void ASurfClass::ClearEdgeList() {
    for (SolidEdgeCurve& c : m_edgeCurves)
        delete c.curve;
    m_edgeCurves.clear();
}
void ASurfClass::ClearIsoList() {
    delete_curves(m_isoCurves);
}
void ASurfClass::ClearSilList() {
    delete_curves(m_silCurves);
}

// Takes ownership of the net and deletes the previous one; null just drops it. Without the
// identity test, passing the present net again would delete it and keep the dead pointer.
void ASurfClass::SetControlNet(NurbSurfClass* net) {
    if (net == m_controlNet) return;
    delete m_controlNet;
    m_controlNet = net;
}

// Without a dst the result is a static buffer that the next call overwrites, so it has to be used
// or copied at once. The text is cut to 63 characters, and in dst to len - 1.
char* ASurfClass::GetSubName(char* dst, short len, short withId) {
    static char name[64];
    const unsigned char kind = m_flags.subtype;
    std::string text;
    bool found = false;
    if (kind == 22) {
        char instance[64] = {};
        INST_GetInstanceName(this, instance);
        text = instance;
        found = true;
    }
    for (KindName const& k : kKindNames)
        if (!found && k.kind == kind) {
            text = ENTU_StringText(k.id);
            found = true;
            break;
        }
    if (!found) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s %hd", ENTU_StringText(kUnnamedKindText).c_str(),
                      short(kind));
        text = buf;
    }
    // With the fallback text, kind 99 and entity 12 read "Surface 99_12".
    if (withId) text += "_" + std::to_string(long(m_flags.entityId));
    std::snprintf(name, sizeof name, "%s", text.c_str());
    if (dst && len > 0) {
        std::snprintf(dst, size_t(len), "%s", name);
        return dst;
    }
    return name;
}

// Face type 1 counts as planar outright, type 5 is decided by sampling, and other types are not
// planar. The samples form a 10 by 10 grid with u and v from 0 to 1, and each normal is compared
// with the one in the middle; 0.999 is the cosine of about 2.6 degrees, so a fainter bend passes.
// Samples without a normal are skipped.
bool ASurfClass::IsPlanar() {
    const long kind = GEI_GetFaceType(this, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (kind == 1) return true;
    if (kind != 5) return false;
    Pt3D p, ref;
    if (!GEI_SurfaceEvalPtNormal(this, 0.5, 0.5, &p, &ref, 0)) return true;
    ref.normalize();
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            Pt3D n;
            if (!GEI_SurfaceEvalPtNormal(this, i / 9.0, j / 9.0, &p, &n, 0)) continue;
            n.normalize();
            // A product that does not compare (NaN) passes.
            if (n.x * ref.x + n.y * ref.y + n.z * ref.z < 0.999) return false;
        }
    return true;
}

// Any of the four output pointers may be null. u and v are written as soon as the search succeeds,
// foot and normal only after the evaluation does too, so on a result of 0 the first two may
// already have changed.
short ASurfClass::ProjectPt(Pt3D p, double* u, double* v, Pt3D* foot, Pt3D* normal) {
    double uu = 0, vv = 0;
    long face = -1;
    Pt3D closest;
    if (!GEI_FindClosestPoint(this, p, &closest, &uu, &vv, &face)) return 0;
    if (u) *u = uu;
    if (v) *v = vv;
    Pt3D at, n;
    if (!GEI_SurfaceEvalPtNormal(this, uu, vv, &at, &n, 0)) return 0;
    if (foot) *foot = at;
    if (normal) *normal = n;
    return 1;
}

short ASurfClass::Copy(EntData* from) {
    GEI_CopyEntity(from, this, 0);
    return 1;
}

// Makes a free-standing surface: the construction values come along, but Regen keeps the body of
// subtype 225 and does not rebuild it from parents. The caller owns the copy, which is null when
// memory runs out.
EntData* ASurfClass::Copy(Matrix4 const& m) {
    auto* copy = new (std::nothrow) ASurfClass();
    if (!copy) return nullptr;
    // Assigns the plain record alone; facets, points, body and curves are not part of it and get
    // copies of their own below.
    static_cast<ASurfStruct&>(*copy) = *this;
    if (FaceListClass* list = m_facets.List()) copy->m_facets.Assign(new FaceListClass(*list));
    copy->m_normal = xf_dir(m, m_normal);
    if (AllocatedPts()) {
        copy->AssignPts(m_pts, NumDefPts);
        for (long i = 0; i < copy->NumDefPts; ++i)
            copy->m_pts[i] = xf_point(m, copy->m_pts[i]);
    }
    copy->m_xAxis = xf_dir(m, m_xAxis);
    copy->m_yAxis = xf_dir(m, m_yAxis);
    copy->m_facetsDue = 1;
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    // Has to follow the copying of the flags, which would otherwise bring back the source's
    // construction kind.
    copy->m_flags.SetSubType(225);
    GEI_CopyEntity(this, copy, 0);
    if (copy->m_body) transform_body(copy, m, false);
    // A mirrored copy takes over no curves and keeps m_facetsDue at 1, so its display data comes
    // from the mirrored body. For other transforms the copied facets and curves are kept, and
    // Regen runs only if the quick path declines.
    if (m.Type() != MAT_TYPE_MIRROR) {
        copy->m_facetsDue = 0;
        for (SolidEdgeCurve const& c : m_edgeCurves)
            if (auto* e = c.curve ? dynamic_cast<CurveClass*>(c.curve->Copy(m)) : nullptr)
                copy->m_edgeCurves.push_back({e, c.face1, c.face2});
        GEI_UpdateCurveParentIds(copy);
        copy->m_silCurves = copy_curves(m_silCurves, m);
        copy->m_isoCurves = copy_curves(m_isoCurves, m);
        if (SURFU_QuickModify(copy, m, 0)) return copy;
    }
    copy->Regen();
    return copy;
}

// Mode 1 moves the selected control points by the translation in m; without a selection the whole
// surface is transformed instead. The result is 1 in every case, after an interrupt as well, so it
// says nothing about success.
short ASurfClass::Modify(short mode, Matrix4 m, Pt3D*) {
    if (!SelectPIds() || m_numSelectPIds == 0) mode = 2;
    const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
    if (mode == 1) {
        for (int32_t i = 0; i < m_numSelectPIds; ++i) {
            const long index = SelectPIds()[i].id;
            if (!m_pts || index < 0 || index >= NumDefPts) break;
            m_pts[index] = m_pts[index] + t;
        }
        // The points have to be moved before this call, which copies m_pts into the net and sends
        // the net to the body.
        MoveControlPoint(0, t);
    } else if (mode == 2 || mode == 3) {
        const bool mirror = m.Type() == MAT_TYPE_MIRROR;
        if (mirror) transform_facets(m_facets.List(), m, false);
        // Axes and normal are directions and must not pick up the translation, while the
        // definition points below must.
        m_xAxis = xf_dir(m, m_xAxis);
        m_yAxis = xf_dir(m, m_yAxis);
        m_normal = xf_dir(m, m_normal);
        for (long i = 0; m_pts && i < NumDefPts; ++i)
            m_pts[i] = xf_point(m, m_pts[i]);
        if (m_flags.subtype == kASurfInstance) {
            // An instance keeps its transform on its source link and rebuilds from it.
            INST_ModifyInstance(this, &m);
            INST_RegenInstance(this);
        } else {
            transform_body(this, m, true);
        }
        if (!interrupted() && !mirror && SURFU_QuickModify(this, m, 1)) return 1;
        // An interrupt leaves the facets and curves behind the moved body, or half moved: they
        // are dropped and built again from the body on the next display.
        if (interrupted()) {
            ClearEdgeList();
            ClearIsoList();
            ClearSilList();
            FreeFacets();
            m_displayStatus = 0;
            return 1;
        }
    }
    if (interrupted()) return 1;
    Regen();
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

// Both arguments are ignored: the new positions are expected in m_pts already. Only as many points
// are copied as both the net and m_pts hold, and a surface that is not a NURBS one with a net and
// points returns 0 untouched.
short ASurfClass::MoveControlPoint(long, Pt3D) {
    if (m_flags.subtype != kASurfNurbs || !m_controlNet || !m_pts) return 0;
    NurbSurfClass& net = *m_controlNet;
    const long n = long(net.nU) * long(net.nV);
    for (long i = 0; i < n && i < NumDefPts; ++i)
        net.points[i] = m_pts[i];
    GEI_SetSurfControlPoints(this, &net);
    m_displayStatus = 0;
    return 1;
}

// The flag, the body and the facets have to turn together, because Regen relies on m_reversed to
// turn a newly made body the same way. Calling this twice restores the direction.
void ASurfClass::ChangeDirection() {
    m_reversed = m_reversed ? 0 : 1;
    GEI_ReverseKVO(this);
    SURFU_ReverseFacetPtr(this);
    m_facets.Triangles().Free();
    UpdateDirectionOfChildLightSources(this);
}

// The cached curves carry a colour of their own, so they are recoloured in place without
// rebuilding them.
void ASurfClass::Color(RGB8 const& c) {
    EntData::Color(c);
    for (SolidEdgeCurve& e : m_edgeCurves)
        if (e.curve) e.curve->Color(c);
    for (CurveClass* s : m_silCurves)
        s->Color(c);
    for (CurveClass* s : m_isoCurves)
        s->Color(c);
}

short ASurfClass::RemoveLinks(short withUndo, short d) {
    EntData::RemoveLinks(withUndo, d);
    // Recorded before the subtype changes, so that undo can bring the old construction kind back.
    if (withUndo) Undo(UNDO_FLAG, UndoFlagType(UNDO_FLG_SUBTYPE));
    // With its links gone the surface has no parents to be rebuilt from, and 225 makes Regen keep
    // the body it has.
    m_flags.SetSubType(225);
    return 1;
}

FaceListClass* ASurfClass::GetFaceList() {
    return m_facets.List();
}

void ASurfClass::SetResolution(unsigned char level) {
    EntData::SetResolution(level);
    // CalcFacets leaves an existing mesh alone while this is 0, so a new resolution would have no
    // effect without it.
    m_facetsDue = 1;
    CalcDisplayPts(1, 0.0);
    FreeFacets();
}

namespace {

// The record holds no pointers, so the snapshot keeps every construction value (integer A
// included, which a skin's perpendicular option lives in).
bool CaptureSurfData(EntData* e, std::vector<unsigned char>& state) {
    ASurfClass* s = ASURF_Cast(e);
    if (!s) return false;
    // Copying to the base type gives a flat block of fixed size that RestoreSurfData puts back
    // byte for byte. A pointer or a string added to ASurfStruct would break that round trip.
    const ASurfStruct snapshot = *s;
    const auto* block = reinterpret_cast<unsigned char const*>(&snapshot);
    state.assign(block, block + sizeof snapshot);
    return true;
}

} // namespace

// Records state before a change, and does nothing when the action is out of range or no undo list
// exists.
void ASurfClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, kSource)) return;
    if (!undo) return;
    switch (action) {
    case UNDO_MISC_DATA: {
        // The construction values swap with the surface's on every run, so that a change is
        // redone as well.
        undo->SaveMiscState(this, CaptureSurfData, RestoreSurfData);
        // The links are needed because an instance keeps its transform on its source link, not in
        // the record.
        if (m_flags.subtype == kASurfInstance) undo->SaveLinks(this);
        undo->SavePts(this);
        if (m_flags.subtype == kASurfNurbs) undo->SavePtr(this);
        break;
    }
    default:
        // Points, flags, removal, transforms, links and boxes as every entity records them: a
        // transform left out could not be undone.
        EntData::Undo(action, flag);
        break;
    }
}

short RestoreSurfData(EntData* e, long* saved, long length) {
    ASurfClass* s = ASURF_Cast(e);
    // A block shorter than the record is refused before anything on the surface is touched.
    if (!s || !saved || length < long(sizeof(ASurfStruct))) return 0;
    s->FreeFacets();
    ASurfStruct record;
    std::memcpy(static_cast<void*>(&record), saved, sizeof record);
    static_cast<ASurfStruct&>(*s) = record;
    // Facets and net belong to the values just replaced, so both are dropped.
    s->m_facets.Free();
    s->SetControlNet(nullptr);
    LINK_SetRegenDue(1, s);
    return 1;
}

// m_facetsDue chooses the work: 0 keeps an existing mesh, 2 and 3 change the mesh settings, and 3
// also forces precise facets. The result is 1 only when a new mesh was made, so a kept mesh and a
// failure both give 0. After a failure m_facetsDue is 1, and the next call tries again.
short ASurfClass::CalcFacets() {
    FaceListClass* list = m_facets.List();
    if (m_facetsDue == 0 && list && list->NumFaces() > 0) return 0;
    double values[6] = {0, 0, 0, 0, 0, 0};
    short precise = UsePreciseFacets();
    SOLIDU_GetValues(this, values, &precise);
    if (m_facetsDue == 2) values[1] = -1.0;
    if (m_facetsDue == 3) {
        values[4] = 1.0;
        precise = 1;
    }
    const long made = m_body ? GEI_EntityMesh(this, values, 0, precise, nullptr) : 0;
    if (made <= 0) FreeFacets();
    m_facetsDue = made <= 0 ? 1 : 0;
    return made > 0 ? 1 : 0;
}

// Regeneration by construction kind. A routine assigns its body only on success, so a failed
// surface keeps the body it had.
short ASurfClass::Regen() {
    // With link regeneration switched off this reports success and changes nothing.
    if (globals && !globals->m_linkRegen) return 1;
    const unsigned char membership = m_flags.membership;
    // Holds for the duration of the run and is put back on each way out below; a new return has to
    // restore it as well.
    m_flags.membership = 1;
    m_displayStatus = 2;
    // The parents are brought up to date first, because the cases below build from them.
    if (!LINK_RegenUpdateParents(this)) {
        if (globals) globals->m_regenState = 0;
        m_flags.membership = membership;
        return 0;
    }
    // Remembered to tell a body made by this run from one that was kept, which decides the
    // reversal at the end.
    ENTITY* before = m_body;
    short result = 0;
    const unsigned char kind = m_flags.subtype;
    switch (kind) {
    case 33:
    case 34:
    case 35: {
        EntData *a = nullptr, *b = nullptr;
        LINK_GetPLink(m_links, LINK_SURFACE_BOOLEAN, 1, &a);
        LINK_GetPLink(m_links, LINK_SURFACE_BOOLEAN, 2, &b);
        // Kinds 33, 34 and 35 become operations 0, 1 and 2.
        result = a && b ? GEI_2DBoolean(a, b, short(kind - 33), this) : 0;
        break;
    }
    case 57: {
        EntData* source = nullptr;
        if (!LINK_GetPLink(m_links, LINK_COPY, 1, &source) || !source)
            LINK_GetPLink(m_links, LINK_PROFILE, 1, &source);
        // With neither a copy link nor a profile link there is nothing to copy from. The surface
        // turns into kind 29, which has no case here, so later runs keep its body and succeed.
        if (!source) {
            m_flags.SetSubType(29);
            result = 0;
            break;
        }
        long face = long(m_constructDoubles[0]);
        result = GEI_CopyFace(source, face, this);
        if (!result) {
            // When the stored face can't be copied, a second try passes -1. If that works, -1
            // replaces the stored number and later runs start with it.
            face = -1;
            result = GEI_CopyFace(source, face, this);
            if (result) m_constructDoubles[0] = -1.0;
        }
        // Both copies failing is a failure, not a kept body.
        break;
    }
    case 22:
        result = INST_RegenInstance(this);
        break;
    case 60: {
        // The target body first, the imprinted curves after it.
        EntData* target = nullptr;
        LINK_GetPLink(m_links, LINK_BODY_IMPRINT, 1, &target);
        kvoList curves;
        // Curves sit on links 2, 3 and so on without gaps; the first missing link ends the list.
        for (long n = 2;; ++n) {
            EntData* curve = nullptr;
            if (!LINK_GetPLink(m_links, LINK_BODY_IMPRINT, n, &curve) || !curve) break;
            curves.Add(curve);
        }
        // The direction runs from the first definition point to the second, and is the zero vector
        // when there are fewer than two.
        const Pt3D direction = GetNumDefPts() >= 2 ? GetPts(1) - GetPts(0) : Pt3D(0, 0, 0);
        result = target ? GEI_ImprintCurves(target, this, direction, 0, &curves) : 0;
        break;
    }
    case 225: {
        // The net is read afresh from the body, if there was one before or displayBits is set, and
        // the definition points follow it. If reading fails, the surface is left without a net but
        // still succeeds as long as it has a body.
        const bool hadNet = m_controlNet != nullptr;
        SetControlNet(nullptr);
        result = m_body ? 1 : 0;
        if (hadNet || m_flags.displayBits) {
            auto* net = new (std::nothrow) NurbSurfClass();
            if (net && GEI_SurfToArray(this, net)) {
                SetControlNet(net);
                AssignPts(net->points, long(net->nU) * long(net->nV));
                ENTSNAP_UpdateEntity(this);
                result = 1;
            } else {
                delete net;
            }
        }
        break;
    }
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 20:
    case 21:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 30:
    case 31:
    case 32:
    case 36:
    case 50:
    case 51:
    case 52:
    case 53:
    case 55:
    case 56:
    case 59:
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
    case 66:
    case 69:
    case 70:
    case 71:
    case 72:
    case 223:
    case 251: {
        // Kinds rebuilt by a routine of their own: without it the surface keeps its body.
        ASurfRegenFn fn = SURFU_RegenRoutine(kind);
        result = fn ? fn(this) : 0;
        break;
    }
    default:
        result = 1; // not rebuilt: the body stays as it is
        break;
    }
    // The display data is dropped only after this exit, so a failed surface keeps its old curves
    // and facets. Status 3 marks the failure until a later success clears it.
    if (!result) {
        LINK_SetDueMark(this, 0);
        m_regenStatus = 3;
        m_flags.membership = membership;
        return 0;
    }
    if (m_regenStatus == 3) m_regenStatus = 0;
    FreeFacets();
    ClearEdgeList();
    ClearSilList();
    ClearIsoList();
    // The cached extents describe the old shape, and the pointer is cleared because the block has
    // been given back.
    if (m_extents) {
        ENTU_GiveExtentsBlock(m_extents);
        m_extents = nullptr;
    }
    LINK_SetRegenDue(0, this);
    LINK_SetDueMark(this, 0);
    m_displayStatus = 0;
    // Only a body made by this regeneration comes unreversed from the modeler.
    if (m_reversed && m_body && m_body != before) GEI_ReverseKVO(this);
    m_flags.membership = membership;
    return result;
}
