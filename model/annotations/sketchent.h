#pragma once
// The sketch entity and its layers: making a sketch with its plane surface and axis lines, the
// five layers every sketch owns, and finding the sketch an entity or a pick belongs to.
//
// The sketch keeps its sub-layer ids in S1 (curve), S2 (constraint), S3 (third) and S4
// (reference), and the visibility of its third and constraint layers as saved on leaving sketch
// mode in S5 and S6.

#include "foundation/geometry/pt3d.h"

class EntData;
class SolidClass;
class kvoList;

// A new sketch at origin in the plane of normal with X axis xAxis (both normalised in place),
// inserted with its plane surface (passed back through surface) and axis lines; the support,
// face and plane offset come from sketchData. The caller records the undo actions.
EntData* Create2DSketchEntity(Pt3D origin, Pt3D& normal, Pt3D& xAxis, EntData** surface);
// Adds the axis lines a sketch lacks (red X, blue Y, unit length, locked and internal).
void DCM_AddAxis(SolidClass* sketch);
// Puts the sketch's axis lines onto its frame (X line along its X axis, Y line along normal x X
// from its origin), their links set aside so nothing hanging on them is marked; nothing without
// both lines. 1.
short DCM_UpdateAxisFromSketch(SolidClass* sketch);
// Turns a planar profile (a modeler surface of subtype 36) into a sketch on its plane: the
// sketch takes the profile's dependants and its curves as members on the sketch's curve layer,
// the profile is marked delete-pending, all as one undo command; the features using the sketch
// are regenerated. 1 when a sketch was made; 0, with nothing recorded, for anything else.
short DCM_ProfileToSketch(EntData* profile);
// The user layer holding every sketch's layer, made under the root when missing.
unsigned short GetMasterLayer();
// The five layers of sketch number: the sketch layer under the master layer and its reference,
// curve, constraint and third sub-layers. A taken sketch-layer name gives all five the entity
// counter as a suffix. Passes back the sketch, curve, constraint, third and reference layer;
// answers the master layer.
unsigned short DCM_CreateSketchLayers(long number, unsigned short& sketchLayer,
                                      unsigned short& curveLayer, unsigned short& constraintLayer,
                                      unsigned short& thirdLayer, unsigned short& referenceLayer);
// The sketch of the first entity of the list that is one or belongs to one: 1, else 0 (null).
short IsSketchEnt(kvoList& list, EntData** sketch);
// The live sketch among e's parents, or behind a parent modeler surface of subtype 36; null.
EntData* GetSketchParent(EntData* e);
// The sketch owning a pick of e with the sub-id subId (a face or edge of a solid's history):
// 1 with it passed back, else 0 with null.
short DCM_SketchFromSelect(EntData* e, long subId, EntData** sketch);
