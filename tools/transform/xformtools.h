#pragma once
// The transform palette and its tools: Translate, Rotate, Scale and Mirror with copy mode on
// the Option key and the quick bar that applies the last transform again with typed values.

#include "foundation/geometry/pt3d.h"
#include "foundation/toolstore/tooloptions.h"
#include "tools/transform/xform.h"

#include <cstdint>
#include <string>

class EVT_DAClass;
class PopUpClass;

extern PopUpClass* xform_popup;
extern int16_t gDidCopy;
extern double gdX, gdY, gdZ;
extern double gRotateAngle;
extern double ScaleMethod;
extern int16_t gScaleSelected;
// The last-used options (what the tools work on, the rotate method and axis, the mirror plane)
// are the tool-options store's: gCopyType, LastRotateOption, gRotateAxis, gMirrorMode.

void XFORM_menu();
// The dispatcher of the transform palette's current option.
void XFORM_uio();
short XFormCopyOptions(short);

// ---- Translate
void xform_2pts();
short UpdateXLate(EVT_DAClass* acc, Pt3D pt, short phase);
short DoTranslate(short copy, Pt3D const pts[2], char const* undoLabel);
void QBTranslate(char fields[][255], unsigned char const* types, unsigned char, short parseOnly);

// ---- Rotate, scale, mirror
void xform_rotate();
// The three-point rotation's rubber-band hook: the prompt and cursor of the next point.
short UpdateRotatePrompts(EVT_DAClass* acc, Pt3D pt, short phase);
void QBRotateOnePtLoad(Pt3D centre);
void QBRotateOnePt(char fields[][255], unsigned char const*, unsigned char, short parseOnly);
void QBRotate3PtLoad(double angle);
void QBRotate3Pt(char fields[][255], unsigned char const*, unsigned char, short parseOnly);
void xform_scale();
void QBScaleLoad();
void QBScale(char fields[][255], unsigned char const*, unsigned char, short parseOnly);
void xform_mirror();
// Applies the scale by (sx, sy, sz) about origin to the rebuilt queue in its own undo command;
// the transform result.
short XFORM_ApplyScale(Pt3D const& origin, double sx, double sy, double sz, short copy);
// The per-axis scale by xscale, yscale and zscale about origin; equal factors ask first, and No
// applies nothing (0).
short XFORM_ScaleByFactors(Pt3D const& origin, short copy);
// The mirror matrix in the plane through point with the normal.
short XFORM_ApplyMirror(Pt3D const& point, Pt3D const& normal, short copy);
// Rotation by degrees about the axis through centre, as the tools apply it.
short XFORM_ApplyRotate(Pt3D const& centre, Pt3D const& axis, double degrees, short copy);

// Whether the quick bar may apply the last transform again: the command that transform made is
// still the top of the undo list.
bool XFORM_CanReapply();
