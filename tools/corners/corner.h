#pragma once
// The corner tools: fillet arcs of two and three curves, chamfers and corner trims, their
// palette, input loops and quick-bar re-runs.

#include "foundation/geometry/pt3d.h"

class CurveClass;
class CircleClass;
class LineClass;
class PopUpClass;

// ---- State (the options are the store's: STORE_Families().corners, families.h)
extern CurveClass *gCurve1, *gCurve2, *gSaveCurve1, *gSaveCurve2;
extern Pt3D gSelPts[2];
extern Pt3D gDig;
extern PopUpClass* corner_popup;

// ---- Geometry (records into the caller's open undo command)
short ExtendCurves(CurveClass* c1, CurveClass* c2, Pt3D near, Pt3D* corner);
void ExtendOneCurve(CurveClass* c, Pt3D const& target);
double CheckForCornerDelete(CurveClass* piece, Pt3D const& pick);
double CheckForTrimDelete(CurveClass* piece, Pt3D point);
void CheckForCornerTrim(CurveClass* pa, CurveClass* pb, Pt3D const& corner);
short AdjustAssociativity(CurveClass* c1, CurveClass* c2, CurveClass* arc, CurveClass* keep1,
                          CurveClass* keep2);
// After an operation's new arc or chamfer line is in the drawing and recorded (null for none):
// it closes the boundaries of the hatches its curves bounded, and what followed the curves to
// their kept pieces is regenerated.
void CORNER_FollowCorner(CurveClass* made);
short CornerTrim(CurveClass* c1, CurveClass* c2, Pt3D near, Pt3D picks[2]);
// The chamfer line (not inserted) or null; trim 1 or 3.
LineClass* ChamferCurves(CurveClass* c1, CurveClass* c2, double length, double angleDegrees,
                         Pt3D near, short trim);
// The fillet arc (not inserted) or null; radius 0 or trim 4 trims the corner instead.
CurveClass* Fillet2Curves(CurveClass* c1, CurveClass* c2, double radius, Pt3D near, Pt3D picks[2],
                          short trim);
CurveClass* CreateFilletArc(CurveClass* c1, CurveClass* c2, Pt3D near, double radius,
                            Pt3D picks[2]);
// The arc tangent to three curves in pick order, in its own undo command; null when none.
CircleClass* FILLET_3Curves(CurveClass* curves[3], Pt3D picks[3]);

// ---- Tools
void CORNER_menu();
void CORNER_uio();
void CORNER_2Entity(PopUpClass* palette);
short CORNER_Get2Curves(short kind, CurveClass* curves[2], Pt3D* mid, Pt3D picks[2],
                        const char* promptTrim, const char* promptNoTrim, PopUpClass* palette);
void HandleChamferAngle();
void Fillet3Curves();
short Fillet2EntityOptions(short);
short ChamferOptions(short);
short AngChamferOptions(short);
short Fillet3NoTrim(short);
void QBFillet(char fields[][255], const unsigned char* types, unsigned char, short parseOnly);
void QBChamfer(char fields[][255], const unsigned char* types, unsigned char, short parseOnly);
void QBChamferAngle(char fields[][255], const unsigned char* types, unsigned char, short parseOnly);
void DrawSelectMarker(Pt3D p);
void DrawSelectStrip(Pt3D a, Pt3D b);
// Runs one operation of a corner loop on the curves as the loop and its quick bar do: in an
// undo command of the label, dropped again when nothing was made and the size is not 0. kind
// 0 fillet, 1 chamfer, 2 chamfer by angle. The new entity, or null.
CurveClass* CORNER_Run(short kind, CurveClass* c1, CurveClass* c2, Pt3D mid, Pt3D picks[2],
                       unsigned label);
