#pragma once
// The display facets and surface evaluation as the entity model and the geometry code reach
// them. They stand below the modeler interface, so the session installs the services here when
// it starts (GEI_InstallFacetServices in gei_facets.h); before that there is nothing to drop
// and nothing to evaluate.

class EntData;
class Pt3D;

struct GEI_FacetServices {
    void (*clearFacetData)(EntData* e) = nullptr;
    short (*surfaceEvalPtNormal)(EntData* e, double u, double v, Pt3D* point, Pt3D* normal,
                                 short fractions) = nullptr;
};
inline GEI_FacetServices& GEI_FacetServicesSlot() {
    static GEI_FacetServices services;
    return services;
}

// Drops the facets of a solid or a modeler surface (other entities have none).
inline void GEI_ClearFacetData(EntData* e) {
    if (GEI_FacetServicesSlot().clearFacetData && e) GEI_FacetServicesSlot().clearFacetData(e);
}

// Point and outward normal (model space, the face's sense applied) of the first face of the
// entity's body at (u, v): with `fractions` non-zero, fractions of the face's parameter box
// (0.5, 0.5 is its middle; outside 0..1 they extrapolate), else the surface's own parameters.
// Non-zero when answered.
inline short GEI_SurfaceEvalPtNormal(EntData* e, double u, double v, Pt3D* point, Pt3D* normal,
                                     short fractions) {
    const GEI_FacetServices& s = GEI_FacetServicesSlot();
    return s.surfaceEvalPtNormal && e ? s.surfaceEvalPtNormal(e, u, v, point, normal, fractions)
                                      : 0;
}
