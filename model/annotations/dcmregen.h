#pragma once
// Keeping a sketch on what it lies on: regenerating it moves its working list (members, the
// edge curves its records hold), its dimensions and its axis lines onto its support's plane and
// rebuilds its planar face; a plane surface moved by a translation takes its sketch along.
//
// A sketch is a solid of subtype 237. Its frame lives in the solid's fields: defining point 0
// the origin, XAxis the X axis and YAxis = normal x X axis (so ZAxis() is the normal); D1 the
// plane offset from the support face, L1 the support face's id, D2 and D3 the face parameters
// of the origin. Its first parent of kind 115 is its plane surface (an own-data surface of
// subtype 73 with the points origin, origin + X, origin + Y and the normal), the others its
// members; the plane surface's first parent of kind 115 is the support it was put on. These
// stay inline: the solids and surfaces that call them sit beside the modeler binding.

#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/dcmsolve.h"
#include "model/curves/curve.h"
#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_projectpt.h"
#include "model/modeler/prof_builder.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"

#include <cmath>
#include <memory>

namespace dcm_least {

inline constexpr unsigned char kSketch = 237;

inline EntData* Parent(EntData* e, long n) {
    EntData* p = nullptr;
    return e && LINK_GetPLink(e->m_links, LINK_SKETCH, n, &p) ? p : nullptr;
}
inline SolidClass* Sketch(EntData* e) {
    return e && e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSketch
               ? dynamic_cast<SolidClass*>(e)
               : nullptr;
}
inline SurfClass* PlaneSurface(EntData* e) {
    return e && e->m_flags.type == ENT_SURF ? dynamic_cast<SurfClass*>(e) : nullptr;
}
// A solid or a modeler surface: an entity with a body to put a sketch on.
inline bool HoldsBody(EntData* e) {
    return e && (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF);
}
inline Pt3D Unit(Pt3D v) {
    v.normalize();
    return v;
}
inline Pt3D Times(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
inline Pt3D XFromNormal(Pt3D const& n) {
    Pt3D x, y;
    GEOMU_AxisFromNormal(n, &x, &y);
    return x;
}
inline Pt3D Origin(SolidClass* sketch) {
    return sketch->NumDefPts > 0 && sketch->m_pts ? sketch->m_pts[0] : Pt3D();
}
// The transform from the sketch's present frame to the frame (P; X, N x X, N).
inline Matrix4 FrameChange(SolidClass* sketch, Pt3D const& P, Pt3D const& X, Pt3D const& N) {
    const Pt3D n0 = sketch->ZAxis(), x0 = Unit(sketch->data.XAxis);
    Pt3D from[3] = {x0, Unit(n0 ^ x0), n0};
    Pt3D to[3] = {Unit(X), Unit(N ^ X), Unit(N)};
    Matrix4 t;
    MAT_BuildCoordXForm(Origin(sketch), from, P, to, &t);
    return t;
}
inline bool Near(Pt3D const& a, Pt3D const& b) {
    return (a - b).length() < 0.001;
}
inline double Height(Pt3D const& p, Pt3D const& P, Pt3D const& N) {
    const Pt3D d = p - P;
    return d.x * N.x + d.y * N.y + d.z * N.z;
}

} // namespace dcm_least

// Puts the plane surface onto the frame (P; X, N x X, N) unless it lies there already: point 0
// at P and its points in that plane. It is moved from where it is, keeping its own direction
// within the plane (X only when that falls along N), not from the sketch's frame: after a drag
// it no longer lies there. 1.
inline short DCM_UpdateSketchPlane(SolidClass* sketch, Pt3D& normal, Pt3D& xAxis, Pt3D& origin,
                                   EntData* planeSurface) {
    using namespace dcm_least;
    SurfClass* plane = PlaneSurface(planeSurface);
    if (!sketch || !plane || !plane->m_pts || plane->NumDefPts < 1) return 1;
    const Pt3D n = Unit(normal);
    bool there = Near(origin, plane->m_pts[0]);
    for (long i = 0; there && i < plane->NumDefPts && i < 3; ++i)
        there = std::fabs(Height(plane->m_pts[i], origin, n)) < 0.001;
    if (there) return 1;
    Pt3D np = Unit(plane->normal);
    Pt3D xp = plane->NumDefPts > 1 ? Unit(plane->m_pts[1] - plane->m_pts[0]) : XFromNormal(np);
    Pt3D onto = xp - Times(n, xp.x * n.x + xp.y * n.y + xp.z * n.z);
    if (!onto.normalize()) onto = Unit(xAxis);
    Pt3D from[3] = {xp, Unit(np ^ xp), np};
    Pt3D to[3] = {onto, Unit(n ^ onto), n};
    Matrix4 t;
    MAT_BuildCoordXForm(plane->m_pts[0], from, origin, to, &t);
    MAT_MultPts(plane->NumDefPts, plane->m_pts, t);
    Pt3D v[3] = {plane->normal, plane->axis1, plane->axis2};
    MAT_MultNormals(3, v, t);
    plane->normal = v[0];
    plane->axis1 = v[1];
    plane->axis2 = v[2];
    plane->CalcExtents(17);
    return 1;
}

// Brings the sketch onto its support's face, or onto its plane surface: its curves and points
// move with the frame (those of a solid's edges excepted), the frame is stored, and a sketch
// that a surface or solid is built on gets the planar face of its closed curves. With moveAxes
// its axis lines (kind 121) move too. 1; 0 when the parents fail to regenerate, for no sketch,
// or when no frame could be found.
inline short DCM_SketchRegen(EntData* entity, short moveAxes) {
    using namespace dcm_least;
    if (!entity) return 0;
    if (!LINK_RegenUpdateParents(entity)) {
        if (globals) globals->m_regenState = 0;
        return 0;
    }
    SolidClass* sketch = Sketch(entity);
    if (!sketch) return 0;
    EntData* s = Parent(sketch, 1);
    EntData* p = Parent(sketch, 2);
    if (PlaneSurface(s)) {
        p = s;
        if (EntData* support = Parent(s, 1)) s = support;
    }
    if (!s) return 0;
    if (HoldsBody(s) || PlaneSurface(s)) {
        Pt3D P, N, X;
        bool evaluated = false;
        if (HoldsBody(s)) {
            Pt3D foot, normal;
            evaluated = GEI_SolidPtNorm(s, sketch->data.L1, sketch->data.D2, sketch->data.D3, &foot,
                                        &normal) != 0 &&
                        normal.normalize();
            if (evaluated) {
                N = normal;
                P = foot + Times(N, sketch->data.D1);
                X = XFromNormal(N);
                if (PlaneSurface(p)) DCM_UpdateSketchPlane(sketch, N, X, P, p);
            }
        } else if (SurfClass* own = PlaneSurface(s); own->NumDefPts <= 2) {
            P = own->NumDefPts > 0 && own->m_pts ? own->m_pts[0] : Pt3D();
            N = Unit(own->normal);
            X = XFromNormal(N);
            DCM_UpdateSketchPlane(sketch, N, X, P, own);
        }
        if (PlaneSurface(s)) p = s;
        if (SurfClass* plane = PlaneSurface(p); plane && plane->m_pts && plane->NumDefPts > 0) {
            P = plane->m_pts[0];
            N = Unit(plane->normal);
            X = plane->NumDefPts > 2 ? Unit(plane->m_pts[1] - plane->m_pts[0]) : XFromNormal(N);
        } else if (!evaluated) {
            return 0;
        }
        const Matrix4 t = FrameChange(sketch, P, X, N);
        kvoList work;
        DCM_DefaultSketchList(sketch, &work, 1);
        for (long i = 0; i < work.Qty(); ++i) {
            auto* m = static_cast<EntData*>(work.Data(i));
            const bool curve = m && m->ClassType() == ENT_CLASS_CURVE;
            if (!m || (!curve && m->m_flags.type != ENT_POINT && m->m_flags.type != ENT_DCM))
                continue;
            if (m->CheckFlags()) m->DrawAllWindows(kDrawInvalidate);
            // A solid's edge curves stay with their solid.
            if (auto* c = dynamic_cast<CurveClass*>(m);
                c && (c->EdgeId() >= 1 || c->EdgeId() == -10))
                continue;
            m->Modify(2, t, nullptr);
        }
        kvoList dims;
        DCM_GetDimensions(sketch, &work, &dims);
        for (long i = 0; i < dims.Qty(); ++i) {
            auto* d = static_cast<EntData*>(dims.Data(i));
            if (d->CheckFlags()) d->DrawAllWindows(kDrawInvalidate);
            UpdateDimensions(d, t);
        }
        EntData *xLine = nullptr, *yLine = nullptr;
        LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, 1, &xLine);
        LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, 2, &yLine);
        if (moveAxes && xLine && yLine)
            for (EntData* line : {xLine, yLine}) {
                // Moved with its links set aside: nothing hanging on it is marked.
                SmartStruct* links = line->m_links;
                line->m_links = nullptr;
                line->Modify(2, t, nullptr);
                line->m_links = links;
            }
        // Moving the members marked the sketch again; it is the one being brought up to date.
        LINK_SetDueMark(sketch, 0);
        sketch->data.XAxis = Unit(X);
        sketch->data.YAxis = Unit(N ^ X);
        if (sketch->NumDefPts > 0 && sketch->m_pts)
            sketch->m_pts[0] = P;
        else
            sketch->AssignPts(&P, 1);
    }
    // The planar face, for what is built on the sketch.
    bool built = false;
    for (const SmartStruct* r = sketch->m_links; r && !built; r = r->next)
        built = r->direction == LINK_DIR_CHILD && r->target &&
                (HoldsBody(r->target) || r->target->m_flags.type == ENT_SURF);
    kvoList curves;
    if (built) DCM_GetSketchCurves(sketch, &curves);
    if (curves.Qty() > 0 && PROF_CheckCurvesClosed(&curves, nullptr)) {
        auto face = std::make_unique<ASurfClass>();
        face->m_flags.SetSubType(36);
        if (PROF_MakePlanarSurface(&curves, face.get(), nullptr, 0))
            if (ENTITY* body = GEI_GetEntity(face.get())) {
                GEI_SetEntity(face.get(), nullptr);
                GEI_AssignBody(sketch, body, 0);
            }
    }
    return 1;
}

