/*
 * Supplies the measuring functions behind the computed bill-of-materials fields: volume, area,
 * density, planar outline, centre of gravity and material. BOM_InstallMeasures fills one hook
 * table and registers it. Each hook returns false when the entity has no such measure.
 */
#include "app/bommeasures.h"

#include "foundation/base/kvolist.h"
#include "interaction/dialogs/matdb.h"
#include "model/annotations/bom.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/curves/line.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/prof_builder.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/surfaces/ssurf.h"

#include <memory>
#include <vector>

namespace {

// The density of a solid's history container when it has one, else its own.
bool Density(EntData* e, double* d) {
    auto* s = dynamic_cast<SolidClass*>(e);
    if (!s) return false;
    // With 0 the container may be null, and then the solid's own density is used.
    SolidClass* holder = SOLIDU_GetHistoryContainer(s, 0);
    *d = (holder ? holder : s)->GetDensity();
    return true;
}

// The planar surface of a closed curve, a polygon or a group's members, measured and let go.
bool Planar(EntData* e, double* area, Pt3D* centroid) {
    kvoList curves;
    // A polygon goes in as its edges, closed.
    std::vector<std::unique_ptr<EntData>> edges;
    if (e->m_flags.type == ENT_GROUP) {
        GROUP_Expand(e, &curves, 1, nullptr);
    } else if (e->m_flags.type == ENT_POLY) {
        // The exploded edges are new objects owned by the edges vector; curves only borrows them,
        // so they must live until the measuring is done.
        kvoList made;
        static_cast<PolyClass*>(e)->Explode(made);
        for (long i = 0; i < made.Qty(); ++i)
            edges.emplace_back(static_cast<EntData*>(made.Data(i)));
        // Closes an open outline: edges running (0,0), (4,0), (4,3) get a line from (4,3) back to
        // (0,0). Ends within 1e-9 of each other count as closed already.
        if (!edges.empty() && edges.front()->m_pts && edges.back()->m_pts) {
            const Pt3D a = edges.back()->m_pts[edges.back()->NumDefPts - 1];
            const Pt3D b = edges.front()->m_pts[0];
            if ((a - b).length() > 1e-9) edges.emplace_back(new LineClass(a, b));
        }
        for (auto& edge : edges)
            curves.Add(edge.get());
    } else if (e->ClassType() == ENT_CLASS_CURVE) {
        curves.Add(e);
    }
    if (curves.Qty() == 0) return false;
    ASurfClass face;
    face.m_flags.SetSubType(36);
    if (!PROF_MakePlanarSurface(&curves, &face, nullptr, 0)) return false;
    Pt3D normal;
    // Slot 0 is read as the area and slots 1 to 3 as the centroid; the other nine and the normal
    // are ignored. A failure leaves the caller's values untouched.
    double out[13] = {};
    if (!GEI_PlanarProperties(&face, &normal, out)) return false;
    *area = out[0];
    *centroid = Pt3D(out[1], out[2], out[3]);
    return true;
}

} // namespace

void BOM_InstallMeasures() {
    BomMeasureHooks h;
    h.volume = [](EntData* e, double* v) { return GEI_ClosedVolume(e, v) != 0; };
    h.area = [](EntData* e, double* a) { return GEI_SurfaceArea(e, a) != 0; };
    h.density = Density;
    h.planar = Planar;
    // Only solids have a centre here; for anything else c is not written.
    h.centre = [](EntData* e, Pt3D* c) {
        auto* s = dynamic_cast<SolidClass*>(e);
        if (s) *c = s->GetCG();
        return s != nullptr;
    };
    // An empty name is reported as no material.
    h.material = [](EntData* e, char* name) {
        MassPropGetName(e, name, nullptr);
        return name[0] != '\0';
    };
    BOM_SetMeasureHooks(h);
}
