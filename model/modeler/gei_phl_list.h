#pragma once
// The precise hidden lines and their input: every shaded object of a view as a modeler body,
// polygon meshes triangle by triangle, with the entities whose pens apply; the recognition of
// cylindrical hole faces, and edges made on an existing edge's curve.

#include <vector>

class EDGE;
class ENTITY_LIST;
class EntData;
class FACE;
class ViewClass;
class CurveClass;
class kvoList;

// The entity whose pen applies to each body copy added by the last build, in order.
const std::vector<EntData*>& GEI_LineWeightList();
// Fills bodies with copies of the bodies of the entities (of the drawing's drawable solids and
// modeler surfaces without a list; an entity listed twice once) and with triangle bodies of
// the meshes, which also go into triangles. Everything added is the caller's to delete. 1.
short GEI_BuildPHLEntityList(ViewClass* view, kvoList* entities, ENTITY_LIST& bodies,
                             ENTITY_LIST& triangles);
void BuildBodyList(ViewClass* view, kvoList* entities, ENTITY_LIST& bodies, ENTITY_LIST& triangles);
// One mesh triangle as a double-sided sheet facing away from the view's eye.
void AddMeshBody(ViewClass* view, float* a, float* b, float* c, ENTITY_LIST& bodies,
                 ENTITY_LIST& triangles);
// 1 for a cylinder or cone face with a full circle among its edges, or (without a face) for an
// edge that is a full circle or ellipse.
int GEI_IsHoleFace(EDGE* edge, FACE* face);
short IsClosedHole(FACE* face);
// A new free edge on the edge's curve from the point nearest start to the one nearest end
// (forward); null when the two lie within the absolute resolution or nothing could be made.
EDGE* GEI_MakeEdge(EDGE* edge, const double start[3], const double end[3]);
// A new free edge on the edge's curve between its points at the two parameters; points within
// the absolute resolution give the closed edge round the curve. Null when none could be made.
EDGE* GEI_MakeEdge(EDGE* edge, double start, double end);
// For a view looking along an axis (a component of its viewing direction beyond 0.9999), the
// curve flattened onto the plane through the origin across that direction: a line in place, any
// other curve as a new projected curve; otherwise the entity itself. 0 when nothing resulted.
short GEI_FlattenDashed(EntData* entity, ViewClass* view, EntData** out);
// Takes every hidden-font curve that another curve still in the list duplicates out of the list
// (not freed), walking from the first, so the last of a set of duplicates stays. The count left.
long GEI_RemoveOverLaps(kvoList* curves);

// The precise hidden lines of drawing views (modes 7, 10 and 11): the entities' bodies taken
// together and every edge and outline cut exactly where it passes behind a face, as lines, arcs
// and circles and lines of segment pairs on the drawing plane (through the origin across the
// view's direction). Mode 10 leaves out what is hidden. Each curve takes its entity's pen (not
// its layer), then the pen style of its role (visible, hidden, hole rim seen face on, tangent and
// outline edges, in pens; 0 and 255 keep the pen, a hidden edge then in the hidden font at pen
// scale dash); a hidden curve lying under another is left out. -1 when the entities give no
// body, 0 when nothing was drawn or the removal failed (told), 1 when out holds new entities the
// caller owns.
short GEI_PHLHidden(ViewClass* view, short mode, double dash, short perspective, kvoList* entities,
                    kvoList* out, unsigned char* pens, short simplify);
// Whether the precise hidden-line engine is present (it is).
bool GEI_PHLEngineAvailable();
