#pragma once
// One facet of a mesh, a polygon fill or a faceted body. Arrays of facets are copied as plain
// records, so the record holds nothing that a copy would have to own.

#include <cstdint>

struct RayStruct;

struct FacetStruct {
    // Indices into the owner's vertex array; the fourth is -1 for a triangle.
    int32_t vertex[4];
    // Indices into the owner's normal array, one per corner; the fourth is -1 for a triangle.
    int32_t normal[4];
    // The id of the modeler face that owns the facet in a per-face facet list; 0 elsewhere.
    int32_t faceId;
    // Window extents of the facet for the ray tests, set up by the solid intersection helpers;
    // null when there is none. Not owned.
    RayStruct* ray;
};
