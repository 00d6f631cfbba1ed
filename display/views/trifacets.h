#pragma once
// The far-to-near list of small view-space triangles that output without a depth buffer
// (printing, PostScript, the vector writers) paints in order.

#include "foundation/geometry/pt3d.h"
#include "model/entities/pen.h"

class EntData;

struct TriFacet {
    double x0 = 0, y0 = 0;
    double x1 = 0, y1 = 0;
    double x2 = 0, y2 = 0;
    double depth = 0; // mean view z of the corners; larger is nearer
    DPt3D normal;     // unit normal of the model triangle it was cut from
    RGB8 colour;
    short edges = 0; // non-zero: the three edges are drawn as lines too
};

// The list belongs to this module; a new build frees the previous one.
extern TriFacet* FacetPtr;
extern long NumFacets;
extern long MAXFACETS;

// Frees the list and makes room for capacity triangles; false when that fails.
bool RENDER_StartFacets(long capacity);
void RENDER_FreeFacets();
// Builds and sorts the list of one entity (black and white shown grey 128, edges off); 0 when
// the room cannot be had. The caller reads the list until the next build and does not free it.
short RENDER_SortFacets(EntData* entity, long capacity, TriFacet** out, long* count);
// Appends the triangles of an entity (of a group's members, in its colour and mode).
void AddEntityFacets(EntData* entity, RGB8 colour, short mode);
// Appends one model-space triangle; true.
bool AddFacet3(Pt3D const points[3], short reserved, RGB8 colour, short edges);
// Clips, splits and stores a triangle; at the top level points are in model space and the
// normal is computed, below it they are in view space.
void AddOneFacet(Pt3D const points[3], DPt3D normal, RGB8 colour, short edges, bool topLevel);
// Ascending depth (farthest first), by heap sort.
void SortTriFacet();
// Paints the shaded entities of the current view as sorted triangles (the painter's
// algorithm).
void RENDER_PaintFacets(short mode);
