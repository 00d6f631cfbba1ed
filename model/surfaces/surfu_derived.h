#pragma once
// Surfaces derived from other bodies (offsets, clip-plane sections), the hidden operation nodes
// that keep projections, intersections and trims current, the plane section of facets, one
// surface per body, and the import of a surface-grid file.

#include "foundation/geometry/pt3d.h"

#include <vector>

class ASurfClass;
class EntData;
class kvoList;

// The node and surface routines of the regeneration table (1; 0 without a required parent or,
// for trims and offsets, when the modeler failed).
short SURFU_RegenCrvSurfProj(ASurfClass* node);   // 50
short SURFU_RegenSurfSurfIsect(ASurfClass* node); // 51
short SURFU_RegenPlnSurfIsect(ASurfClass* node);  // 52
short SURFU_RegenCrvSurfIsect(ASurfClass* node);  // 53
short SURFU_RegenTrimSurf(ASurfClass* node);      // 55
short SURFU_RegenClipPlane(ASurfClass* surface);  // 72
short SURFU_RegenOffset(ASurfClass* surface);     // 223, keeping its face by a point

// The plane section of an entity's facets as at most one line (subtype 2, point pairs)
// appended to out; nothing without facets.
void SURFU_SliceMesh(Pt3D point, Pt3D normal, EntData* entity, kvoList* out);
// One plain surface (225) per modeler body of the list, inserted into the drawing and
// regenerated, appended to out; with a source, its display attributes. 1, or 0 when an
// allocation failed (the surfaces made so far stay).
short SURFU_MakeSurfaces(ASurfClass* source, kvoList* bodies, kvoList* out);

// Reads a surface-grid text file (a line "nu nv", then one "x y z" a line; other lines are
// skipped) and adds the surface fitted through it to the drawing. 1 when a surface was added,
// 0 otherwise, with a message saying why.
short SURFU_ImportSurface(const char* path);
// The grid of such a file: 1 with the counts and nu * nv points, else 0 and the reason's string
// id in *why (4382 unreadable, 97600 bad counts, 97601 a count mismatch, with *found set).
short SURFU_ReadSurfaceGrid(const char* path, long* nu, long* nv, std::vector<Pt3D>* points,
                            long* found, unsigned* why);
