/*
 * Keeps a colour on an entity as an attribute, reads it back, and writes and reads its saved form.
 * The setters change the ATTRIB_RGB they find or attach a new one, so repeated calls do not pile
 * up colours. The getter looks at the entity alone or goes through owners_of until one has a
 * colour. Channels are checked with in_range by the setters and again when a saved colour is read.
 */
#include "foundation/kernel/api_rgb.h"

#include <vector>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/attrib.h"
#include "foundation/kernel/attrib_io.h"
#include "foundation/kernel/layer_attrib_io.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

class ATTRIB_RGB : public ATTRIB_SYS {
public:
    static int type() {
        // Registered on the first call and then remembered. rgb_of and rgb_of_live search by this
        // number, which is what makes their casts valid.
        static const int t = register_entity_type("rgb");
        return t;
    }
    ATTRIB_RGB(ENTITY* owner, const rgb_color& c) : ATTRIB_SYS(owner), color_(c) {}
    int identity(int level = 0) const override {
        return derived_identity<ATTRIB_SYS>(this, level, type(), 3);
    }
    const char* type_name() const override { return "rgb"; }
    ATTRIB* make_copy() const override { return new ATTRIB_RGB(nullptr, color_); }
    void copy_common(const ATTRIB& from) override {
        ATTRIB_SYS::copy_common(from);
        color_ = static_cast<const ATTRIB_RGB&>(from).color_;
    }
    const rgb_color& color() const { return color_; }
    void set_color(const rgb_color& c) {
        // backup() has to come before the write, so that what it sees is still the old colour.
        backup();
        color_ = c;
    }

private:
    rgb_color color_;
};

ATTRIB_RGB* rgb_of(const ENTITY* e) {
    return static_cast<ATTRIB_RGB*>(find_leaf_attrib(e, ATTRIB_RGB::type()));
}

// rgb_of for an entity just found live.
ATTRIB_RGB* rgb_of_live(const ENTITY* e) {
    return static_cast<ATTRIB_RGB*>(find_leaf_attrib_of_live(e, ATTRIB_RGB::type()));
}

bool in_range(double c) {
    return c >= 0.0 && c <= 1.0; // false for NaN too
}

// The entity and the owners it inherits from, nearest first.
std::vector<ENTITY*> owners_of(ENTITY* e) {
    std::vector<ENTITY*> chain{e};
    // A face inherits from its shell, lump and body in turn. An edge goes straight to its owner,
    // so it does not take the colour of a face beside it.
    if (is_FACE(e)) {
        SHELL* shell = static_cast<FACE*>(e)->shell();
        LUMP* lump = shell ? shell->lump() : nullptr;
        if (shell) chain.push_back(shell);
        if (lump) chain.push_back(lump);
    } else if (is_SHELL(e)) {
        if (LUMP* lump = static_cast<SHELL*>(e)->lump()) chain.push_back(lump);
    }
    if (!is_BODY(e)) {
        ENTITY* owner = nullptr;
        // A failed lookup just ends the chain here. A free edge or face is its own owner, and the
        // last test keeps it from being listed twice.
        if (api_get_owner(e, owner).ok() && owner && owner != e) chain.push_back(owner);
    }
    return chain;
}

} // namespace

void kernel::register_rgb_attrib_io() {
    register_attrib_io(
        ATTRIB_RGB::type(), "rgb", "sys",
        [](const ATTRIB& a, attrib_writer& w) {
            // The reader below takes the channels in this same order; changing one side alone
            // would swap the channels of saved colours.
            const rgb_color& c = static_cast<const ATTRIB_RGB&>(a).color();
            w.write_real(c.red);
            w.write_real(c.green);
            w.write_real(c.blue);
        },
        [](attrib_reader& r) -> ATTRIB* {
            rgb_color c;
            c.red = r.read_real();
            c.green = r.read_real();
            c.blue = r.read_real();
            // A colour outside the range a colour can have is not taken.
            if (!in_range(c.red) || !in_range(c.green) || !in_range(c.blue)) return nullptr;
            return new ATTRIB_RGB(nullptr, c);
        });
}

