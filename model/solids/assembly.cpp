// The assembly constraint solid: its regeneration by constraint kind and the connection codes
// of points on a solid's edges and spherical faces.

#include "model/solids/assembly.h"

#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "model/curves/circle.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_measure.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/solidu_data.h"

#include <cmath>
#include <vector>

namespace {

using solidu::Dot;
using solidu::Times;

constexpr double kParallel = 0.99999;
constexpr long kPlane = 1, kCylinder = 2, kSphere = 3;

// One side of a constraint: a face (or edge) id and the (u, v) of the picked point.
struct Side {
    long id = -1;
    double u = 0, v = 0;
};
struct Constraint {
    Side from, to;
    double offset = 0;
};

Constraint ConstraintOf(const SolidClass* a) {
    Constraint c;
    c.from = {a->data.RefId1, a->data.D2, a->data.D3};
    c.to = {a->data.RefId2, a->data.D4, a->data.D5};
    c.offset = a->data.D1;
    return c;
}

// A scratch solid in no list that holds the body being placed: the assembly takes it over only
// when every step succeeded, so a failed evaluation keeps the assembly's previous body.
class Work {
public:
    Work() = default;
    ~Work() { GEI_Delete(&m_solid); }
    Work(Work const&) = delete;
    Work& operator=(Work const&) = delete;

