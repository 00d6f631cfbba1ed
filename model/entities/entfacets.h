#pragma once
// How a faceted entity (solid, modeler surface, mesh) has its facets painted in a shaded mode:
// the shaded display, which knows every faceted kind, installs its drawing when the views get
// their services (RND_InstallFacetDrawing); an entity's Draw calls it through here. Without it
// the entities draw their lines only.

class EntData;

struct EntFacetHooks {
    // Paints the entity's facets in the mode; the triangles or facets drawn (RND_EntFacets).
    long (*facets)(EntData* entity, short mode) = nullptr;
    // Paints the surface-analysis layers over a body's drawn faces; the facets drawn
    // (oldRND_EntFacets).
    long (*analysis)(EntData* entity, short mode) = nullptr;
};
inline EntFacetHooks entFacetHooks;

inline long ENT_DrawFacets(EntData* entity, short mode) {
    return entFacetHooks.facets ? entFacetHooks.facets(entity, mode) : 0;
}
inline long ENT_DrawAnalysisFacets(EntData* entity, short mode) {
    return entFacetHooks.analysis ? entFacetHooks.analysis(entity, mode) : 0;
}
