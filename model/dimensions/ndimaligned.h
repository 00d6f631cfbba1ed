#pragma once
// The aligned section label (subtype 106): the cutting path of an aligned section view through
// its defining points but the last two, an arrow at each end showing the viewing direction and
// a letter beyond each arrow's tail. The flip flag is kept in toleranceType.

#include "model/dimensions/ndim.h"

class kvoList;

class AlignedSectionDimen : public DimenClass {
public:
    AlignedSectionDimen();
    explicit AlignedSectionDimen(DimenStruct const* data);
    short SetFlipDirection(short flip);
    short DirectionIsFlipped() const { return dimData.toleranceType ? 1 : 0; }
};

// Display points D0 to D3 (arrow tails and path ends); none for fewer than 4 points.
void AS_CalcDisplayPts(DimenClass* dim);
short AS_Regen(DimenClass* dim);
short AS_Position2PtText(DimenClass* dim);
void AS_Draw(DimenClass* dim, short mode);
// The two arrows with their heads and one line per path segment.
void AS_Explode(DimenClass* dim, kvoList& out);
short AS_Modify(DimenClass* dim, short mode, Matrix4 const& m, Pt3D* pick);
