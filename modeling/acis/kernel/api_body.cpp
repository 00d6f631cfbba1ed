/*
 * Copies, transforms, deletes and measures bodies, each call running its work as a lambda inside
 * run_api and returning the outcome. A body is reached through its BodyRep, whose state holds a
 * placed Open CASCADE shape and, apart from it, a recorded SPAtransf: api_apply_transf updates
 * both, api_change_body_trans the record alone. Where geometry is rebuilt, the builder's history
 * links the body to its new shape. Results for the caller are gathered in locals and handed out
 * once the outcome is ok, so a failed call leaves the caller's variables as they were.
 */
#include "modeling/acis/kernel/api_body.h"

#include <cmath>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Iterator.hxx>

#include "modeling/acis/kernel/attrib.h"
#include "modeling/acis/kernel/journal.h"
#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_history.h"
#include "modeling/acis/kernel/occ_measure.h"
#include "modeling/acis/kernel/occ_operation.h"

namespace {

using namespace kernel;

// Returns a vector by value, so the loops below walk their own list even if copy_owner or
// trans_owner changes the entity's attributes.
std::vector<ATTRIB*> attribs_of(ENTITY* e) {
    return EntityAccess::attribs(e);
}

constexpr double kDefaultAccuracy = 1e-7;

} // namespace

outcome api_copy_body(BODY* body, BODY*& copy) {
    BODY* made = nullptr;
    const outcome r = run_api("api_copy_body", [&] {
        require_body(body);
        BodyRep* rep = rep_of(body);
        const TopoDS_Shape& shape = rep->state.shape;
        // The copier gets the shape without its location, and the same location goes back on the
        // result, so the copy keeps the original's local geometry and placement. Geometry is
        // duplicated, the mesh is not.
        const TopoDS_Shape bare = shape.Located(TopLoc_Location());
        BRepBuilderAPI_Copy copier(bare, Standard_True, Standard_False);
        require_done(copier, "copy");
        made = create_rebuilt_body(copier.Shape().Located(shape.Location()), copier,
                                   {Source{rep, Role::kept}});
        BodyRep* out = rep_of(made);
        out->state.transf = rep->state.transf;
        out->state.has_transf = rep->state.has_transf;
        // Runs after the transform record is set, so an attribute that looks at the new body finds
        // it there.
        for (ATTRIB* a : attribs_of(body))
            a->copy_owner(made);
    });
    if (r.ok()) copy = made;
    return r;
}

outcome api_apply_transf(ENTITY* entity, const SPAtransf& t) {
    return run_api("api_apply_transf", [&] {
        require_entity(entity);
        if (!is_BODY(entity)) fail(NOT_SUPPORTED, "only bodies can be transformed", entity);
        BODY* body = static_cast<BODY*>(entity);
        BodyRep* rep = rep_of(body);
        const TransfKind kind = classify(t);
        // Refused before anything is touched, so a singular transform leaves the body unchanged.
        if (kind == TransfKind::singular) fail(BAD_ARGUMENT, "the transform is singular");

        const TopoDS_Shape shape = rep->state.shape;
        if (kind == TransfKind::rigid) {
            // A placement: the shared topology, its entities and their attributes stay.
            journal_touch(rep);
            move_body(*rep, to_gp_trsf(t));
        } else {
            // Scale, reflection and shear go into the geometry of a rebuilt shape.
            const TopoDS_Shape bare = shape.Located(TopLoc_Location());
            const gp_Trsf placed = shape.Location().Transformation();
            if (kind == TransfKind::conformal) {
                gp_Trsf tr = to_gp_trsf(t);
                // Multiply puts the old placement on the right, so it acts first and t second.
                // With a placement of +5 in x and a scale of 2, local x = 1 goes to 6 and then 12;
                // the other order would give 7.
                tr.Multiply(placed);
                BRepBuilderAPI_Transform op(bare, tr, Standard_True);
                require_done(op, "transform");
                if (t.reflect()) {
                    // A reflection turns faces round: their loops are read again.
                    ShapeHistory history;
                    history.add_input(bare);
                    history.step_all_types(op);
                    install(*rep, op.Shape(), history, {Source{rep, Role::target}});
                } else {
                    install_rebuilt(*rep, op.Shape(), op, {Source{rep, Role::target}});
                }
            } else {
                // A gp_Trsf holds no more than one uniform scale, so a stretch by 1, 1, 2 needs a
                // gp_GTrsf. Open CASCADE converts the geometry to NURBS for it, so planes and
                // cylinders do not stay analytic.
                gp_GTrsf g = to_gp_gtrsf(t);
                g.Multiply(gp_GTrsf(placed));
                BRepBuilderAPI_GTransform op(bare, g, Standard_True);
                require_done(op, "transform");
                ShapeHistory history;
                history.add_input(bare);
                history.step_all_types(op);
                install(*rep, op.Shape(), history, {Source{rep, Role::target}});
            }
        }
        // The earlier record stands on the left here, the reverse of the gp_Trsf product above.
        rep->state.transf = rep->state.has_transf ? rep->state.transf * t : t;
        // A body moved back where it was carries no transform, as before its moves.
        rep->state.has_transf = !rep->state.transf.identity();

        for (ATTRIB* a : attribs_of(body))
            a->trans_owner(t);
        // The slots are read after the shape is installed, so the entities told are those of the
        // body as it now stands.
        for (const Slot& s : rep->state.topo->slots) {
            for (ATTRIB* a : attribs_of(s.entity))
                a->trans_owner(t);
        }
    });
}