// The sketch of a plane surface follows the surface's move by `transform`: only a translation
// is followed (any other transform answers its type code minus 1 and changes nothing). A
// sketch on a support face slides along it: the surface's point 0 goes where the ray along the
// sketch normal (or against it) meets that face, and the sketch's face parameters with it.
// Then the sketch is regenerated, which carries its members there: its result, or 0 for no
// sketch.
inline short DCM_RegenSketchPlane(EntData* planeSurface, Matrix4& transform) {
    using namespace dcm_least;
    if (transform.Type() != MAT_TYPE_TRANSLATE) return short(transform.Type() - 1);
    EntData* child = nullptr;
    if (!planeSurface || !LINK_GetCLink(planeSurface->m_links, LINK_SKETCH, 1, &child) || !child)
        return 0;
    SolidClass* sketch = Sketch(child);
    if (!sketch) return 0;
    // The support is what the sketch, or else its plane surface, was put on.
    EntData* support = Parent(sketch, 1);
    if (support == planeSurface) support = Parent(planeSurface, 1);
    SurfClass* plane = PlaneSurface(planeSurface);
    if (plane && plane->m_pts && plane->NumDefPts >= 3 && HoldsBody(support)) {
        const Pt3D n = sketch->ZAxis();
        Pt3D hit[2], M;
        double u = 0, v = 0;
        long id = sketch->data.L1;
        short found = GEI_ProjectPt(support, 3, n, plane->m_pts[0], 10, hit, &M, &u, &v, &id);
        if (!found) {
            id = sketch->data.L1;
            found = GEI_ProjectPt(support, 3, n.neg(), plane->m_pts[0], 10, hit, &M, &u, &v, &id);
        }
        if (found && M.normalize()) {
            const Pt3D H = hit[0] + Times(M, sketch->data.D1);
            plane->m_pts[0] = H;
            for (int i = 1; i <= 2; ++i)
                plane->m_pts[i] = plane->m_pts[i] - Times(M, Height(plane->m_pts[i], H, M));
            // The sketch's origin stays where its members are: the regeneration moves them
            // from there to H and stores it.
            sketch->data.D2 = u;
            sketch->data.D3 = v;
        }
    }
    // The axis lines run from the surface's point 0 along its edges; what hangs on them follows.
    EntData *xLine = nullptr, *yLine = nullptr;
    if (plane && plane->m_pts && plane->NumDefPts >= 3 &&
        LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, 1, &xLine) && xLine &&
        LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, 2, &yLine) && yLine) {
        const Pt3D o = plane->m_pts[0];
        const Pt3D x[2] = {o, o + (plane->m_pts[1] - plane->m_pts[0])};
        const Pt3D y[2] = {o, o + (plane->m_pts[2] - plane->m_pts[0])};
        xLine->AssignPts(x, 2);
        yLine->AssignPts(y, 2);
        for (EntData* line : {xLine, yLine}) {
            line->Regen();
            LINK_SetRegenDue(0, line);
        }
    }
    return DCM_SketchRegen(sketch, 0);
}
