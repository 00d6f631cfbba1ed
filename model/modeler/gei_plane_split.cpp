// Splitting bodies by a plane: two copies, each with the half on one side cut away by a block.

#include "model/modeler/gei_plane_split.h"

#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/v3.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_boolean_forms.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_measure.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_ray.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_booleans.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/solids/solid.h"

namespace {

// Appends the lumps of the body as separate bodies (the body itself when it has one lump).
bool AppendSeparated(BODY* body, kvoList* pieces, SolidClass* solid) {
    // This function takes the body over: it is either added to the pieces or deleted, also on
    // failure, so callers must not delete it afterwards.
    std::vector<BODY*> lumps;
    const outcome r = api_separate_body(body, lumps);
    if (!r.ok()) {
        ReportError(r, solid, nullptr);
        api_del_entity(body);
        return false;
    }
    // With a single lump the original is handed on and the separated copy is deleted. With several
    // lumps it is the other way round.
    if (lumps.size() <= 1) {
        for (BODY* b : lumps)
            api_del_entity(b);
        pieces->Add(body);
        return true;
    }
    api_del_entity(body);
    for (BODY* b : lumps)
        pieces->Add(b);
    return true;
}

} // namespace

// The sum mixes lengths and areas and is only good for comparing a body with itself before and
// after a cut. A unit cube gives 12 + 6 = 18; cut in half it gives 10 + 4 = 14.
double CheckSumBody(BODY* body) {
    double sum = 0.0;
    ENTITY_LIST edges;
    if (body && api_get_edges(body, edges).ok()) {
        for (int i = 0; i < edges.count(); ++i) {
            auto* edge = static_cast<EDGE*>(edges[i]);
            // Edges without geometry, such as the apex of a cone, have no curve to measure.
            if (edge->geometry()) sum += edge->length();
        }
    }
    double area = 0.0, accuracy = 0.0;
    if (body && api_ent_area(body, 0.01, area, accuracy).ok()) sum += area;
    return sum;
}

Pt3D GetFaceMidPt(BODY* body, FACE* face) {
    (void)body; // faces answer in model space
    SPApar_pos low, high;
    if (!api_face_uv_box(face, low, high).ok()) return Pt3D(0, 0, 0);
    SPAposition p;
    SPAunit_vector n;
    // The middle is taken in parameters: u from 0 to 4 and v from 0 to 2 give (2, 1). On a face
    // with a hole that point can lie in the hole. A failed query gives the origin.
    if (!api_face_eval(face, 0.5 * (low.u + high.u), 0.5 * (low.v + high.v), false, p, n).ok())
        return Pt3D(0, 0, 0);
    return Pt3D(p.x(), p.y(), p.z());
}

short CheckBodySide(BODY* body, Pt3D point, Pt3D normal) {
    ENTITY_LIST faces;
    // A body without faces counts as lying behind the plane.
    if (!body || !api_get_faces(body, faces).ok() || faces.count() == 0) return 1;
    Pt3D sum(0, 0, 0);
    for (int i = 0; i < faces.count(); ++i)
        sum = sum + GetFaceMidPt(body, static_cast<FACE*>(faces[i]));
    // Each face weighs the same whatever its size, so this is a rough centre and not a centroid.
    const Pt3D mean = sum / faces.count();
    normal.normalize();
    return V3DistPtPlaneNormal(mean, normal, point) <= 0.0 ? 1 : 0;
}

