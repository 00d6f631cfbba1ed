/*
 * Finds the entities of one kind that lie below, above or around a given entity by walking the
 * slot table of its body's Topology, and also answers an entity's owner and bounding box. The
 * api_get_ listing calls differ just in the kind they hand to list_of, which reads a body's
 * by_kind table directly and sends other entities through related. From there the walk goes down
 * through children, up through parent, or across through the uses of an edge or vertex. The owner
 * and box calls work on a local and copy it out only on success.
 */
#include "foundation/kernel/api_query.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include "foundation/kernel/attrib.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"

namespace {

using namespace kernel;

// Edges and vertices are reached by index from coedges and edges, not through children, so related
// looks for them downward from anything in the tree.
bool tree_kind(int k) {
    return k != K_EDGE && k != K_VERTEX;
}

// Depth in the containment tree; a wire sits where a loop does.
int depth(int k) {
    switch (k) {
    case K_LUMP:
        return 0;
    case K_SHELL:
        return 1;
    case K_FACE:
        return 2;
    case K_LOOP:
    case K_WIRE:
        return 3;
    default:
        return 4; // coedge
    }
}

// A negative index stands for no slot and adds nothing. add drops duplicates, which the walks rely
// on.
void add_slot(const Topology& t, int i, ENTITY_LIST& out) {
    if (i >= 0) out.add(t.slots[i].entity);
}

// Starts at the parent, so the slot itself is not tested, and stops at the nearest ancestor of the
// kind. Without one, nothing is added.
void up(const Topology& t, int i, int kind, ENTITY_LIST& out) {
    for (int p = t.slots[i].parent; p >= 0; p = t.slots[p].parent) {
        if (t.slots[p].kind == kind) {
            add_slot(t, p, out);
            return;
        }
    }
}

void edge_vertices(const Topology& t, int e, ENTITY_LIST& out) {
    add_slot(t, t.slots[e].v0, out);
    add_slot(t, t.slots[e].v1, out);
}

void down(const Topology& t, int i, int kind, ENTITY_LIST& out) {
    const Slot& s = t.slots[i];
    if (s.kind == kind) {
        add_slot(t, i, out);
        return;
    }
    // A coedge ends the descent. It may have no edge (a negative index), so that is tested before
    // the edge's slot is read for its vertices.
    if (s.kind == K_COEDGE) {
        if (kind == K_EDGE) add_slot(t, s.edge, out);
        if (kind == K_VERTEX && s.edge >= 0) edge_vertices(t, s.edge, out);
        return;
    }
    for (int c : s.children)
        down(t, c, kind, out);
}

// Entities of `kind` that use an edge: through its coedges.
void around_edge(const Topology& t, int e, int kind, ENTITY_LIST& out) {
    for (int c : t.slots[e].uses) {
        if (kind == K_COEDGE) {
            add_slot(t, c, out);
        } else {
            up(t, c, kind, out);
        }
    }
}

// From a face (depth 2), loops (3) are found downward and shells (1) upward. From a vertex, faces
// are found through each edge using it, then that edge's coedges, then up; a face reached twice is
// listed once.
void related(const Topology& t, int i, int kind, ENTITY_LIST& out) {
    const Slot& s = t.slots[i];
    if (s.kind == kind) {
        add_slot(t, i, out);
    } else if (s.kind == K_VERTEX) {
        for (int e : s.uses) {
            if (kind == K_EDGE) {
                add_slot(t, e, out);
            } else {
                around_edge(t, e, kind, out);
            }
        }
    } else if (s.kind == K_EDGE) {
        if (kind == K_VERTEX) {
            edge_vertices(t, i, out);
        } else {
            around_edge(t, i, kind, out);
        }
    } else if (!tree_kind(kind) || depth(kind) > depth(s.kind)) {
        down(t, i, kind, out);
    } else {
        up(t, i, kind, out);
    }
}

// What the carrier of a free edge or face puts round it is not listed.
bool hidden_by_carrier(const ENTITY* entity, int kind) {
    const BodyRep* rep = EntityAccess::rep(entity);
    if (!rep || !rep->free_top) return false;
    if (kind == K_LUMP || kind == K_SHELL || kind == K_WIRE) return true;
    // A free face still lists its coedges, which bound it; for a free edge they belong to the
    // carrier.
    return kind == K_COEDGE && is_EDGE(rep->free_top);
}

outcome list_of(const char* name, ENTITY* entity, int kind, ENTITY_LIST& list) {
    return run_api(name, [&] {
        require_entity(entity);
        if (is_BODY(entity)) {
            const Topology& t = *rep_of(static_cast<BODY*>(entity))->state.topo;
            const std::vector<int>& listed = t.by_kind[kind];
            // Skipping the duplicate test is right only for a list that starts empty; otherwise it
            // may already hold some of these entities.
            if (list.count() == 0) {
                // A body lists each of its entities once.
                list.reserve(static_cast<int>(listed.size()));
                for (int i : listed)
                    list.add_new(t.slots[i].entity);
                return;
            }
            for (int i : listed)
                add_slot(t, i, list);
            return;
        }
        if (kind_of(entity) < 0) fail(WRONG_ENTITY_TYPE, "not part of a body", entity);
        const Slot* s = slot_of(entity);
        if (!s) return; // stale: nothing related any more
        if (hidden_by_carrier(entity, kind)) return;
        related(*topology_of(entity), EntityAccess::slot(entity), kind, list);
    });
}

} // namespace

