#pragma once
// What the IGES and STEP translators hand over: the modeler entities of a file or of a write,
// each with the colour, IGES level and name the file gives it.

#include <string>
#include <vector>

#include "foundation/kernel/api_rgb.h"

class ENTITY;

struct xchg_item {
    // body: solids, shells and compounds of a file (a BODY); face and edge: free ones (a FACE
    // or EDGE owning its carrier); point: a position alone (entity null).
    enum kind_type { body, face, edge, point };
    kind_type kind = body;
    ENTITY* entity = nullptr;
    double position[3] = {0.0, 0.0, 0.0};
    bool has_color = false;
    rgb_color color;
    int level = -1; // -1: on no level
    std::string name;
};

// Deletes the entities of read items (what a caller keeps it takes out first).
void xchg_delete_items(std::vector<xchg_item>& items);