    SolidClass* solid() { return &m_solid; }
    // A fresh copy of from's body with from's persistent ids, so the constraint's ids name the
    // same faces on the copy.
    bool CopyOf(SolidClass* from) {
        GEI_Delete(&m_solid);
        if (!from || !from->data.Body) return false;
        GEI_CopyEntity(from, &m_solid, 0);
        return m_solid.data.Body != nullptr;
    }
    bool Transform(Matrix4 const& m) { return GEI_XFormEntity(&m_solid, m) != 0; }
    bool Translate(Pt3D const& v) { return Transform(ASSEMBLY_Translation(v)); }
    bool TurnAbout(Pt3D const& c, Pt3D const& from, Pt3D const& to) {
        return Transform(ASSEMBLY_TurnAbout(c, from, to));
    }
    // Gives the body to the assembly in place of its previous one.
    void InstallIn(SolidClass* a) {
        ENTITY* body = m_solid.data.Body;
        GEI_SetEntity(&m_solid, nullptr);
        GEI_Delete(a);
        GEI_SetEntity(a, body);
        a->FreeDisplayLists();
        a->SetEdgeFaceIds(0);
        a->data.DispState = 0;
    }

private:
    SolidClass m_solid;
};

SolidClass* ParentSolid(const SolidClass* a, long n) {
    EntData* e = nullptr;
    if (!LINK_GetPLink(a->m_links, LINK_ASSEMBLY, n, &e)) return nullptr;
    auto* s = dynamic_cast<SolidClass*>(e);
    // The fixed side is linked through its history container: its geometry is the last step
    // of that history when the container keeps no body of its own.
    if (s && s->m_flags.subtype == kSolidHistory && !s->data.Body)
        if (SolidClass* last = SOLIDU_GetLastHistory(s, 0, 0, 0)) s = last;
    return s;
}

// Brings the moving solid's face onto the fixed one's plane (at the offset along its normal):
// facing it (opposed) or pointing the same way.
short PlaneOnPlane(Constraint const& c, SolidClass* moving, SolidClass* fixed, Work& w,
                   bool opposed) {
    Pt3D pA, nA, pB, nB;
    if (!moving || !fixed) return 0;
    if (!GEI_SolidPtNorm(moving, c.from.id, c.from.u, c.from.v, &pA, &nA)) return 0;
    if (!GEI_SolidPtNorm(fixed, c.to.id, c.to.u, c.to.v, &pB, &nB)) return 0;
    nA.normalize();
    nB.normalize();
    const Pt3D centre = moving->GetCG();
    if (!w.CopyOf(moving)) return 0;
    // Faces already turned the wanted way only need the translation.
    if (opposed) {
        if (Dot(nA, nB) > -kParallel && !w.TurnAbout(centre, Times(nA, -1), nB)) return 0;
    } else if (Dot(nA, nB) < kParallel && !w.TurnAbout(centre, nA, nB)) {
        return 0;
    }
    Pt3D pA2, nA2;
    if (!GEI_SolidPtNorm(w.solid(), c.from.id, c.from.u, c.from.v, &pA2, &nA2)) return 0;
    const Pt3D onPlane = V3ProjPtPlane(pA2, nB, pB);
    return w.Translate((onPlane - pA2) + Times(nB, c.offset)) ? 1 : 0;
}

short Mate(Constraint const& c, SolidClass* moving, SolidClass* fixed, Work& w) {
    return PlaneOnPlane(c, moving, fixed, w, true);
}

short AlignPlanes(Constraint const& c, SolidClass* moving, SolidClass* fixed, Work& w) {
    return PlaneOnPlane(c, moving, fixed, w, false);
}

short AlignCylinders(Constraint const& c, SolidClass* moving, SolidClass* fixed, Work& w) {
    Pt3D oA, aA, oB, aB;
    if (!moving || !fixed) return 0;
    if (GEI_GetFaceType(moving, c.from.id, &oA, &aA, nullptr, nullptr, nullptr) != kCylinder ||
        GEI_GetFaceType(fixed, c.to.id, &oB, &aB, nullptr, nullptr, nullptr) != kCylinder)
        return 0;
    aA.normalize();
    aB.normalize();
    if (Dot(aA, aB) < 0) aA = Times(aA, -1);
    const Pt3D centre = moving->GetCG();
    if (!w.CopyOf(moving)) return 0;
    if (Dot(aA, aB) < kParallel && !w.TurnAbout(centre, aA, aB)) return 0;
    Pt3D oA2, aA2;
    if (GEI_GetFaceType(w.solid(), c.from.id, &oA2, &aA2, nullptr, nullptr, nullptr) != kCylinder)
        return 0;
    Pt3D foot;
    V3ProjPtToLine(oA2, oB, oB + aB, &foot);
    return w.Translate(foot - oA2) ? 1 : 0;
}

short AlignSpheres(Constraint const& c, SolidClass* moving, SolidClass* fixed, Work& w) {
    Pt3D cA, cB;
    if (!moving || !fixed) return 0;
    if (GEI_GetFaceType(moving, c.from.id, &cA, nullptr, nullptr, nullptr, nullptr) != kSphere ||
        GEI_GetFaceType(fixed, c.to.id, &cB, nullptr, nullptr, nullptr, nullptr) != kSphere)
        return 0;
    if (!w.CopyOf(moving)) return 0;
    return w.Translate(cB - cA) ? 1 : 0;
}

// The display curves of a solid: its own when it has them (built on request), else curves
// made from its body's edges for this one question.
class EdgeCurves {
public:
    explicit EdgeCurves(SolidClass* s, bool rebuild) {
        if (!s) return;
        if (rebuild || s->data.EdgeCurves.empty()) s->CalcDisplayPts(1, 0.0);
        for (SolidEdgeCurve const& c : s->data.EdgeCurves)
            if (c.curve) m_curves.push_back(c.curve);
        if (!m_curves.empty()) return;
        kvoList made;
        if (!GEI_KVOToCurves(s, 1, 0, nullptr, nullptr, &made, nullptr)) return;
        for (long i = 0; i < made.Qty(); ++i) {
            auto* e = static_cast<EntData*>(made.Data(i));
            if (auto* curve = dynamic_cast<CurveClass*>(e)) {
                m_curves.push_back(curve);
                m_owned.push_back(curve);
            } else {
                delete e;
            }
        }
    }
    ~EdgeCurves() {
        for (CurveClass* c : m_owned)
            delete c;
    }
    EdgeCurves(EdgeCurves const&) = delete;
    EdgeCurves& operator=(EdgeCurves const&) = delete;
    std::vector<CurveClass*> const& list() const { return m_curves; }

private:
    std::vector<CurveClass*> m_curves;
    std::vector<CurveClass*> m_owned;
};

short ConnectPt(EdgeCurves const& curves, SolidClass* s, long id, Pt3D* p, double u, double v) {
    if (u == 0.0 && v == 1.0) {
        Pt3D centre;
        if (GEI_GetFaceType(s, id, &centre, nullptr, nullptr, nullptr, nullptr) != kSphere)
            return 0;
        *p = centre;
        return 1;
    }
    for (CurveClass* c : curves.list()) {
        if (c->EdgeId() != id) continue;
        if (v == 0.5) {
            auto* circle = dynamic_cast<CircleClass*>(c);
            if (!circle) return 0;
            *p = circle->Center();
            return 1;
        }
        return c->CalcOnePoint(1, u, p, nullptr) ? 1 : 0;
    }
    return 0;
}

short Connect(Constraint const& c, SolidClass* a, SolidClass* moving, SolidClass* fixed, Work& w) {
    if (!moving || !fixed) return 0;
    EdgeCurves movingCurves(moving, false), fixedCurves(fixed, true);
    if (a->data.S2 != 1) return 0;
    Pt3D pA, pB;
    if (!ConnectPt(movingCurves, moving, c.from.id, &pA, c.from.u, c.from.v) ||
        !ConnectPt(fixedCurves, fixed, c.to.id, &pB, c.to.u, c.to.v))
        return 0;
    if (!w.CopyOf(moving)) return 0;
    return w.Translate(pB - pA) ? 1 : 0;
}

// The cylinders' axes first (the ids kept in D6 and D7), then the planar faces mated with the
// offset on the aligned body. Either result the modeler's check finds invalid fails.
short Insert(Constraint const& c, SolidClass* a, SolidClass* moving, SolidClass* fixed, Work& w) {
    Constraint axes;
    axes.from.id = static_cast<long>(a->data.D6);
    axes.to.id = static_cast<long>(a->data.D7);
    Work aligned;
    if (!AlignCylinders(axes, moving, fixed, aligned)) return 0;
    if (!GEI_CheckValidEntity(aligned.solid())) return 0;
    if (!Mate(c, aligned.solid(), fixed, w)) return 0;
    return GEI_CheckValidEntity(w.solid()) ? 1 : 0;
}

} // namespace