attrib_record rgb_attrib_record(const rgb_color& color) {
    // Registration comes first so that the writer for this type is in place when save_attrib runs.
    // The attribute is a temporary with no owner, dropped by lose() once the record is filled.
    kernel::register_rgb_attrib_io();
    ATTRIB_RGB* a = new ATTRIB_RGB(nullptr, color);
    attrib_record r;
    save_attrib(*a, r);
    a->lose();
    return r;
}

outcome api_rh_set_entity_rgb(ENTITY* entity, const rgb_color& color) {
    return run_api("api_rh_set_entity_rgb", [&] {
        require_entity(entity);
        if (entity->identity(1) == ATTRIB_TYPE) fail(WRONG_ENTITY_TYPE, "an attribute", entity);
        if (!in_range(color.red) || !in_range(color.green) || !in_range(color.blue)) {
            fail(BAD_ARGUMENT, "a colour channel is outside 0 to 1");
        }
        // Changing the attribute in place keeps to one colour per entity. A new one is tied to the
        // entity by its constructor's owner argument, so the pointer is not kept here.
        if (ATTRIB_RGB* a = rgb_of(entity)) {
            a->set_color(color);
        } else {
            new ATTRIB_RGB(entity, color);
        }
    });
}

outcome api_rh_set_body_edges_rgb(BODY* body, const rgb_color& color, std::vector<ENTITY*>& edges) {
    // The list is emptied here and again on failure, so a failed call leaves it empty. The colour
    // is checked before anything is painted, so a bad one changes nothing.
    edges.clear();
    const outcome r = run_api("api_rh_set_body_edges_rgb", [&] {
        if (!in_range(color.red) || !in_range(color.green) || !in_range(color.blue)) {
            fail(BAD_ARGUMENT, "a colour channel is outside 0 to 1");
        }
        require_body(body);
        // The edges straight from the body's topology: listed from a live body, each is alive,
        // so none is looked up among every entity alive.
        if (const Topology* t = rep_of(body)->state.topo.get()) {
            edges.reserve(t->by_kind[K_EDGE].size());
            for (int k : t->by_kind[K_EDGE])
                if (ENTITY* e = t->slots[static_cast<size_t>(k)].entity) edges.push_back(e);
        }
        auto paint = [&](ENTITY* e) {
            ATTRIB_RGB* a = rgb_of_live(e);
            if (!a) {
                new ATTRIB_RGB(e, color);
                return;
            }
            const rgb_color& now = a->color();
            // An equal colour is left alone, which spares a backup when a body is painted again in
            // the same colour.
            if (now.red != color.red || now.green != color.green || now.blue != color.blue)
                a->set_color(color);
        };
        paint(body);
        for (ENTITY* e : edges)
            paint(e);
    });
    if (!r.ok()) edges.clear();
    return r;
}

outcome api_rh_get_entity_rgb(ENTITY* entity, rgb_color& color, bool inherit, bool& found) {
    rgb_color got;
    bool any = false;
    const outcome r = run_api("api_rh_get_entity_rgb", [&] {
        require_entity(entity);
        if (entity->identity(1) == ATTRIB_TYPE) fail(WRONG_ENTITY_TYPE, "an attribute", entity);
        if (!inherit) {
            // The entity's own colour: no chain of owners to build (hidden lines ask per edge).
            if (const ATTRIB_RGB* a = rgb_of(entity)) {
                got = a->color();
                any = true;
            }
            return;
        }
        // The nearest colour wins: a face without one, in a red lump of a blue body, answers red.
        // When no owner has a colour the call still succeeds, with found false and color
        // untouched.
        for (ENTITY* e : owners_of(entity)) {
            if (const ATTRIB_RGB* a = rgb_of(e)) {
                got = a->color();
                any = true;
                return;
            }
        }
    });
    if (r.ok()) {
        found = any;
        if (any) color = got;
    }
    return r;
}
