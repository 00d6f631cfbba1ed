#pragma once
// Cut-outs and add-ons: a prism swept from a profile is taken from, or added to, a copy of a
// solid's body, which becomes the feature's body. 1 when the feature got a new body; 0 leaves
// the previous one (modeler refusals reported once against the feature).

#include "foundation/geometry/pt3d.h"

class BODY;
class EntData;
class FACE;
class SolidClass;

short GEI_CutOutSolid(EntData* solid, EntData* profile, SolidClass* feature);
// With the picked-entity id naming a face of the solid, the prism runs up to that face's surface.
short GEI_AddOnSolid(EntData* solid, EntData* profile, SolidClass* feature);
// A profile that is a modeler surface (option word 1 = 4) and extends no face is moved back by
// the depth against the direction. Always 1.
short TranslateWire(BODY* wire, Pt3D direction, SolidClass* feature);
// Runs the cut-out for the feature (nothing calls it). 1.
short GEI_CreateCloneCutOut(EntData* solid, SolidClass* unused, EntData* profile,
                            SolidClass** feature);
// A sheet standing for the face's surface where a sweep is to stop: a planar face's plane as a
// disk of the reach about the face, any other face as a copy; null when the modeler refuses.
BODY* GEI_FaceStopSheet(FACE* face, double reach);
