// Installing a new shape into a body: which entities survive, which are new, and what their
// attributes are told.

#include <algorithm>
#include <unordered_map>

#include <BRepBuilderAPI_ModifyShape.hxx>
#include <TopLoc_Location.hxx>

#include "modeling/acis/kernel/journal.h"
#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_history.h"

namespace kernel {

namespace {

// One old entity that a new slot descends from. `source` is an index into the sources vector,
// where its role is looked up. The order of a slot's list matters: install_table() takes the
// slot's entity from the front one and treats the others as merges.
struct Pred {
    int source;
    ENTITY* entity;
};

// A null shape and a shape without recorded images both give the shared empty vector, so callers
// can loop over the result without a test.
const std::vector<TopoDS_Shape>& images_of(const ShapeHistory& h, const TopoDS_Shape& s) {
    static const std::vector<TopoDS_Shape> none;
    const std::vector<TopoDS_Shape>* v = s.IsNull() ? nullptr : h.images(s);
    return v ? *v : none;
}

// The slots of `nt` that an old slot became.
void image_slots(const Slot& old, const ShapeHistory& h, const Topology& nt,
                 std::vector<int>& out) {
    out.clear();
    // The lookup keeps the old slot's kind and `n` and compares TShape pointers, so location and
    // orientation play no part. An image that the new table does not list is dropped, and two
    // images that share a TShape yield one slot.
    auto add = [&](const void* a, const void* b) {
        const int i = nt.find(KeyId{old.kind, a, b, old.key.n});
        if (i >= 0 && std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
    };
    const std::vector<TopoDS_Shape>& as = images_of(h, old.key.a);
    if (old.kind == K_LOOP || old.kind == K_COEDGE) {
        // Keyed by two shapes: what both became.
        const std::vector<TopoDS_Shape>& bs = images_of(h, old.key.b);
        // With two images of the first shape and three of the second, six pairs are tried. Only
        // pairs that the new table really holds become slots.
        for (const TopoDS_Shape& a : as) {
            for (const TopoDS_Shape& b : bs)
                add(a.TShape().get(), b.TShape().get());
        }
        return;
    }
    for (const TopoDS_Shape& a : as)
        add(a.TShape().get(), nullptr);
}

// Returns the list by value, because the messages sent while walking it (move_to, merge_owner,
// lose) may change the entity's own list.
std::vector<ATTRIB*> attribs_copy(ENTITY* e) {
    return EntityAccess::attribs(e);
}

} // namespace

namespace {

using Preds = std::vector<std::vector<Pred>>;

// What each new slot came from, in the order of the sources and of their listing.
Preds preds_through(const ShapeHistory& history, const Topology& nt,
                    const std::vector<Source>& sources) {
    Preds preds(nt.slots.size());
    std::vector<int> images;
    for (int si = 0; si < static_cast<int>(sources.size()); ++si) {
        for (const Slot& old : sources[si].rep->state.topo->slots) {
            image_slots(old, history, nt, images);
            for (int k : images) {
                auto& p = preds[k];
                // An entity already listed for this slot stays with its first source, so it is
                // that source's role that counts.
                const bool seen = std::any_of(
                    p.begin(), p.end(), [&](const Pred& q) { return q.entity == old.entity; });
                if (!seen) p.push_back(Pred{si, old.entity});
            }
        }
    }
    return preds;
}

// Gives `target` the shape `shape` (normalised) and its table `nt`, whose slots came from
// `preds`: the rest of install().
void install_table(BodyRep& target, const TopoDS_Shape& shape, Topology nt, const Preds& preds,
                   const std::vector<Source>& sources) {
    // The journal hears of the target and the consumed bodies before anything below changes them.
    // Kept sources are not reported.
    journal_touch(&target);
    for (const Source& s : sources) {
        if (s.role == Role::consumed) journal_touch(s.rep);
    }
    const int n = static_cast<int>(nt.slots.size());

    // Choose each new slot's entity. `home` maps an old entity to the new entity that now holds
    // its attributes (itself when the target's entity is reused).
    enum class Action { move, split, copy };
    // A message to attributes, noted while entities are being chosen and sent only once the new
    // table is in place, so that the attributes meet entities that already have their body and
    // slot.
    struct Plan {
        Action action;
        ENTITY* from;
        ENTITY* to;
    };
    std::unordered_map<ENTITY*, ENTITY*> home;
    std::vector<Plan> plans;
    std::vector<ENTITY*> made;
    // The first slot to claim an old entity gets its attributes; later ones are split off. If
    // target face F became slots 4 and 7, slot 4 keeps F and slot 7 gets a new entity split from
    // F. Were F from a consumed body, slot 4 would get a new entity N by a move and slot 7 another
    // one split from N.
    for (int k = 0; k < n; ++k) {
        Slot& s = nt.slots[k];
        if (preds[k].empty()) {
            s.entity = EntityAccess::make(s.kind);
            made.push_back(s.entity);
            continue;
        }
        const Pred& p = preds[k].front();
        const Role role = sources[p.source].role;
        if (role == Role::target && !home.count(p.entity)) {
            home[p.entity] = p.entity;
            s.entity = p.entity;
            continue;
        }
        s.entity = EntityAccess::make(s.kind);
        made.push_back(s.entity);
        // A copy is not entered in `home`: the kept body's entity goes on holding its attributes,
        // and every piece of it is one more copy.
        if (role == Role::kept) {
            plans.push_back({Action::copy, p.entity, s.entity});
        } else if (!home.count(p.entity)) {
            home[p.entity] = s.entity;
            plans.push_back({Action::move, p.entity, s.entity});
        } else {
            // Splits from the present holder, not from the old entity. Plans run in the order they
            // were noted, so the move that fills this holder comes before the split.
            plans.push_back({Action::split, home[p.entity], s.entity});
        }
    }

    // Install the new table.
    std::vector<ENTITY*> old_entities;
    // Taken now because replacing the table below drops the target's list of its former entities,
    // which the last loop still needs.
    old_entities.reserve(target.state.topo->slots.size());
    for (const Slot& s : target.state.topo->slots)
        old_entities.push_back(s.entity);
    target.state.shape = shape;
    target.state.topo = std::make_shared<const Topology>(std::move(nt));
    // Every owned entity loses its slot first, and those in the new table get theirs back below.
    // What stays at -1 is stale but still owned, so it lives on until free_body().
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
    // Starts at 1 because the front predecessor was dealt with by the plans. For predecessors F
    // and G where G is the front of no slot, G's own attributes are told with `gone` true. If G
    // lives on elsewhere, the attributes of its present holder are told with `gone` false.
    for (int k = 0; k < n; ++k) {
        ENTITY* survivor = t.slots[k].entity;
        for (size_t i = 1; i < preds[k].size(); ++i) {
            const Pred& p = preds[k][i];
            if (sources[p.source].role == Role::kept) continue;
            const bool gone = !home.count(p.entity);
            ENTITY* holder = gone ? p.entity : home[p.entity];
            if (holder == survivor) continue;
            for (ATTRIB* a : attribs_copy(holder)) {
                // An earlier message may have given this attribute another owner, so the copied
                // list is checked against the present one.
                if (a->entity() == holder) a->merge_owner(survivor, gone);
            }
        }
    }
    // An entity merged away is missing from `home` too and comes through here; only the attributes
    // still on it are told of the loss.
    for (ENTITY* e : old_entities) {
        if (home.count(e)) continue;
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
    // Must run before install_table(), which replaces the target's table: the target may itself be
    // one of the sources read here.
    const Preds preds = preds_through(history, nt, sources);
    install_table(target, shape, std::move(nt), preds, sources);
}

void install_rebuilt(BodyRep& target, const TopoDS_Shape& result, BRepBuilderAPI_ModifyShape& algo,
                     const std::vector<Source>& sources) {
    const BodyRep& from = *sources.front().rep;
    Topology nt;
    // The short way needs a result that is already normalised, since it is installed as it stands,
    // and a new table whose slots match the old ones index by index. Otherwise the half-made table
    // is left and the history is worked out in full.
    if (is_normalised(result) && map_topology(*from.state.topo, algo, nt)) {
        // Each slot came from the same slot of the source alone.
        const Topology& old = *from.state.topo;
        Preds preds(old.slots.size());
        for (size_t k = 0; k < old.slots.size(); ++k)
            preds[k].push_back(Pred{0, old.slots[k].entity});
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

// Body and rep point at each other. The body entity is neither in `owned` nor in a slot, which is
// why free_body() destroys it separately.
BodyRep* new_body() {
    auto* rep = new BodyRep;
    rep->body = EntityAccess::make_body();
    EntityAccess::rep(rep->body) = rep;
    all_bodies().push_back(rep);
    journal_created(rep);
    return rep;
}

} // namespace

BODY* create_body(const TopoDS_Shape& shape, const ShapeHistory* history,
                  const std::vector<Source>& sources) {
    BodyRep* rep = new_body();
    const ShapeHistory none;
    // Without a history the sources are dropped as well, so no slot has a predecessor and each
    // gets a new entity.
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
    auto drop_attributes = [](ENTITY* e) {
        // This walks the live list, so the owner is cleared before the attribute is destroyed,
        // leaving the attribute no way back to the list, and the list is emptied only after the
        // loop.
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
    auto& bodies = all_bodies();
    bodies.erase(std::remove(bodies.begin(), bodies.end(), rep), bodies.end());
    delete rep;
}

} // namespace kernel
