// Carrying colours between entities and their modeler objects.

#include "foundation/kernel/api_rgb.h"
#include "model/entities/entdata.h"
#include "model/modeler/gei_binding.h"

// Without a target the entity's own modeler object takes the colour. Channels go from 0..255 to
// 0..1, so 51 becomes 0.2.
void GEI_SetACISColor(const EntData* entity, ENTITY* target) {
    if (!entity) return;
    ENTITY* object = target ? target : GEI_GetEntity(entity);
    if (!object) return;
    const RGB8 c = entity->Color();
    api_rh_set_entity_rgb(object, rgb_color{c.red / 255.0, c.green / 255.0, c.blue / 255.0});
}

void GEI_SetEntDataColor(ENTITY* object, EntData* entity) {
    if (!object || !entity) return;
    rgb_color c;
    bool found = false;
    // When the call fails or finds no colour, the entity keeps the one it had.
    if (!api_rh_get_entity_rgb(object, c, true, found).ok() || !found) return;
    entity->Color(static_cast<short>(c.red * 255), static_cast<short>(c.green * 255),
                  static_cast<short>(c.blue * 255));
}
