#pragma once
// The mesh tools: a facet through three or four picked points, a mesh through picked section
// curves and meshes extruded from picked profiles, with their palette and quick-bar handlers.

#include "foundation/toolstore/tooloptions.h"

#include <cstdint>

class PopUpClass;

// The mesh palette (menu 110).
extern PopUpClass* mesh_popup;
// Samples per curve and along an extruded profile; never below 2 nor above 1,000,000.
extern int32_t gN;
// The extrusion vector typed in the quick bar, in inches.
// (the transform tools keep their own under the same names)
namespace meshuio {
extern double gdX, gdY, gdZ;
}

// Builds the mesh palette; its window is input window 2, hidden until shown.
void MESH_menu();
// Tool 110: runs the palette's current tool until another tool or command is chosen.
void MESH_uio();
// The facet-from-points loop for n = 3 or 4 points.
void Meshuio(short n);
// Quick-bar handlers of the sample count and of the extrusion vector and count.
void QBSetN(char fields[][255], unsigned char const* types, unsigned char index, short storeOnly);
void QBExtrude(char fields[][255], unsigned char const* types, unsigned char index,
               short storeOnly);