Matrix4 ASSEMBLY_TurnAbout(Pt3D const& centre, Pt3D from, Pt3D to) {
    from.normalize();
    to.normalize();
    const Pt3D cross = from ^ to;
    const double sine = cross.length(), cosine = Dot(from, to);
    Matrix4 m;
    if (sine < 1e-6 && cosine > 0) return m;
    if (sine < 1e-6) {
        Pt3D x, y;
        GEOMU_AxisFromNormal(to, &x, &y);
        MAT_RotateArbAxis(centre, x, 180.0, &m);
    } else {
        MAT_RotateArbAxis(centre, cross, std::atan2(sine, cosine) * 180.0 / M_PI, &m);
    }
    return m;
}

Matrix4 ASSEMBLY_Translation(Pt3D const& v) {
    Matrix4 t;
    t.translate(v.x, v.y, v.z);
    t.Type(MAT_TYPE_TRANSLATE);
    // Instances replay a translation from its description.
    t.Origin(v);
    return t;
}

AssemblyClass::AssemblyClass() {
    m_flags.SetSubType(45);
}

AssemblyClass::~AssemblyClass() = default;

void AssemblyClass::GetFromFace(long* id, double* a, double* b) const {
    if (id) *id = data.RefId1;
    if (a) *a = data.D2;
    if (b) *b = data.D3;
}

void AssemblyClass::GetToFace(long* id, double* a, double* b) const {
    if (id) *id = data.RefId2;
    if (a) *a = data.D4;
    if (b) *b = data.D5;
}

short AssemblyClass::AssemblyRegen() {
    return ASSEMBLY_Regen(this);
}

short ASSEMBLY_Regen(SolidClass* a) {
    if (!a) return 0;
    const short kind = a->data.S1;
    if (kind < 1 || kind > 6) return 1;
    SolidClass* moving = ParentSolid(a, 1);
    SolidClass* fixed = ParentSolid(a, 2);
    if (!moving || !fixed) return 0;
    const Constraint c = ConstraintOf(a);
    Work w;
    short ok = 0;
    switch (kind) {
    case 1:
        ok = Mate(c, moving, fixed, w);
        break;
    case 2:
        ok = AlignPlanes(c, moving, fixed, w);
        break;
    case 3:
        ok = AlignCylinders(c, moving, fixed, w);
        break;
    case 4:
        ok = AlignSpheres(c, moving, fixed, w);
        break;
    case 5:
        ok = Connect(c, a, moving, fixed, w);
        break;
    case 6:
        ok = Insert(c, a, moving, fixed, w);
        break;
    }
    if (ok) w.InstallIn(a);
    return ok;
}

short RegenMate(AssemblyClass* a, SolidClass* moving) {
    if (!a) return 0;
    if (!moving) moving = ParentSolid(a, 1);
    Work w;
    if (!Mate(ConstraintOf(a), moving, ParentSolid(a, 2), w)) return 0;
    w.InstallIn(a);
    return 1;
}

short RegenAlignCylinder(AssemblyClass* a) {
    if (!a) return 0;
    Work w;
    if (!AlignCylinders(ConstraintOf(a), ParentSolid(a, 1), ParentSolid(a, 2), w)) return 0;
    w.InstallIn(a);
    return 1;
}

short GetConnectPt(SolidClass* s, long id, Pt3D* p, double u, double v) {
    if (!s || !p) return 0;
    EdgeCurves curves(s, false);
    return ConnectPt(curves, s, id, p, u, v);
}

short GetConnection(SolidClass* s, Pt3D p, long* id, double* u, double* v) {
    if (u) *u = 0;
    if (v) *v = 0;
    if (!s) return 0;
    EdgeCurves curves(s, false);
    for (CurveClass* c : curves.list()) {
        if (auto* circle = dynamic_cast<CircleClass*>(c);
            circle && V3Dist2Pts(circle->Center(), p) <= 1e-4) {
            if (id) *id = c->EdgeId();
            if (u) *u = 0.5;
            if (v) *v = 0.5;
            return 1;
        }
        // A point at an end of the curve counts too, so only the foot's distance decides.
        Pt3D foot(p.x + 1.0, p.y, p.z);
        double t = -1;
        c->ProjectPoint(0, p, &foot, nullptr, &t);
        if (V3Dist2Pts(foot, p) <= 1e-4 && t >= 0.0 && t <= 1.0) {
            if (id) *id = c->EdgeId();
            if (u) *u = t;
            if (v) *v = 0;
            return 1;
        }
    }
    return 0;
}

short GetSphereConnection(SolidClass* s, Pt3D p, long faceId, long* id, double* u, double* v) {
    Pt3D centre;
    if (!s || GEI_GetFaceType(s, faceId, &centre, nullptr, nullptr, nullptr, nullptr) != kSphere)
        return 0;
    if (V3Dist2Pts(centre, p) >= 1e-5) return 0;
    if (id) *id = faceId;
    if (u) *u = 0;
    if (v) *v = 1;
    return 1;
}
