#pragma once
// LEAST FORM of the modeler's facet cache, until the modeler interface caches facets: there is
// nothing to drop.

class EntData;

// Drops the modeler facets cached for a solid or a modeler surface.
inline void GEI_ClearFacetData(EntData* e) {
    (void)e;
}
