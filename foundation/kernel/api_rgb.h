#pragma once
// Rendering colours of bodies and their entities, kept as attributes and carried through
// operations like any other (split pieces keep the colour, copies copy it).

#include <vector>

#include "foundation/kernel/attrib_io.h"
#include "foundation/kernel/outcome.h"

class BODY;
class ENTITY;

// Each channel from 0 to 1.
struct rgb_color {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

// Gives the entity (a body or an entity of one, or a free edge or face) its own colour;
// BAD_ARGUMENT for a channel outside 0 to 1.
outcome api_rh_set_entity_rgb(ENTITY* entity, const rgb_color& color);

// Gives the body and every edge of it the colour unless an entity's own colour is that already
// (so nothing is journaled for one that keeps its colour), in one call and one walk over the
// body; `edges` receives the edges as api_get_edges lists them. A failure changes none and
// leaves `edges` empty.
outcome api_rh_set_body_edges_rgb(BODY* body, const rgb_color& color, std::vector<ENTITY*>& edges);

// The entity's own colour, or with `inherit` the first one found up its owners (a face's shell,
// lump and body; the body of any other entity). `found` tells whether there was one; `color` is
// left as it was when there was none.
outcome api_rh_get_entity_rgb(ENTITY* entity, rgb_color& color, bool inherit, bool& found);

// The saved record of a colour, for a save that gives an entity a colour in its data only
// (api_save_entities).
attrib_record rgb_attrib_record(const rgb_color& color);
