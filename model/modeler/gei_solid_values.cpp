// Faceting values by display resolution, the edge lengths taken from the body's extents.

#include "model/modeler/gei_solid_values.h"

#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/modeler/gei_picking.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"

namespace {

// Answers faceting values from an entity's display resolution, with the edge length scaled to the
// body's box and kept just for entities with precise facets. The box starts inverted, so extents
// that were not filled in give a diagonal of 0 instead of a huge one.
double Diagonal(EntData* e) {
    Pt3D min(1e30, 1e30, 1e30), max(-1e30, -1e30, -1e30);
    GEI_GetExtents(e, 0, &min, &max);
    return min.x <= max.x ? (max - min).length() : 0.0;
}

short UsesPreciseFacets(EntData* e) {
    if (auto* s = dynamic_cast<SolidClass*>(e)) return s->UsePreciseFacets() ? 1 : 0;
    if (auto* s = dynamic_cast<ASurfClass*>(e)) return s->UsePreciseFacets() ? 1 : 0;
    return 0;
}

} // namespace

short SOLIDU_GetValues(EntData* entity, double* values, short* precise) {
    double v[5] = {0, 0, 20, 0, 0};
    // A null entity counts as resolution 0 and gets the defaults.
    switch (entity ? entity->m_flags.resolution : 0) {
    case 1:
        v[2] = 20;
        break;
    case 2:
        v[2] = 16;
        break;
    case 3:
        v[2] = 12;
        break;
    case 4:
        v[0] = 6;
        v[2] = 5;
        v[3] = Diagonal(entity) / 45;
        break;
    case 5:
        v[0] = 7;
        v[2] = 7;
        v[3] = Diagonal(entity) / 10;
        break;
    default:
        break;
    }
    const short p = UsesPreciseFacets(entity);
    // With a diagonal of 90, resolution 4 gives an edge length of 2 and resolution 5 gives 9;
    // without precise facets both become 0.
    if (!p) v[3] = 0;
    if (values)
        for (int i = 0; i < 5; ++i)
            values[i] = v[i];
    if (precise) *precise = p;
    return 1;
}
