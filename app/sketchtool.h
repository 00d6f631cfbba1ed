#pragma once
// The Sketch Mode tool: starts a sketch from the selected curves, on a picked face of a solid or
// surface, or on the work plane after a click in empty space; the quick bar offers the distance
// of the sketch plane from what was picked. Also the command that moves a sketch's origin.

#include "app/dcmtools.h"
#include "foundation/geometry/pt3d.h"

// Set once the tool's first run has chosen gDCMOffset from the preferred unit.
inline short gInitValues = 0;

// The tool (option 0 of the constraint palette); runs once per call.
void DCM_SketchUIO();
// Enters sketch mode on the selection: the sketch its curves belong to, else a new sketch in
// their common plane. 1 when sketch mode was entered.
short SetSketchFromCurves(short unused);
// The X and Y axes of a sketch plane with that normal; a normal along a world axis is turned to
// +X, -Y or +Z first (only without a support). 1.
short GetStetchAxis(Pt3D* normal, Pt3D* xAxis, Pt3D* yAxis);
// The quick bar's handler: the first field is the plane offset (0 when it does not read).
void SketchOffsetQB(char values[][255], unsigned char const* types, unsigned char changed,
                    short how);
// Planes item 21 in sketch mode: a clicked point becomes the sketch's origin. 1.
short SketchMenuAction(unsigned menu, unsigned item);
// The tool of family 206: option 0 waits for a click and starts a sketch on the work plane there.
void DCM_uio(short option);
