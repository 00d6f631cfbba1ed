#pragma once
// Balloons (subtypes 84 to 91 and 103): a leader with an arrowhead, a landing and a frame (circle,
// box, triangles, octagon, slot, split circle or box, or none) around one or two short texts.
// Points: P0 the arrow tip, P1 the end of the leader. The width is kept in the first-offset slot
// and the landing length in the arrow-leader slot.

#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimkinds.h"

class BalloonDim : public DimenClass {
public:
    // Subtype 84.
    BalloonDim();
    explicit BalloonDim(DimenStruct const* data);
    ~BalloonDim() override;

    static double GetWidth(DimenClass const& d) { return d.dimData.firstOffset; }
    static void SetWidth(DimenClass& d, double w) { d.dimData.firstOffset = w; }
    static void BallCalcDisplayPts(DimenClass& d);
    static void DrawBalloon(DimenClass& d, short mode);
    static void PositionText(DimenClass& d);
    static short RegenBalloon(DimenClass& d);
    static void BalloonExplode(DimenClass& d, kvoList& out);
    static short BalloonModify(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick);
    static DimenKindOps const kOps;
};

// The end of the landing R (the result) and the balloon box's corners ul (-X, +Y) and lr
// (+X, -Y); dot gets the leader direction's component along X.
Pt3D GetLeaderStartPt(DimenClass const& d, double* dot, Pt3D* ul, Pt3D* lr);
