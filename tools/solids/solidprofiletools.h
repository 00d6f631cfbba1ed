#pragma once
// The profile solid tools that sweep, turn, wall or thicken their inputs: pipe, thicken, thin
// extrusion, lathe and sweep, with their quick-bar handlers and the sizes they keep.

#include "foundation/geometry/pt3d.h"
#include "tools/solids/solidcrvuio.h"

class SolidClass;

// Installs the tools below in the profile tool driver's kinds (8, 10, 11, 41 and the extrude
// family's thin entry).
void SOLIDU_RegisterSweepTools();

// ---- Pipe (subtype 217): a ring swept along each connected chain of the picked curves.
void SolidPipeUIO();
// Fields: outer and inner diameter.
void solidu_QBPipe(char fields[][255], unsigned char const* types, unsigned char changed,
                   short flag);

// ---- Thicken (subtype 242): a sheet, a text or faces of a solid given a thickness.
void SOLIDThickenUIO();
void QBThickenSurface(char fields[][255], unsigned char const* types, unsigned char changed,
                      short flag);
// The Option-key callback of the walled tools: a release cycles the quick bar's solid's side
// (S1: 0 or 1 -> 2 -> 3 -> 1) as one undo command. 1.
short ThinOptionCallback(short key);

// ---- Thin extrusion (subtype 241): picked curves walled and extruded along two clicks.
void SolidThinUIO();
// A new thin solid (not inserted) along vector (kept as it is) with the wall and side; *solid
// is null when it cannot be made.
void CreateThinSolid(SolidClass** solid, Pt3D vector, double thickness, short side);
// Stores the vector, its length and the wall into the settings and loads the five fields.
void QBLoadThinExtrudeVec(double x, double y, double z, double thickness);
// Fields: the vector, its length, the wall.
void QBThinExtrusion(char fields[][255], unsigned char const* types, unsigned char changed,
                     short flag);

// ---- Lathe (subtype 1): a profile turned about a picked line.
void SolidLatheUIO();
// 1 when the lathe angle and draft may be used; 0 after the alert (a full turn with a draft).
short ValidLatheInputs();
// Fields: the angle and the draft.
void solidu_QBLathe(char fields[][255], unsigned char const* types, unsigned char changed,
                    short flag);

// ---- Sweep (subtype 3): a profile moved along picked path curves.
void SolidExtrudePathUIO();
// Fields: the twist (kept as its magnitude) and the draft.
void solidu_QBSweep(char fields[][255], unsigned char const* types, unsigned char changed,
                    short flag);
