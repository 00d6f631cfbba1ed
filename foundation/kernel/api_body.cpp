#include "foundation/kernel/api_body.h"

#include <cmath>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Vinert.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include "foundation/kernel/attrib.h"
#include "foundation/kernel/journal.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_measure.h"
#include "foundation/kernel/occ_operation.h"

namespace {

using namespace kernel;

std::vector<ATTRIB*> attribs_of(ENTITY* e) {
    return EntityAccess::attribs(e);
}

constexpr double kDefaultAccuracy = 1e-7;

// Faces whose volume integrals a fixed Gauss rule gives exactly: their surfaces are planes or
// quadrics (and the torus), and their edges lines, circles and ellipses.
bool analytic_face(const TopoDS_Face& face) {
    switch (BRepAdaptor_Surface(face, Standard_False).GetType()) {
    case GeomAbs_Plane:
    case GeomAbs_Cylinder:
    case GeomAbs_Cone:
    case GeomAbs_Sphere:
    case GeomAbs_Torus:
        break;
    default:
        return false;
    }
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        if (BRep_Tool::Degenerated(edge)) continue;
        double first = 0, last = 0;
        const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
        if (pcurve.IsNull()) return false;
        const Geom2dAdaptor_Curve c(pcurve);
        if (c.GetType() != GeomAbs_Line && c.GetType() != GeomAbs_Circle &&
            c.GetType() != GeomAbs_Ellipse)
            return false;
    }
    return true;
}

// The volume properties of one solid, face by face: analytic faces by the fixed rule, which
// is exact on them (so that a round body reports equal moments about equal axes), the others
// adaptively to the relative accuracy asked. Answers the largest error the adaptive faces
// report.
bool all_analytic(const TopoDS_Shape& shape) {
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
        if (!analytic_face(TopoDS::Face(f.Current()))) return false;
    return true;
}

double solid_properties(const TopoDS_Shape& solid, double accuracy, GProp_GProps& out) {
    gp_Pnt origin(0, 0, 0);
    origin.Transform(solid.Location().Transformation());
    out = GProp_GProps(origin);
    // The integrals are taken about a point inside the body, as BRepGProp does, for fewer
    // digits lost between large terms.
    gp_XYZ sum(0, 0, 0);
    int n = 0;
    for (TopExp_Explorer v(solid, TopAbs_VERTEX); v.More(); v.Next(), ++n)
        sum += BRep_Tool::Pnt(TopoDS::Vertex(v.Current())).XYZ();
    const gp_Pnt about = n > 0 ? gp_Pnt(sum / n) : origin;
    double error = 0;
    BRepGProp_Face bf;
    BRepGProp_Domain bd;
    for (TopExp_Explorer f(solid, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        if (face.Orientation() != TopAbs_FORWARD && face.Orientation() != TopAbs_REVERSED) continue;
        bf.Load(face);
        const bool natural = !TopoDS_Iterator(face).More();
        if (!natural) bd.Init(face);
        BRepGProp_Vinert g;
        g.SetLocation(about);
        if (analytic_face(face)) {
            if (natural)
                g.Perform(bf);
            else
                g.Perform(bf, bd);
        } else {
            const double e = natural ? g.Perform(bf, accuracy) : g.Perform(bf, bd, accuracy);
            error = std::fmax(error, e);
        }
        out.Add(g);
    }
    return error;
}

} // namespace

outcome api_copy_body(BODY* body, BODY*& copy) {
    BODY* made = nullptr;
    const outcome r = run_api("api_copy_body", [&] {
        require_body(body);
        BodyRep* rep = rep_of(body);
        const TopoDS_Shape& shape = rep->state.shape;
        const TopoDS_Shape bare = shape.Located(TopLoc_Location());
        BRepBuilderAPI_Copy copier(bare, Standard_True, Standard_False);
        require_done(copier, "copy");
        made = create_rebuilt_body(copier.Shape().Located(shape.Location()), copier,
                                   {Source{rep, Role::kept}});
        BodyRep* out = rep_of(made);
        out->state.transf = rep->state.transf;
        out->state.has_transf = rep->state.has_transf;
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
        rep->state.transf = rep->state.has_transf ? rep->state.transf * t : t;
        // A body moved back where it was carries no transform, as before its moves.
        rep->state.has_transf = !rep->state.transf.identity();

        for (ATTRIB* a : attribs_of(body))
            a->trans_owner(t);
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
            static_cast<ATTRIB*>(entity)->lose();
        } else {
            fail(NOT_TOP_LEVEL, nullptr, entity);
        }
    });
}

outcome api_delent(ENTITY* entity) {
    return api_del_entity(entity);
}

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
        for (TopoDS_Iterator it(body_shape(body)); it.More(); it.Next()) {
            const TopoDS_Shape& part = it.Value();
            GProp_GProps g;
            if (part.ShapeType() == TopAbs_SOLID) {
                // Adaptive integration where a fixed Gauss rule is far off (spline faces, split
                // at their tangent joins first); a body of analytic faces is measured as it is.
                const double err = solid_properties(
                    all_analytic(part) ? part : measurable_shape(part), accuracy, g);
                out.accuracy = std::fmax(out.accuracy, err);
                total.Add(g);
                any = true;
            } else if (part.ShapeType() == TopAbs_SHELL && sheet_thickness > 0.0) {
                BRepGProp::SurfaceProperties(part, g);
                total.Add(g, sheet_thickness);
                any = true;
            }
        }
        out.volume = any ? total.Mass() : 0.0;
        if (selector == 2 || !any || std::fabs(out.volume) <= 0.0) return;
        out.centroid = to_spa(total.CentreOfMass());
        if (selector == 1) return;
        const gp_Mat m = total.MatrixOfInertia();
        // What is left of a product of inertia by rounding alone is no product: a body square
        // to the axes reports 0 there, not a figure of the 14th digit.
        const double scale =
            std::fmax(std::fabs(m(1, 1)), std::fmax(std::fabs(m(2, 2)), std::fabs(m(3, 3))));
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const double v = m(i + 1, j + 1);
                out.inertia[i][j] = i != j && std::fabs(v) <= 1e-12 * scale ? 0.0 : v;
            }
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
