// The primitive tools not built yet wait for the next tool.
#include "modeling/cad_entities/solids/primitivetools.h"

#include "modeling/ui/events/events.h"

void BLOCKUIO_uio() {
    EVT_NotImplementedYet();
}
void CYLINDERUIO_uio() {
    EVT_NotImplementedYet();
}
void CONEUIO_uio() {
    EVT_NotImplementedYet();
}
void PRISMUIO_uio() {
    EVT_NotImplementedYet();
}
void ELLIPSOIDUIO_uio() {
    EVT_NotImplementedYet();
}
