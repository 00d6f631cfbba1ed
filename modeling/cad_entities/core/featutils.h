#pragma once
// LEAST FORM of the feature-history operations that the link code calls, until feature histories
// are built: a solid's history is the solid alone.

#include "modeling/cad_entities/solids/solid.h"

// Regenerates the whole history solid belongs to; 1 on success.
inline short FEATU_RegenTree(SolidClass* solid, short showProgress) {
    (void)showProgress;
    return solid ? solid->Regen() : 0;
}

// Makes sure s holds a modeler body before it loses its links; 1 when it does afterwards.
inline short FEATU_PrepareForRemoveLinks(SolidClass* s) {
    return s && s->m_body ? 1 : 0;
}

// Nothing to do; 0.
inline short FEATU_RemoveDataOnlySolids(SolidClass* s) {
    (void)s;
    return 0;
}
