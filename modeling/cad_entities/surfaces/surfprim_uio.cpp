// The surface primitive tools: the family loop of the primitives palette.
#include "modeling/cad_entities/surfaces/surfprim_uio.h"

#include "modeling/cad_entities/surfaces/surfmenus.h"
#include "modeling/misc/entsel.h"
#include "modeling/ui/events/events.h"

void SURFPRIM_uio() {
    if (gSelect) gSelect->DeSelect(1);
    switch (SURF_CurrentOption(surfprim::surf_popup)) {
    default:
        EVT_NotImplementedYet();
        break;
    }
}
