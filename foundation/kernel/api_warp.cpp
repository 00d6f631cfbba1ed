// The scale-law space warp on Open CASCADE's general transform, the point classifier, and the
// warps that answer NOT_SUPPORTED.

#include "foundation/kernel/api_warp.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_GTrsf.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

std::string squeezed(const char* text) {
    std::string s;
    for (const char* p = text; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p))) s += *p;
    return s;
}

// A number at `at` followed by `var` (a bare variable is 1, "-x" is -1); advances `at`.
bool term(const std::string& s, size_t& at, char var, double& value) {
    const char* start = s.c_str() + at;
    char* end = nullptr;
    value = std::strtod(start, &end);
    if (end == start) {
        value = 1;
        if (*start == '-') {
            value = -1;
            ++end;
        } else if (*start == '+') {
            ++end;
        }
    }
    if (*end == '*') ++end;
    if (*end != var || !std::isfinite(value)) return false;
    at = size_t(end - s.c_str()) + 1;
    return true;
}

} // namespace

outcome api_str_to_law(const char* text, law_ptr& out) {
    out.reset();
    if (!text) return outcome(NULL_ARGUMENT, "no law text");
    const std::string s = squeezed(text);
    auto made = std::make_shared<law>();
    if (s.rfind("vec(", 0) == 0 && s.back() == ')') {
        size_t at = 4;
        const char vars[3] = {'x', 'y', 'z'};
        for (int i = 0; i < 3; ++i) {
            if (!term(s, at, vars[i], made->factors[i])) return outcome(BAD_ARGUMENT, s);
            const char want = i < 2 ? ',' : ')';
            if (at >= s.size() || s[at] != want) return outcome(BAD_ARGUMENT, s);
            ++at;
        }
        if (at != s.size()) return outcome(BAD_ARGUMENT, s);
        made->kind = law::Kind::scale;
    } else {
        char* end = nullptr;
        made->value = std::strtod(s.c_str(), &end);
        if (s.empty() || *end || !std::isfinite(made->value)) return outcome(BAD_ARGUMENT, s);
    }
    out = made;
    return outcome();
}

outcome api_space_warp(BODY* body, const law_ptr& warp) {
    return run_api("api_space_warp", [&] {
        require_body(body);
        if (!warp) fail(NULL_ARGUMENT, "no law");
        if (warp->kind != law::Kind::scale) fail(NOT_SUPPORTED, "only scale laws warp bodies");
        const double* f = warp->factors;
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(f[i]) || std::fabs(f[i]) < 1e-12)
                fail(BAD_ARGUMENT, "a scale factor is 0");
        BodyRep* rep = rep_of(body);
        const TopoDS_Shape placed = rep->state.shape;
        // The law acts in model space: the placement goes into the geometry first.
        gp_GTrsf g;
        g.SetValue(1, 1, f[0]);
        g.SetValue(2, 2, f[1]);
        g.SetValue(3, 3, f[2]);
        g.Multiply(gp_GTrsf(placed.Location().Transformation()));
        const TopoDS_Shape bare = placed.Located(TopLoc_Location());
        BRepBuilderAPI_GTransform op(bare, g, Standard_True);
        require_done(op, "api_space_warp");
        ShapeHistory history;
        history.add_input(bare);
        history.step_all_types(op);
        install(*rep, op.Shape(), history, {Source{rep, Role::target}});
    });
}

outcome api_point_in_body(const SPAposition& point, BODY* body, point_containment& where, bool) {
    point_containment found = point_unknown;
    const outcome r = run_api("api_point_in_body", [&] {
        require_body(body);
        const TopoDS_Shape& shape = rep_of(body)->state.shape;
        if (!TopExp_Explorer(shape, TopAbs_SOLID).More()) {
            // A sheet or wire holds nothing inside: a point is on it or outside it.
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(to_gp(point)).Vertex(), shape);
            found = d.IsDone() && d.NbSolution() > 0 && d.Value() <= double(SPAresabs)
                        ? point_boundary
                        : point_outside;
            return;
        }
        BRepClass3d_SolidClassifier classify(shape, to_gp(point), double(SPAresabs));
        switch (classify.State()) {
        case TopAbs_IN:
            found = point_inside;
            break;
        case TopAbs_ON:
            found = point_boundary;
            break;
        case TopAbs_OUT:
            found = point_outside;
            break;
        default:
            found = point_unknown;
        }
    });
    if (r.ok()) where = found;
    return r;
}

outcome api_stretch_entity(ENTITY* entity, const SPAposition&, const SPAposition&, double, double,
                           int) {
    return run_api("api_stretch_entity", [&] {
        require_entity(entity);
        fail(NOT_SUPPORTED, "bodies cannot be stretched", entity);
    });
}

outcome api_twist_entity(ENTITY* entity, const SPAposition&, const SPAposition&, double, double,
                         int) {
    return run_api("api_twist_entity", [&] {
        require_entity(entity);
        fail(NOT_SUPPORTED, "bodies cannot be twisted", entity);
    });
}

outcome api_bend_entity(ENTITY* entity, const SPAposition&, const SPAunit_vector&,
                        const SPAunit_vector&, double, double, double, bool, int,
                        const SPAposition*) {
    return run_api("api_bend_entity", [&] {
        require_entity(entity);
        fail(NOT_SUPPORTED, "bodies cannot be bent", entity);
    });
}

outcome api_bend_to_curve_entity(ENTITY* entity, const SPAposition&, const SPAposition&,
                                 const SPAunit_vector&, ENTITY*) {
    return run_api("api_bend_to_curve_entity", [&] {
        require_entity(entity);
        fail(NOT_SUPPORTED, "bodies cannot be bent along a curve", entity);
    });
}

outcome api_offset_planar_wire(BODY* wire, const law_ptr&, const law_ptr&, const SPAunit_vector&,
                               BODY*&, int, bool, bool) {
    return run_api("api_offset_planar_wire", [&] {
        require_body(wire);
        fail(NOT_SUPPORTED, "wires cannot be offset by laws");
    });
}
