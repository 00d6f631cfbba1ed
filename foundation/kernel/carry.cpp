// Installing a new shape into a body: which entities survive, which are new, and what their
// attributes are told.

#include <algorithm>

#include <BRepBuilderAPI_ModifyShape.hxx>
#include <TopLoc_Location.hxx>

#include "foundation/kernel/journal.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"

namespace kernel {

namespace {

struct Pred {
    int source;
    int slot; // in the source's table
    ENTITY* entity;
};

const std::vector<TopoDS_Shape>& images_of(const ShapeHistory& h, const void* tshape) {
    static const std::vector<TopoDS_Shape> none;
    const std::vector<TopoDS_Shape>* v = tshape ? h.images(tshape) : nullptr;
    return v ? *v : none;
}

// The slots of `nt` that an old slot became.
void image_slots(const Slot& old, const ShapeHistory& h, const Topology& nt,
                 std::vector<int>& out) {
    out.clear();
    auto add = [&](const void* a, const void* b) {
        const int i = nt.find(KeyId{old.kind, a, b, old.key.n});
        if (i >= 0 && std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
    };
    const std::vector<TopoDS_Shape>& as = images_of(h, old.key.a);
    if (old.kind == K_LOOP || old.kind == K_COEDGE) {
        // Keyed by two shapes: what both became.
        const std::vector<TopoDS_Shape>& bs = images_of(h, old.key.b);
        for (const TopoDS_Shape& a : as) {
            for (const TopoDS_Shape& b : bs)
                add(a.TShape().get(), b.TShape().get());
        }
        return;
    }
    for (const TopoDS_Shape& a : as)
        add(a.TShape().get(), nullptr);
}

std::vector<ATTRIB*> attribs_copy(ENTITY* e) {
    return EntityAccess::attribs(e);
}

} // namespace

namespace {

// What each new slot came from, slot by slot (all in one array, no allocation per slot).
struct Preds {
    std::vector<int> start; // slot k's are list[start[k]] up to list[start[k + 1]]
    std::vector<Pred> list;
    int count(int k) const { return start[size_t(k) + 1] - start[size_t(k)]; }
    const Pred& at(int k, int i) const { return list[size_t(start[size_t(k)] + i)]; }
};

// Each new slot's predecessors in the order of the sources and of their listing, each old
// entity once.
Preds preds_through(const ShapeHistory& history, const Topology& nt,
                    const std::vector<Source>& sources) {
    const size_t n = nt.slots.size();
    std::vector<std::pair<int, Pred>> found;
    std::vector<int> images;
    for (int si = 0; si < static_cast<int>(sources.size()); ++si) {
        const std::vector<Slot>& old = sources[si].rep->state.topo->slots;
        for (int j = 0; j < static_cast<int>(old.size()); ++j) {
            image_slots(old[size_t(j)], history, nt, images);
            for (int k : images)
                found.push_back({k, Pred{si, j, old[size_t(j)].entity}});
        }
    }
    // Grouped by new slot, keeping the order found within each.
    std::vector<int> at(n + 1, 0);
    for (const auto& f : found)
        ++at[size_t(f.first) + 1];
    for (size_t k = 0; k < n; ++k)
        at[k + 1] += at[k];
    std::vector<Pred> grouped(found.size());
    std::vector<int> fill(at.begin(), at.end() - 1);
    for (const auto& f : found)
        grouped[size_t(fill[size_t(f.first)]++)] = f.second;
    Preds preds;
    preds.start.assign(n + 1, 0);
    preds.list.reserve(grouped.size());
    for (size_t k = 0; k < n; ++k) {
        const size_t first = preds.list.size();
        for (int i = at[k]; i < at[k + 1]; ++i) {
            const Pred& p = grouped[size_t(i)];
            const bool seen = std::any_of(preds.list.begin() + long(first), preds.list.end(),
                                          [&](const Pred& q) { return q.entity == p.entity; });
            if (!seen) preds.list.push_back(p);
        }
        preds.start[k + 1] = static_cast<int>(preds.list.size());
    }
    return preds;
}

// Gives `target` the shape `shape` (normalised) and its table `nt`, whose slots came from
// `preds`: the rest of install().
void install_table(BodyRep& target, const TopoDS_Shape& shape, Topology nt, const Preds& preds,
                   const std::vector<Source>& sources) {
    journal_touch(&target);
    for (const Source& s : sources) {
        if (s.role == Role::consumed) journal_touch(s.rep);
    }
    const int n = static_cast<int>(nt.slots.size());

    // Choose each new slot's entity. `home` maps an old entity to the new entity that now holds
    // its attributes (itself when the target's entity is reused).
    enum class Action { move, split, copy };
    struct Plan {
        Action action;
        ENTITY* from;
        ENTITY* to;
    };
    // home[source][slot], null while the old entity has none.
    std::vector<std::vector<ENTITY*>> home(sources.size());
    for (size_t si = 0; si < sources.size(); ++si)
        home[si].assign(sources[si].rep->state.topo->slots.size(), nullptr);
    auto home_of = [&](const Pred& p) -> ENTITY*& {
        return home[size_t(p.source)][size_t(p.slot)];
    };
    std::vector<Plan> plans;
    std::vector<ENTITY*> made;
    for (int k = 0; k < n; ++k) {
        Slot& s = nt.slots[k];
        if (preds.count(k) == 0) {
            s.entity = EntityAccess::make(s.kind);
            made.push_back(s.entity);
            continue;
        }
        const Pred& p = preds.at(k, 0);
        const Role role = sources[p.source].role;
        ENTITY*& h = home_of(p);
        if (role == Role::target && !h) {
            h = p.entity;
            s.entity = p.entity;
            continue;
        }
        s.entity = EntityAccess::make(s.kind);
        made.push_back(s.entity);
        if (role == Role::kept) {
            plans.push_back({Action::copy, p.entity, s.entity});
        } else if (!h) {
            h = s.entity;
            plans.push_back({Action::move, p.entity, s.entity});
        } else {
            plans.push_back({Action::split, h, s.entity});
        }
    }

    // Install the new table.
    // The target's old entities, with whether each kept a home.
    std::vector<std::pair<ENTITY*, bool>> old_entities;
    int target_source = -1;
    for (size_t si = 0; si < sources.size(); ++si) {
        if (sources[si].rep == &target) target_source = static_cast<int>(si);
    }
    const std::vector<Slot>& old_slots = target.state.topo->slots;
    old_entities.reserve(old_slots.size());
    for (size_t j = 0; j < old_slots.size(); ++j) {
        const bool housed = target_source >= 0 && home[size_t(target_source)][j] != nullptr;
        old_entities.emplace_back(old_slots[j].entity, housed);
    }
    target.state.shape = shape;
    target.state.topo = std::make_shared<const Topology>(std::move(nt));
    for (ENTITY* e : target.owned)
        EntityAccess::slot(e) = -1;
    target.owned.reserve(target.owned.size() + made.size());
    for (ENTITY* e : made) {
        EntityAccess::rep(e) = &target;
        target.owned.push_back(e);
    }
    const Topology& t = *target.state.topo;
    for (int k = 0; k < n; ++k)
        EntityAccess::slot(t.slots[k].entity) = k;

    // Tell the attributes, in a fixed order: pieces and copies first, then merges, then the
    // losses of what is gone.
    for (const Plan& plan : plans) {
        for (ATTRIB* a : attribs_copy(plan.from)) {
            switch (plan.action) {
            case Action::move:
                a->move_to(plan.to);
                break;
            case Action::split:
                a->split_owner(plan.to);
                break;
            case Action::copy:
                a->copy_owner(plan.to);
                break;
            }
        }
    }
    for (int k = 0; k < n; ++k) {
        ENTITY* survivor = t.slots[k].entity;
        for (int i = 1; i < preds.count(k); ++i) {
            const Pred& p = preds.at(k, i);
            if (sources[p.source].role == Role::kept) continue;
            ENTITY* h = home_of(p);
            const bool gone = h == nullptr;
            ENTITY* holder = gone ? p.entity : h;
            if (holder == survivor) continue;
            for (ATTRIB* a : attribs_copy(holder)) {
                if (a->entity() == holder) a->merge_owner(survivor, gone);
            }
        }
    }
    for (const auto& [e, housed] : old_entities) {
        if (housed) continue;
        for (ATTRIB* a : attribs_copy(e)) {
            if (a->entity() == e) a->lose();
        }
    }
}

} // namespace

void install(BodyRep& target, const TopoDS_Shape& result, const ShapeHistory& history,
             const std::vector<Source>& sources) {
    const TopoDS_Shape shape = normalise_body_shape(result);
    Topology nt = scan_topology(shape);
    const Preds preds = preds_through(history, nt, sources);
    install_table(target, shape, std::move(nt), preds, sources);
}

void install_rebuilt(BodyRep& target, const TopoDS_Shape& result, BRepBuilderAPI_ModifyShape& algo,
                     const std::vector<Source>& sources) {
    const BodyRep& from = *sources.front().rep;
    Topology nt;
    if (is_normalised(result) && map_topology(*from.state.topo, algo, nt)) {
        // Each slot came from the same slot of the source alone.
        const std::vector<Slot>& old = from.state.topo->slots;
        Preds preds;
        preds.start.resize(old.size() + 1);
        preds.list.reserve(old.size());
        for (size_t k = 0; k < old.size(); ++k) {
            preds.start[k] = static_cast<int>(k);
            preds.list.push_back(Pred{0, static_cast<int>(k), old[k].entity});
        }
        preds.start[old.size()] = static_cast<int>(old.size());
        install_table(target, result, std::move(nt), preds, sources);
        return;
    }
    ShapeHistory history;
    history.add_input(from.state.shape.Located(TopLoc_Location()));
    history.step_all_types(algo);
    install(target, result, history, sources);
}

std::vector<BodyRep*>& all_bodies() {
    static auto* bodies = new std::vector<BodyRep*>;
    return *bodies;
}

namespace {

BodyRep* new_body() {
    auto* rep = new BodyRep;
    rep->body = EntityAccess::make_body();
    EntityAccess::rep(rep->body) = rep;
    rep->live_at = all_bodies().size();
    all_bodies().push_back(rep);
    journal_created(rep);
    return rep;
}

} // namespace

BODY* create_body(const TopoDS_Shape& shape, const ShapeHistory* history,
                  const std::vector<Source>& sources) {
    BodyRep* rep = new_body();
    const ShapeHistory none;
    install(*rep, shape, history ? *history : none, history ? sources : std::vector<Source>{});
    return rep->body;
}

BODY* create_rebuilt_body(const TopoDS_Shape& shape, BRepBuilderAPI_ModifyShape& algo,
                          const std::vector<Source>& sources) {
    BodyRep* rep = new_body();
    install_rebuilt(*rep, shape, algo, sources);
    return rep->body;
}

void free_body(BodyRep* rep) {
    // A body freed at a rebuild was made long before and is out of the caches: its shapes and
    // entities are asked for all at once, so that the walks below do not wait for each in turn.
    for (const Slot& s : rep->state.topo->slots)
        __builtin_prefetch(s.shape.TShape().get(), 1);
    for (ENTITY* e : rep->owned) {
        __builtin_prefetch(e, 1);
        prefetch_live_entry(e);
    }
    auto drop_attributes = [](ENTITY* e) {
        for (ATTRIB* a : EntityAccess::attribs(e)) {
            EntityAccess::owner(a) = nullptr;
            EntityAccess::destroy(a);
        }
        EntityAccess::attribs(e).clear();
    };
    for (ENTITY* e : rep->owned) {
        drop_attributes(e);
        EntityAccess::destroy(e);
    }
    drop_attributes(rep->body);
    EntityAccess::destroy(rep->body);
    // The last body takes its place: a drawing holds thousands, and one goes at every rebuild.
    auto& bodies = all_bodies();
    if (rep->live_at < bodies.size() && bodies[rep->live_at] == rep) {
        bodies[rep->live_at] = bodies.back();
        bodies[rep->live_at]->live_at = rep->live_at;
        bodies.pop_back();
    }
    delete rep;
}

} // namespace kernel
