#pragma once
// LEAST FORM of the solid quick bar, until the solid quick bar is built: the quick-bar fields of
// a solid.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/ui/quickbar/quickbar.h"

// The quick-bar fields of a solid.
inline void SOLIDUIO_Quickbar(EntData* e) {
    QBAR_ShowFields(e, ENT_SOLID);
}
