// The faceter on Open CASCADE's incremental mesh: one mesh of the body's shape, read back face
// by face in the body's listing order and handed to the mesh manager.

#include "foundation/kernel/api_facet.h"
#include "foundation/kernel/occ_facet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include <BRepBndLib.hxx>
#include <BRepMeshData_Model.hxx>
#include <BRepMesh_Context.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepMesh_ShapeVisitor.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Surface.hxx>
#include <IMeshTools_ModelBuilder.hxx>
#include <IMeshTools_Parameters.hxx>
#include <IMeshTools_ShapeExplorer.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include "foundation/kernel/mesh_node_parameters.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"

namespace {

using namespace kernel;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDefaultNormalTol = 30.0;
constexpr int kMostSplits = 64; // per triangle edge, so a bad length cannot exhaust memory

MESH_MANAGER* g_manager = nullptr;
REFINEMENT* g_default = nullptr;
// Refinements by the entity they are attached to, bodies' and faces' apart: a body whose faces
// carry none of their own (the usual case) is given one without visiting its faces.
struct Attached {
    std::unordered_map<const ENTITY*, REFINEMENT*> bodies, faces;
    std::unordered_map<const ENTITY*, REFINEMENT*>& of(const ENTITY* e) {
        return is_BODY(e) ? bodies : faces;
    }
};

Attached& attached() {
    static Attached table;
    return table;
}

const REFINEMENT* refinement_of(const ENTITY* e) {
    const auto& table = attached().of(e);
    const auto it = table.find(e);
    return it == table.end() ? nullptr : it->second;
}

struct Node {
    gp_Pnt2d uv;
    gp_Pnt p;
    gp_Vec n;
};

// The nodes and triangles of one face in model space, outward, split so that no edge is longer
// than `max_edge` (when it is above 0).
struct FaceMesh {
    std::vector<Node> nodes;
    std::vector<std::array<int, 3>> triangles;
};

gp_Vec surface_normal(const Handle(Geom_Surface) & s, const gp_Pnt2d& uv, const gp_Trsf& place,
                      bool reversed, bool& defined) {
    GeomLProp_SLProps props(s, uv.X(), uv.Y(), 1, 1e-9);
    defined = props.IsNormalDefined();
    if (!defined) return gp_Vec();
    gp_Vec n(props.Normal());
    n.Transform(place);
    return reversed ? -n : n;
}

FaceMesh read_face(const TopoDS_Face& face, double max_edge) {
    FaceMesh m;
    TopLoc_Location loc;
    const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
    if (tri.IsNull() || tri->NbTriangles() == 0) return m;
    const gp_Trsf place = loc.Transformation();
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    TopLoc_Location sloc;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, sloc);
    const gp_Trsf splace = sloc.Transformation();
    const bool has_uv = tri->HasUVNodes() && !surface.IsNull();

