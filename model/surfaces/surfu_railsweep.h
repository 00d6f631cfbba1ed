#pragma once
// Skins through sections the system lays itself: the fitted skins of the section rules, and the
// two-rail sweep that places copies of the profiles between two rails (for surfaces and, through
// the solid regeneration, for solids).

#include "foundation/geometry/pt3d.h"

class ASurfClass;
class CurveClass;
class EntData;
class kvoList;

// The routine of kinds 15, 17, 23, 24, 26, 31, 32, 56, 59, 61 and 65: 1 with a new body.
short SURFU_RegenFitSkin(ASurfClass* surface);

// The two-rail sweep of the profiles into the target (a modeler surface, or a solid that gets
// a closed body: the sweep alone when closed, else with caps at both ends). keepHeight keeps
// the profiles' height and stretches them only between the rails. 1 when the target got its
// body. The profiles are left as they are; everything made on the way is deleted.
short SSURFU_RegenRailSweepGuides(EntData* target, EntData* rail1, EntData* rail2,
                                  kvoList& profiles, short keepHeight);

// The section copies of the profiles for parameter t, appended to out (the caller's); false,
// with nothing appended, when the start contact points a1 and a2 coincide. placement 1 takes
// the point on rail 2 as the foot of the point on rail 1, 0 the point at the same t. frame is
// the start frame F0, F1, F2.
bool GetSectionListAtT(short placement, short keepHeight, kvoList* profiles, double t,
                       CurveClass* rail1, CurveClass* rail2, Pt3D const frame[3], Pt3D a1, Pt3D a2,
                       kvoList* out);

// The profile point nearest to the curve (nearest), its foot on the curve and the unit tangent
// there, and the distance. 1.
short FindMinPoint(CurveClass* curve, kvoList* profiles, Pt3D* foot, Pt3D* tangent, Pt3D* nearest,
                   double* distance);

// Inserts t into the ascending list of count values (room for capacity) unless the list is full,
// a value lies within 0.005 of t, or t lies outside the stored range.
void AddT(double t, double* values, int* count, int capacity);

// The parameters of the sweep's sections along rail 1: 0, 0.5 and 1, the turns of rail 1's
// curvature and, for few turns, a fixed spread (at most capacity - 1 values); the count.
int SURFU_RailSweepParameters(CurveClass* rail1, CurveClass* rail2, double* values, int capacity);

// The skinning attempts of a rail sweep, to the first success: with the guides (only when
// guidesFirst is set), without guides, with rail 1 alone, with rail 2 alone. A closed sweep
// sets the S2 word to 2 first. 1 at the first success.
short SweepSurface(ASurfClass* surface, EntData* rail1, EntData* rail2, kvoList* sections,
                   kvoList* guides, short guidesFirst, short closed);
