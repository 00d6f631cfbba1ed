#pragma once
// The facets of an entity as flat arrays: a mesh's own, or the facet list of a solid or modeler
// surface with its faces' vertices, normals and facets laid end to end.

class DPt3D;
struct FacetStruct;
class EntData;

// All outputs are zeroed first. A mesh gives its own arrays. A solid or modeler surface is
// faceted first (by its display resolution) when recompute is 1 or its facet list is missing or
// empty, then gives the flattened list; those arrays stay valid until the next call. 1 when
// there are facets.
short SURFU_GetFacetPtr(EntData* entity, FacetStruct** facets, long* vertexCount, long* facetCount,
                        long* normalCount, DPt3D** vertices, DPt3D** normals, short recompute);
