#pragma once
// Radius and diameter dimensions (subtypes 92 to 95): an arrow on a circle, arc or ellipse and a
// leader out along the radius to an elbow, then along the dimension's x axis to the texts.
// Points: P0 the centre, P1 on the curve, P2 the end of the leader.

#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimkinds.h"

// The text templates of new radius and diameter dimensions (0xAF the diameter sign).
inline char gRadDimStr[64] = "R#";
inline char gDiaDimStr[64] = "\xAF#";

class RadialDimen : public DimenClass {
public:
    // Subtype 92.
    RadialDimen();
    // The record copied whole; the scale-with-text flag follows its flag word.
    explicit RadialDimen(DimenStruct const* data);
    ~RadialDimen() override;

    // The kind's operations on any dimension of these subtypes.
    static short RegenRadialDimen(DimenClass& d, short full);
    static void RadialCalcDisplayPts(DimenClass& d);
    static void DrawRadial(DimenClass& d, short mode);
    static void RadialExplode(DimenClass& d, kvoList& out);
    static short RadialModify(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick);
    static double GetRadialValue(DimenClass& d);
    static void PositionText(DimenClass& d);
    static DimenKindOps const kOps;
};

// The centre and radius of a circle, arc or ellipse (point moves onto an ellipse along the ray
// from its centre); 0 for anything else.
short GetRadiusCenter(EntData* curve, Pt3D* centre, Pt3D& point, double* radius);
// Builds P0, P1, P2 from two points, or from the parent and the one picked point.
void AutoDimPts(DimenClass& d);
// Where the radius line meets the leader's level leg; P1 when they run within about 8 degrees.
Pt3D GetRadialIntersection(DimenClass const& d);
// Where the drawn leader meets the texts (mode 2: the display points' end).
Pt3D GetTextStart(DimenClass const& d, short mode);
// Moves one defining point by t, with what follows it.
void ModifyOnePoint(DimenClass& d, long index, Pt3D const& t);
// "R" or the diameter sign in front of text, in place (room for 256 characters).
void PrefixDiameterSymb(DimenClass const& d, char* text);
