#pragma once
// From facets to modeler bodies: planar triangle and quadrilateral sheets, a mesh face as a
// modeler surface, the facets of an entity stitched into a solid, and RAW facet files.

#include <cstdio>

class ASurfClass;
class BODY;
class DPt3D;
class EntData;
class kvoList;

// The one-face sheet on the corners (three floats each), its plane through p0 with the normal
// (p1 - p0) x (p2 - p0); null when it cannot be built (a quadrilateral off that plane too).
BODY* ACISTriangle(float* p0, float* p1, float* p2);
BODY* ACISQuad(float* p0, float* p1, float* p2, float* p3);
// Adds the triangle to *body (it becomes *body when that is null). 0 when it cannot be built.
short GEI_AddTriangle(BODY** body, float* p0, float* p1, float* p2);
// The triangle as the surface's body (fresh ids, display method 0); 0, the surface untouched,
// for a null surface or collinear corners.
short GEI_MeshToSurf(ASurfClass* surface, const DPt3D& p0, const DPt3D& p1, const DPt3D& p2);
// The quadrilateral as the surface's body; when p3 lies off the plane of p0, p1, p2 it becomes
// the two triangles p0 p1 p2 and p2 p3 p0. 0, the surface untouched, for a null surface or
// when either triangle's corners are collinear.
short GEI_MeshToSurf(ASurfClass* surface, const DPt3D& p0, const DPt3D& p1, const DPt3D& p2,
                     const DPt3D& p3);
// The source's facets stitched into a closed solid installed in the target: 2 when it encloses
// a positive volume, 1 when not, 0 (the target untouched) when there are no facets, a triangle
// cannot be built or the facets do not close up.
short GEI_FacetToBody(EntData* source, EntData* target);
// Writes the facets of the list's entities that have modeler objects to the open file in the
// RAW layout (foundation/kernel/api_facet_bodies.h); *count receives the number of objects
// written (left alone when there is none). The total number of facets.
long GEI_WriteRAWFacets(const kvoList& entities, std::FILE* file, long* count);