outcome api_get_lumps(ENTITY* e, ENTITY_LIST& l) {
    return list_of("api_get_lumps", e, K_LUMP, l);
}
outcome api_get_shells(ENTITY* e, ENTITY_LIST& l) {
    return list_of("api_get_shells", e, K_SHELL, l);
}
outcome api_get_faces(ENTITY* e, ENTITY_LIST& l) {
    return list_of("api_get_faces", e, K_FACE, l);
}
outcome api_get_loops(ENTITY* e, ENTITY_LIST& l) {
    return list_of("api_get_loops", e, K_LOOP, l);
}
outcome api_get_coedges(ENTITY* e, ENTITY_LIST& l) {
    return list_of("api_get_coedges", e, K_COEDGE, l);
}
outcome api_get_edges(ENTITY* e, ENTITY_LIST& l) {
    return list_of("api_get_edges", e, K_EDGE, l);
}
outcome api_get_vertices(ENTITY* e, ENTITY_LIST& l) {
    return list_of("api_get_vertices", e, K_VERTEX, l);
}
outcome api_get_wires(ENTITY* e, ENTITY_LIST& l) {
    return list_of("api_get_wires", e, K_WIRE, l);
}

outcome api_get_owner(ENTITY* entity, ENTITY*& owner) {
    ENTITY* found = nullptr;
    const outcome r = run_api("api_get_owner", [&] {
        require_entity(entity);
        const ENTITY* topo = entity;
        if (entity->identity(1) == ATTRIB_TYPE) {
            topo = static_cast<ATTRIB*>(entity)->entity();
            if (!topo) fail(NULL_ARGUMENT, "the attribute is attached to nothing", entity);
        }
        const BodyRep* rep = EntityAccess::rep(topo);
        // A free edge or face, or a part of one, answers free_top and not the body that carries
        // it.
        found = rep->free_top ? rep->free_top : rep->body;
    });
    if (r.ok()) owner = found;
    return r;
}

outcome api_get_entity_box(ENTITY* entity, SPAbox& box) {
    SPAbox out;
    const outcome r = run_api("api_get_entity_box", [&] {
        require_entity(entity);
        const TopoDS_Shape s = shape_of(entity);
        if (s.IsNull()) fail(WRONG_ENTITY_TYPE, "the entity has no geometry", entity);
        Bnd_Box b;
        // The two false flags ignore any triangulation and leave shape tolerances out, so meshing
        // a body does not change its box.
        BRepBndLib::AddOptimal(s, b, Standard_False, Standard_False);
        // Get raises an exception on a void box, so the call succeeds with a default SPAbox
        // instead.
        if (b.IsVoid()) return;
        double x0, y0, z0, x1, y1, z1;
        b.Get(x0, y0, z0, x1, y1, z1);
        out = SPAbox(SPAposition(x0, y0, z0), SPAposition(x1, y1, z1));
    });
    if (r.ok()) box = out;
    return r;
}
