#pragma once
// The dimension tool (tool 8 of the tools palette) and its kinds: the smart dimension, the
// horizontal and vertical tools (single, baseline, chain), parallel, radius and diameter in and
// out, angular, length, ordinates, centre marks and balloons; and the operations the kinds share.

#include "foundation/geometry/pt3d.h"

class CurveClass;
class DimenClass;
class EntData;
class EVT_DAClass;
class HVPDim;
class RadialDimen;

// The tool's loop: runs the palette's current kind until another tool or command is chosen.
void DIMEN_uio();

// The kinds' loops, by palette item.
void DIMEN_DIMSmartUIO(short unused);
void DIMEN_HorizUIO();
void DIMEN_VertUIO();
void DIMEN_ParaUIO();
void DIMEN_RadialOut();
void DIMEN_RadialIn();
void DIMEN_DiamOut();
void DIMEN_DiamIn();
void DIMAngularUIO();
void DIMEN_LengthUIO();
void DIMCenterMarkUIO();
void DIMEN_BalloonUIO();
void DIMEN_OrdinateUIO();
// Palette item 13: datum features, datum targets and feature control frames (LastGDTSelect).
void DIMEN_CalloutUIO();

// Horizontal (77), vertical (78) or parallel (79) for the measured points pts[0], pts[1] and
// the cursor: the rectangle they span gives 79, the bands 50 drawing units either side along
// the plane's axes 77 and 78, anything else 79.
short GetDimType(Pt3D const* pts, Pt3D const& cursor);
// A linear dimension of the subtype from count points (2 or 3), linked to the current picks,
// regenerated, inserted and drawn; with withUndo its own undo step. Null when it cannot be made.
HVPDim* CreateDimension(short subtype, short withUndo, Pt3D* pts, short count, double firstOffset);
// Radius (92) and diameter (94) dimensions of a circle or arc with the leader at pt.
RadialDimen* CreateRadialOut(CurveClass* curve, Pt3D* pt, short withUndo);
// The radius dimension of CreateRadialOut, neither recorded for undo, drawn nor lit.
RadialDimen* DIMUIO_CreateRadialOut(CurveClass* curve, Pt3D* pt);
RadialDimen* CreateDiamOut(CurveClass* curve, Pt3D* pt, short withUndo);
// Drags dim when pt is on its text: 1 when a drag took place.
short MoveDimension(EntData* dim, Pt3D& pt, short unused = 0);
// One step of that drag: the dimension rubber-banded from p to the snapped point k (taken away
// in exclusive-or, moved, drawn again); p becomes its dimension-line point.
void DIMEN_DragStep(DimenClass* dim, Pt3D& p, Pt3D k);
// pt inside the window rectangle of dim's value text (edges inclusive); a miss with mark draws
// pt and the dimension's point 2 as dots.
short QuickInBox(Pt3D const& pt, DimenClass* dim, short mark);

// The picks of the running tool (the smart and length tools clear them every cycle).
extern EntData* gSnapEnt1;
extern EntData* gSnapEnt2;
extern EntData* gSnapCurve1;
extern EntData* gSnapCurve2;
extern Pt3D gSnapPt1;
extern Pt3D gSnapPt2;
// The dimension the running kind made last.
extern DimenClass* lastDim;
