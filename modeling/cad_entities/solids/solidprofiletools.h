#pragma once
// The profile solid tools that sweep, turn, wall or thicken their inputs: pipe, thicken, thin
// extrusion, lathe and sweep, with their quick-bar handlers and the sizes they keep.

#include "modeling/math/pt3d.h"

class SolidClass;

// The sizes the tools keep for the process (inches, degrees).
extern double gOutRadius, gInRadius;
extern double gThickness;
extern double gLathe, gLatheDraftAngle;
extern double gTwistAngle, gPathDraftAngle;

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