short SubtractBlock(BODY* body, Pt3D const& point, Pt3D const& givenNormal, short side) {
    // The block is moved along the normal by half its size: a normal of any length would move
    // it off the plane.
    Pt3D normal = givenNormal;
    if (!normal.normalize()) return 0;
    // Has to be measured before the cut, since the subtraction changes the body in place.
    const double before = CheckSumBody(body);
    SPAbox box;
    if (!api_get_entity_box(body, box).ok() || box.empty()) return 0;
    const SPAvector diagonal = box.high() - box.low();
    // Ten times the box diagonal lets half a block reach past the body in every direction. A unit
    // cube has a diagonal of about 1.73 and gets a block of about 17.3.
    const double size = 10.0 * diagonal.len();
    const Pt3D centre(box.mid().x(), box.mid().y(), box.mid().z());
    Pt3D foot;
    // The foot is where the line through the box centre along the normal meets the plane. Centring
    // the block there keeps it over the body even when the given point lies far off to the side.
    V3ProjPtToLine(point, centre, centre + normal, &foot);
    BODY* cube = nullptr;
    outcome r = api_make_cuboid(size, size, size, cube);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    // All sides of the block are equal, so for a normal along an axis it already fits the plane
    // and needs no turning.
    const bool alongAxis =
        std::fabs(normal.x) == 1.0 || std::fabs(normal.y) == 1.0 || std::fabs(normal.z) == 1.0;
    if (!alongAxis) {
        Pt3D x, y;
        GEOMU_AxisFromNormal(normal, &x, &y);
        api_apply_transf(cube,
                         coordinate_transf(SPAposition(0, 0, 0), SPAunit_vector(x.x, x.y, x.z),
                                           SPAunit_vector(y.x, y.y, y.z)));
    }
    // Half a block of shift puts one side of it on the plane. With size 20, normal +z and the
    // plane at z = 3, side 1 fills z from 3 to 23 and side 2 from -17 to 3.
    const double shift = size * (side == 1 ? 0.5 : -0.5);
    GEI_EntityTranslate(cube, foot + Pt3D(normal.x * shift, normal.y * shift, normal.z * shift));
    r = api_subtract(cube, body);
    if (!r.ok()) {
        // One more try with a looser tolerance. SPAresabs is global to the modeler, so it is
        // restored whatever the outcome.
        const double saved = SPAresabs;
        SPAresabs = 0.0001;
        r = api_subtract(cube, body);
        SPAresabs = saved;
    }
    if (!r.ok()) {
        api_del_entity(cube);
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    const double after = CheckSumBody(body);
    // An equal sum means the block missed the body, and a zero sum that nothing is left.
    return after != before && after != 0.0 ? 1 : 0;
}

short GEI_SolidSplit(SolidClass* solid, Pt3D point, Pt3D normal, kvoList* pieces, short backOnly,
                     short mustCut) {
    if (!solid || !pieces) return 0;
    BODY* back = nullptr;
    if (!GEI_CopyBody(solid, &back)) return 0;
    // Ids are cleared before the second copy is made, so neither half carries any.
    GEI_ZeroIds(back);
    BODY* front = nullptr;
    const outcome copied = api_copy_body(back, front);
    if (!copied.ok()) {
        api_del_entity(back);
        ReportError(copied, solid, nullptr);
        return 0;
    }
    Pt3D unit = normal;
    unit.normalize();
    BODY* slice = nullptr;
    // Stays true when the slice query fails; the subtraction below then decides whether the plane
    // cuts.
    bool cuts = true;
    if (api_planar_slice(front, SPAposition(point.x, point.y, point.z),
                         SPAunit_vector(unit.x, unit.y, unit.z), slice)
            .ok()) {
        cuts = CountEdges(slice) > 0;
        api_del_entity(slice);
    }
    if (mustCut && !cuts) {
        api_del_entity(back);
        api_del_entity(front);
        return 0;
    }
    if (!SubtractBlock(back, point, normal, 1)) {
        api_del_entity(front);
        if (mustCut) {
            api_del_entity(back);
            return 0;
        }
        pieces->Add(back);
        return 1;
    }
    if (!backOnly || CheckBodySide(back, point, normal)) {
        // AppendSeparated has already deleted back when it fails, so only front is left to free.
        if (!AppendSeparated(back, pieces, solid)) {
            api_del_entity(front);
            return 0;
        }
    } else {
        api_del_entity(back);
    }
    // The back half has been dealt with by now, so a front half that cannot be cut or is not
    // wanted is deleted without failing the split.
    if (!SubtractBlock(front, point, normal, 2) ||
        (backOnly && !CheckBodySide(front, point, normal))) {
        api_del_entity(front);
        return 1;
    }
    return AppendSeparated(front, pieces, solid) ? 1 : 0;
}
