#pragma once
// Drawing modeler entities as wireframes: edges sampled into polylines, by a point count fixed
// by curve type and display resolution, with the iso lines and silhouettes a surface or solid
// shows; into a drawing entity's display list, or at once into the current view.

class EDGE;
class ENTITY;
class EntData;
class SPAtransf;

// Points per edge of that curve type code (1 straight: 2, 2 ellipse: 32, 11 and every other
// curve: 42), refined by the entity's display resolution (0: 4; 1 half; 3 double; 4 and 5
// triple; straights never refined); without the point buffer's cap.
short ACIS_GetResolution(short curveType, EntData* entity);
// Samples the edge through the shared point buffer, mapped by the transform (null: identity),
// and appends the polyline to the entity's display list, or draws it in the current view
// without an entity. 0 without an edge, a point buffer or curve geometry.
short AddEdge(EDGE* edge, SPAtransf* transform, EntData* entity);
// Draws every edge of the entity (its vertices when it has none) with its owner transform;
// with a drawing entity also the iso lines and silhouettes its display method asks for.
void GEI_DrawEntity(ENTITY* entity, SPAtransf* unused, EntData* drawingEntity, short unusedMode);
// Draws the modeler entity in the current drawing window: a body as it lies, anything else
// with its owner transform.
void DisplayEntity(ENTITY* entity, EntData* drawingEntity);
void GEI_DisplayEntity(EntData* entity);
// Draws the face with that id, or else the edge; with highlight in the foreground colour of
// the colour preferences. 1 when found.
short GEI_DrawEntityId(long id, EntData* entity, short highlight);
