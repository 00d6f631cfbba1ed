#pragma once
// LEAST FORM of the sketch-constraint geometry object an entity may own, until sketch mode is
// built, and the curves of a sketch: those linked to it as its parents (link kind 115).

#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/linkmgr.h"

class DCMGEIClass {
public:
    virtual ~DCMGEIClass() = default;
};

// Appends the curves of a sketch (a solid of subtype 237) to out, in link order.
inline void DCM_GetSketchCurves(EntData* sketch, kvoList* out) {
    if (!sketch || !out) return;
    kvoList linked;
    LINK_GetLinks(linked, sketch, LINK_DIR_PARENT, 115);
    for (long i = 0; i < linked.Qty(); ++i)
        if (auto* e = static_cast<EntData*>(linked.Data(i)); e && e->ClassType() == ENT_CLASS_CURVE)
            out->Add(e);
}
