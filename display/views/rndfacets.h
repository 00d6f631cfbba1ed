#pragma once
// The shaded display of faceted entities (solids, modeler surfaces, meshes) through the 3D
// layer: their colour and normal rules, the cached triangle arrays and the faceting of every
// visible entity before a rotation.

#include <vector>

class EntData;

// Draws the entity's facets in the mode; the triangles (cached arrays) or facets (per face)
// drawn, 0 when nothing was (mode 16, a line-like mode, outside a 3D pass).
long RND_EntFacets(EntData* entity, short mode);
// The drawing colour of an entity's facets.
void RND_SetColor(short mode, short reserved, EntData* entity);
// 3 (normals turned towards the eye) for surfaces and meshes while normals are flipped, else 2.
short SetNormalMode(EntData* entity);
// Facets a solid or modeler surface that has no facets.
void UpdateFacets(EntData* entity);
// The entity's cached triangle arrays and their float count; nulls and 0 for other kinds.
void GetCVA(EntData* entity, long* count, float** verts, float** norms);
// Facets every visible entity that has none; false when the user interrupted.
bool RND_AllocateMesh();
// The line drawing of a non-faceted entity over a shaded view.
void RND_DrawOneWireframeObject(EntData* entity);
// Gives the entities this drawing of their facets and the analysis layers over them
// (entfacets.h); the views install it with their services.
void RND_InstallFacetDrawing();

// Whether the cached arrays are used: they exist, or more than 225 MiB are free. Tests and
// benchmarks may pin the answer (-1 follows the memory).
void RND_ForceCachedArrays(short how);

// Paints the visible faceted entities of the current view in the mode through the 3D layer;
// mode 9 draws into the frame the repaint opened, the others open and close one. The number of
// entities collected.
long RND_3DLib(short mode);
// Draws the listed entities with lighting on; count becomes the facets drawn. The entities.
long RND_Facets(std::vector<EntData*> const& list, long* count, short mode);
