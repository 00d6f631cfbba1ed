#pragma once
// The input of the precise hidden-line engine (which is absent): every shaded object of a view
// as a modeler body, polygon meshes triangle by triangle, with the entities whose pens apply;
// and the recognition of cylindrical hole faces.

#include <vector>

class EDGE;
class ENTITY_LIST;
class EntData;
class FACE;
class ViewClass;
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