    m.nodes.resize(size_t(tri->NbNodes()));
    for (int i = 1; i <= tri->NbNodes(); ++i) {
        Node& n = m.nodes[size_t(i - 1)];
        n.p = tri->Node(i).Transformed(place);
        if (has_uv) n.uv = tri->UVNode(i);
    }
    for (int t = 1; t <= tri->NbTriangles(); ++t) {
        int a, b, c;
        tri->Triangle(t).Get(a, b, c);
        if (reversed) std::swap(b, c);
        m.triangles.push_back({a - 1, b - 1, c - 1});
    }
    // Normals from the surface; where it has none (an apex), the facets' own round the node.
    std::vector<gp_Vec> around(m.nodes.size());
    for (const auto& t : m.triangles) {
        const gp_Vec g = gp_Vec(m.nodes[size_t(t[0])].p, m.nodes[size_t(t[1])].p)
                             .Crossed(gp_Vec(m.nodes[size_t(t[0])].p, m.nodes[size_t(t[2])].p));
        for (int k : t)
            around[size_t(k)] += g;
    }
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        bool defined = false;
        if (has_uv)
            m.nodes[i].n = surface_normal(surface, m.nodes[i].uv, splace, reversed, defined);
        // At a pole the surface's normal may come out of its higher derivatives turned round.
        if (!defined || m.nodes[i].n.Dot(around[i]) < 0.0) m.nodes[i].n = around[i];
    }
    if (max_edge <= 0.0) return m;

    // Longest-edge limit: every triangle of the face is cut into k x k, the same k throughout
    // the face, so triangles sharing an edge cut it at the same points.
    double longest = 0.0;
    for (const auto& t : m.triangles) {
        for (int e = 0; e < 3; ++e)
            longest = std::max(longest,
                               m.nodes[size_t(t[e])].p.Distance(m.nodes[size_t(t[(e + 1) % 3])].p));
    }
    // A point evaluated on the surface may lie a little further out than its straight
    // interpolation: one more cut keeps the edges within the limit.
    int k = int(std::ceil(longest / max_edge));
    if (k <= 1) return m;
    k = std::min(k + 1, kMostSplits);
    FaceMesh out;
    // Cuts one triangle; with `on_surface` its new points go onto the surface. False (with
    // nothing added) when a piece would turn against its corners' normals, as pieces near a
    // pole can.
    auto split = [&](const std::array<int, 3>& t, bool on_surface) {
        const Node& A = m.nodes[size_t(t[0])];
        const Node& B = m.nodes[size_t(t[1])];
        const Node& C = m.nodes[size_t(t[2])];
        const size_t nodes_before = out.nodes.size(), triangles_before = out.triangles.size();
        const int base = int(nodes_before);
        // Grid points (i, j) with i + j <= k: A + i/k (B - A) + j/k (C - A).
        auto index = [&](int i, int j) { return base + j * (k + 1) - j * (j - 1) / 2 + i; };
        for (int j = 0; j <= k; ++j) {
            for (int i = 0; i + j <= k; ++i) {
                const double u = double(i) / k, v = double(j) / k, w = 1.0 - u - v;
                Node n;
                n.uv = gp_Pnt2d(w * A.uv.X() + u * B.uv.X() + v * C.uv.X(),
                                w * A.uv.Y() + u * B.uv.Y() + v * C.uv.Y());
                n.p = gp_Pnt(w * A.p.XYZ() + u * B.p.XYZ() + v * C.p.XYZ());
                n.n = w * A.n + u * B.n + v * C.n;
                const bool corner = (i == 0 || i == k) && (j == 0 || j == k);
                if (on_surface && !corner) {
                    bool defined = false;
                    const gp_Vec sn = surface_normal(surface, n.uv, splace, reversed, defined);
                    n.p = surface->Value(n.uv.X(), n.uv.Y()).Transformed(splace);
                    if (defined && sn.Dot(n.n) > 0.0) n.n = sn;
                }
                out.nodes.push_back(n);
            }
        }
        for (int j = 0; j < k; ++j) {
            for (int i = 0; i + j < k; ++i) {
                out.triangles.push_back({index(i, j), index(i + 1, j), index(i, j + 1)});
                if (i + j + 1 < k)
                    out.triangles.push_back(
                        {index(i + 1, j), index(i + 1, j + 1), index(i, j + 1)});
            }
        }
        if (!on_surface) return true;
        for (size_t q = triangles_before; q < out.triangles.size(); ++q) {
            const auto& p = out.triangles[q];
            const Node &a = out.nodes[size_t(p[0])], &b = out.nodes[size_t(p[1])],
                       &c = out.nodes[size_t(p[2])];
            const gp_Vec g = gp_Vec(a.p, b.p).Crossed(gp_Vec(a.p, c.p));
            if (g.Dot(a.n + b.n + c.n) <= 0.0) {
                out.nodes.resize(nodes_before);
                out.triangles.resize(triangles_before);
                return false;
            }
        }
        return true;
    };
    for (const auto& t : m.triangles) {
        if (!split(t, has_uv)) split(t, false);
    }
    return out;
}

SPAunit_vector unit(const gp_Vec& v) {
    const double l = v.Magnitude();
    if (l < 1e-300) return SPAunit_vector(0, 0, 1);
    return SPAunit_vector(v.X() / l, v.Y() / l, v.Z() / l);
}

void hand_over(MESH_MANAGER& mm, ENTITY* face, const FaceMesh& m) {
    mm.begin_mesh_output(face, nullptr, nullptr);
    mm.announce_counts(int(m.triangles.size()), int(m.nodes.size()), int(3 * m.triangles.size()));
    std::vector<void*> handles(m.nodes.size());
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        const Node& n = m.nodes[i];
        handles[i] = mm.announce_indexed_node(int(i), SPApar_pos(n.uv.X(), n.uv.Y()), to_spa(n.p),
                                              unit(n.n));
    }
    for (size_t t = 0; t < m.triangles.size(); ++t) {
        mm.start_indexed_polygon(int(t), 3, 0);
        for (int k = 0; k < 3; ++k)
            mm.announce_indexed_polynode(int(t), k, handles[size_t(m.triangles[t][size_t(k)])]);
        mm.end_indexed_polygon(int(t));
    }
    mm.end_mesh_output(face, nullptr, nullptr);
    // Curvatures asked later at these nodes start from their parameters.
    std::vector<gp_Pnt> points(m.nodes.size());
    std::vector<gp_Pnt2d> parameters(m.nodes.size());
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        points[i] = m.nodes[i].p;
        parameters[i] = m.nodes[i].uv;
    }
    kernel::remember_node_parameters(face, points, parameters);
}

} // namespace

