// Planar faces of closed wires through the modeler layer's covering.

#include "modeling/acis/gei_wire_to_face.h"

#include "modeling/acis/kernel/api_cover.h"

short GEI_WireToFace(BODY* wire, Pt3D normal, FACE** face) {
    if (!wire || !face) return 0;
    *face = nullptr;
    const bool directed = normal.length() > 0;
    const SPAunit_vector n(normal.x, normal.y, normal.z);
    FACE* made = nullptr;
    if (!api_cover_planar_wire(wire, directed ? &n : nullptr, made).ok()) return 0;
    *face = made;
    return 1;
}
