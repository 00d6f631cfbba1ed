#pragma once
// The extrude, add-on and cut-out tools: a profile moved along a straight vector into a new
// solid (subtype 4) or into a feature of an existing solid (219 add-on, 218 cut-out), and the
// quick-bar handlers that edit the last or a selected one, or extrude the selection at once.

#include "foundation/geometry/pt3d.h"

class EntData;
class SolidClass;

// The extrude tool's loop for mode 1 (along the profile's normal), 2 (two points), 3 (two
// points, up to a picked face) or 4 (as 1).
void SolidExtrudeVecUIO(short mode);
void SolidAddOnUIO();
void SolidCutOutUIO();

// A new extrusion (not inserted): subtype 4, length and unit direction of vector, the extrude
// tool's draft angle; faceId is not kept. *solid is null when it cannot be made.
void CreateSolidExtrudeVec(SolidClass** solid, long faceId, Pt3D vector);
// Extrudes the selection along the quick bar's vector scaled to the extrusion length, as one
// undo step; on success the new-option flag becomes 66 so that the running tool takes the solid.
void AutoExtrudeFromSelects(double draftAngle);
// Stores the vector into the settings (the length too) and loads the five quick-bar fields:
// the vector, its length and the draft.
void QBLoadExtrudeVec(double x, double y, double z, double draftAngle);

// The quick-bar handlers of the three tools (texts of the fields, their types, the field just
// edited, nonzero flag: only take the settings over).
void QBExtrusion(char fields[][255], unsigned char const* types, unsigned char field, short flag);
void QBAddOn(char fields[][255], unsigned char const* types, unsigned char field, short flag);
void QBCutOut(char fields[][255], unsigned char const* types, unsigned char field, short flag);
// The quick bar of an extrusion, add-on or cut-out picked with the selection tool; nothing for
// any other solid.
void SOLIDCRVUIO_Quickbar(EntData* solid);