namespace {

// The settings of mesh_parameters; `box_void` receives whether the shape's box came out void
// when the box was taken (it is left unset when the surface tolerance made it needless).
IMeshTools_Parameters parameters_of(const BODY* body, const TopoDS_Shape& shape,
                                    std::optional<bool>* box_void) {
    const REFINEMENT* r = body ? refinement_of(body) : nullptr;
    if (!r) r = g_default;
    const REFINEMENT none;
    if (!r) r = &none;
    double deflection = r->surface_tol();
    if (!(deflection > 0.0)) {
        Bnd_Box box;
        BRepBndLib::Add(shape, box);
        deflection = box.IsVoid() ? 0.01 : std::sqrt(box.SquareExtent()) * 1e-3;
        if (box_void) *box_void = box.IsVoid();
    }
    const double degrees = r->normal_tol() > 0.0 ? r->normal_tol() : kDefaultNormalTol;
    IMeshTools_Parameters params;
    params.Deflection = deflection;
    params.Angle = std::clamp(degrees, 1.0, 90.0) * kPi / 180.0;
    params.InParallel = r->for_picture();
    if (r->for_picture()) params.MeshAlgo = IMeshTools_MeshAlgoType_Delabella;
    params.Relative = false;
    return params;
}

// No triangulation on a face and no polygon on an edge: cleaning the shape would change
// nothing, and its box is the same whether triangulations are used for it or not.
bool bare(const TopoDS_Shape& shape) {
    TopLoc_Location loc;
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        if (!BRep_Tool::Triangulation(TopoDS::Face(x.Current()), loc).IsNull()) return false;
    }
    Handle(Poly_PolygonOnTriangulation) on;
    Handle(Poly_Triangulation) of;
    for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        if (!BRep_Tool::Polygon3D(e, loc).IsNull()) return false;
        BRep_Tool::PolygonOnTriangulation(e, on, of, loc);
        if (!on.IsNull()) return false;
    }
    return true;
}

// The mesh's model builder for a shape whose box is known already: the mesh takes the box
// only to see whether there is anything to mesh (its size counts for relative deflections
// alone, which the faceter does not use), so the box is not taken a second time.
class KnownBoxModelBuilder : public IMeshTools_ModelBuilder {
public:
    explicit KnownBoxModelBuilder(bool box_void) : box_void_(box_void) {}

protected:
    Handle(IMeshData_Model)
        performInternal(const TopoDS_Shape& shape, const IMeshTools_Parameters& params) override {
        Handle(BRepMeshData_Model) model;
        if (box_void_) {
            SetStatus(Message_Fail1);
            return model;
        }
        model = new BRepMeshData_Model(shape);
        model->SetMaxSize(std::max(params.Deflection, params.DeflectionInterior));
        Handle(IMeshTools_ShapeVisitor) visitor = new BRepMesh_ShapeVisitor(model);
        IMeshTools_ShapeExplorer explorer(shape);
        explorer.Accept(visitor);
        SetStatus(Message_Done1);
        return model;
    }

private:
    bool box_void_;
};

} // namespace

IMeshTools_Parameters kernel::mesh_parameters(const BODY* body, const TopoDS_Shape& shape) {
    return parameters_of(body, shape, nullptr);
}

outcome api_create_refinement(REFINEMENT*& refinement) {
    refinement = new REFINEMENT();
    return outcome();
}

outcome api_delete_refinement(REFINEMENT* refinement) {
    for (auto* table : {&attached().bodies, &attached().faces}) {
        for (auto it = table->begin(); it != table->end();)
            it = it->second == refinement ? table->erase(it) : std::next(it);
    }
    if (g_default == refinement) g_default = nullptr;
    delete refinement;
    return outcome();
}

outcome api_set_default_refinement(REFINEMENT* refinement) {
    g_default = refinement;
    return outcome();
}