outcome api_change_body_trans(BODY* body, const SPAtransf* new_transf) {
    return run_api("api_change_body_trans", [&] {
        require_body(body);
        if (new_transf && new_transf->singular()) fail(BAD_ARGUMENT, "the transform is singular");
        BodyRep* rep = rep_of(body);
        journal_touch(rep);
        // The shape does not move and no attribute is told. Null clears the record.
        rep->state.has_transf = new_transf != nullptr;
        rep->state.transf = new_transf ? *new_transf : SPAtransf();
    });
}

outcome api_del_entity(ENTITY* entity) {
    return run_api("api_del_entity", [&] {
        require_entity(entity);
        if (is_BODY(entity)) {
            journal_delete(rep_of(static_cast<BODY*>(entity)));
        } else if (BodyRep* carrier = EntityAccess::rep(entity);
                   carrier && carrier->free_top == entity) {
            journal_delete(carrier); // a free edge or face goes with its carrier
        } else if (entity->identity(1) == ATTRIB_TYPE) {
            // Level 1 of the type is compared, so attributes of derived classes match too.
            static_cast<ATTRIB*>(entity)->lose();
        } else {
            fail(NOT_TOP_LEVEL, nullptr, entity);
        }
    });
}

outcome api_delent(ENTITY* entity) {
    return api_del_entity(entity);
}

// Selector 2 gives the volume, 1 adds the centroid, 0 adds the inertia and principal axes. The
// root and normal are ignored.
outcome api_body_mass_pr(BODY* body, const SPAposition& /*root*/, const SPAunit_vector& /*normal*/,
                         int selector, double req_rel_accy, mass_props& props,
                         double sheet_thickness) {
    mass_props out;
    const outcome r = run_api("api_body_mass_pr", [&] {
        require_body(body);
        if (selector < 0 || selector > 2) fail(BAD_ARGUMENT, "unknown selector");
        if (!std::isfinite(sheet_thickness) || sheet_thickness < 0.0) {
            fail(BAD_ARGUMENT, "negative sheet thickness");
        }
        const double accuracy = req_rel_accy > 0.0 ? req_rel_accy : kDefaultAccuracy;
        GProp_GProps total;
        bool any = false;
        // Visits direct children alone, so the shells inside a solid are not counted a second time
        // as sheets.
        for (TopoDS_Iterator it(body_shape(body)); it.More(); it.Next()) {
            const TopoDS_Shape& part = it.Value();
            GProp_GProps g;
            if (part.ShapeType() == TopAbs_SOLID) {
                // Adaptive integration: a fixed Gauss rule is far off on spline faces.
                const double err = BRepGProp::VolumeProperties(measurable_shape(part), g, accuracy);
                out.accuracy = std::fmax(out.accuracy, err);
                total.Add(g);
                any = true;
            } else if (part.ShapeType() == TopAbs_SHELL && sheet_thickness > 0.0) {
                BRepGProp::SurfaceProperties(part, g);
                // The mass of a surface is its area, and the thickness serves as its density: a 10
                // by 10 sheet of thickness 0.5 adds 50.
                total.Add(g, sheet_thickness);
                any = true;
            }
        }
        out.volume = any ? total.Mass() : 0.0;
        // Without a volume there is no centre of mass to divide out, so the other fields keep
        // their initial values and the call still succeeds.
        if (selector == 2 || !any || std::fabs(out.volume) <= 0.0) return;
        out.centroid = to_spa(total.CentreOfMass());
        if (selector == 1) return;
        // Open CASCADE gives this matrix about the centre of mass, not the origin; gp_Mat counts
        // rows and columns from 1.
        const gp_Mat m = total.MatrixOfInertia();
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                out.inertia[i][j] = m(i + 1, j + 1);
        }
        const GProp_PrincipalProps pp = total.PrincipalProperties();
        pp.Moments(out.principal_moments[0], out.principal_moments[1], out.principal_moments[2]);
        const gp_Vec axes[3] = {pp.FirstAxisOfInertia(), pp.SecondAxisOfInertia(),
                                pp.ThirdAxisOfInertia()};
        for (int i = 0; i < 3; ++i)
            out.principal_axes[i] = normalise(to_spa(axes[i]));
    });
    if (r.ok()) props = out;
    return r;
}
