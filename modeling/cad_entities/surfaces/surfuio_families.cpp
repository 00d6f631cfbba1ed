// The family loops of the utility and local palettes: each runs the tool of its
// palette's current item.
#include "modeling/cad_entities/surfaces/surfmenus.h"

#include "modeling/misc/entsel.h"
#include "modeling/ui/events/events.h"

void SURF_UtilsUIO() {
    switch (SURF_CurrentOption(surfu_popup)) {
    default:
        EVT_NotImplementedYet();
        break;
    }
}

void SURF_LocalUIO() {
    switch (SURF_CurrentOption(surfLocal_popup)) {
    default:
        EVT_NotImplementedYet();
        break;
    }
}