outcome api_set_entity_refinement(ENTITY* entity, REFINEMENT* refinement, bool all_parts) {
    return run_api("api_set_entity_refinement", [&] {
        require_entity(entity);
        if (!is_BODY(entity) && kind_of(entity) != K_FACE)
            fail(WRONG_ENTITY_TYPE, "refinements go on bodies and faces", entity);
        Attached& table = attached();
        if (all_parts && is_BODY(entity) && !table.faces.empty()) {
            const Topology* t = rep_of(static_cast<BODY*>(entity))->state.topo.get();
            for (int i : t->by_kind[K_FACE]) {
                if (ENTITY* f = t->slots[size_t(i)].entity) table.faces.erase(f);
            }
        }
        auto& own = table.of(entity);
        if (refinement) {
            own[entity] = refinement;
        } else {
            own.erase(entity);
        }
    });
}

outcome api_set_mesh_manager(MESH_MANAGER* manager) {
    g_manager = manager;
    return outcome();
}

MESH_MANAGER* api_get_mesh_manager() {
    return g_manager;
}

outcome api_facet_entity(ENTITY* entity) {
    return run_api("api_facet_entity", [&] {
        require_entity(entity);
        if (!g_manager) fail(NULL_ARGUMENT, "no mesh manager");
        BODY* body = nullptr;
        std::vector<ENTITY*> faces;
        if (is_BODY(entity)) {
            body = static_cast<BODY*>(entity);
            const Topology* t = rep_of(body)->state.topo.get();
            for (int i : t->by_kind[K_FACE]) {
                if (ENTITY* f = t->slots[size_t(i)].entity) faces.push_back(f);
            }
        } else if (kind_of(entity) == K_FACE) {
            faces.push_back(entity);
            const BodyRep* rep = EntityAccess::rep(entity);
            body = rep ? rep->body : nullptr;
        } else {
            fail(WRONG_ENTITY_TYPE, "only bodies and faces are faceted", entity);
        }
        const TopoDS_Shape shape = is_BODY(entity) ? body_shape(body) : shape_of(entity);
        const REFINEMENT* r = body ? refinement_of(body) : nullptr;
        if (!r) r = g_default;
        const REFINEMENT none;
        if (!r) r = &none;
        // Earlier meshes of other tolerances must not be reused: the shape is cleaned after its
        // box is taken. A shape without any has nothing to clean and its box serves the mesh.
        const bool clean = !bare(shape);
        std::optional<bool> box_void;
        const IMeshTools_Parameters params = parameters_of(body, shape, &box_void);
        if (clean) BRepTools::Clean(shape);
        auto perform = [&](const IMeshTools_Parameters& with, bool known_box) {
            Progress progress("api_facet_entity");
            BRepMesh_IncrementalMesh mesh;
            mesh.SetShape(shape);
            mesh.ChangeParameters() = with;
            {
                // The mesh's working model goes with its context, before the faces are read.
                Handle(BRepMesh_Context) context = new BRepMesh_Context(with.MeshAlgo);
                if (known_box) context->SetModelBuilder(new KnownBoxModelBuilder(*box_void));
                mesh.Perform(context, progress.start());
            }
            progress.check();
            if (!mesh.IsDone()) fail(ALGORITHM_FAILED, "the mesh was not made");
        };
        perform(params, !clean && box_void && !params.Relative);
        if (params.MeshAlgo == IMeshTools_MeshAlgoType_Delabella &&
            std::any_of(faces.begin(), faces.end(), [](ENTITY* face) {
                TopLoc_Location loc;
                const Handle(Poly_Triangulation) t =
                    BRep_Tool::Triangulation(TopoDS::Face(shape_of(face)), loc);
                return t.IsNull() || t->NbTriangles() == 0;
            })) {
            // A face the quicker triangulator could not mesh: the whole shape the display's way.
            IMeshTools_Parameters display = params;
            display.MeshAlgo = IMeshTools_MeshAlgoType_Watson;
            BRepTools::Clean(shape);
            perform(display, false);
        }

        for (ENTITY* face : faces) {
            poll_interrupt("api_facet_entity");
            const REFINEMENT* own = refinement_of(face);
            double max_edge = r->max_edge_length();
            if (own && own->max_edge_length() > 0.0 &&
                (max_edge <= 0.0 || own->max_edge_length() < max_edge))
                max_edge = own->max_edge_length();
            hand_over(*g_manager, face, read_face(TopoDS::Face(shape_of(face)), max_edge));
        }
    });
}

outcome api_delete_entity_facets(ENTITY* entity) {
    return run_api("api_delete_entity_facets", [&] {
        require_entity(entity);
        BRepTools::Clean(is_BODY(entity) ? body_shape(static_cast<BODY*>(entity))
                                         : shape_of(entity));
    });
}
