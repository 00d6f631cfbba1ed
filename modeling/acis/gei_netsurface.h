#pragma once
// LEAST FORM of the modeler net surface, until the modeler layer offers one: Open CASCADE 7.6
// has no surface through two curve families, so the net is refused and nothing is bound.

#include "modeling/base/kvolist.h"

class EntData;

// A net surface through the two curve families bound to the surface; 1 when built, 0 when a
// family is empty or the modeler fails (always, in this form).
inline short GEI_NetSurface(kvoList* first, kvoList* second, EntData* surface, short report) {
    (void)first;
    (void)second;
    (void)surface;
    (void)report;
    return 0;
}
