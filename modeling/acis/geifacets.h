#pragma once
// LEAST FORM of the modeler interface's facet cache and surface evaluation, until the modeler
// interface provides them: there is nothing to drop and nothing to evaluate.

class EntData;

// Drops the modeler facets cached for a solid or a modeler surface.
inline void GEI_ClearFacetData(EntData* e) {
    (void)e;
}

class Pt3D;

// Evaluates a modeler surface at (u, v): non-zero with the point and normal. This form has no
// modeler surfaces to evaluate and answers 0.
inline short GEI_SurfaceEvalPtNormal(EntData* e, double u, double v, Pt3D* point, Pt3D* normal,
                                     short mode) {
    (void)e;
    (void)u;
    (void)v;
    (void)point;
    (void)normal;
    (void)mode;
    return 0;
}
