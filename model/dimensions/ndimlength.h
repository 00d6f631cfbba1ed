#pragma once
// Length dimensions (subtype 105): the length of a stretch of one curve between two parameters,
// drawn as an offset copy of the stretch with arrows and extension lines. Linked: P0 and P1 on the
// curve, P2 the text anchor; frozen (no parent): its 2n+4 former display points.

#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimkinds.h"

class CurveClass;

// The flip flag: the dimension line on the other side of the curve.
inline constexpr uint16_t kDimLengthFlipped = 0x0001;

class LengthDimen : public DimenClass {
public:
    // Subtype 105.
    LengthDimen();
    explicit LengthDimen(DimenStruct const* data);
    // The stretch of curve between start and end in the plane of normal, for importers; empty
    // when either point lies 0.001 or farther from the curve. The caller links the curve.
    LengthDimen(CurveClass* curve, Pt3D const& start, Pt3D const& end, Pt3D const& third,
                Pt3D const& normal);
    ~LengthDimen() override;
    // Also recomputes the segments.
    void SetResolution(unsigned char level) override;

    // The linked curve; freezes the dimension when there is none.
    static CurveClass* GetParent(DimenClass& d);
    static void ConvertNoLinks(DimenClass& d);
    static double GetStartT(DimenClass& d);
    static double GetEndT(DimenClass& d);
    static double GetLengthValue(DimenClass& d);
    // The unit offset direction at t; point gets the curve point there.
    static Pt3D GetNormalPt(DimenClass& d, double t, Pt3D& point);
    // The segment count for a resolution level.
    static long Segments(unsigned level);
    static void LengthCalcDisplayPts(DimenClass& d);
    static void DrawLength(DimenClass& d, short mode);
    static void LengthExplode(DimenClass& d, kvoList& out);
    static short LengthModify(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick);
    static void PositionText(DimenClass& d);
    // The stacked fraction's numerator and denominator right of the other texts.
    static void PositionFractionText(DimenClass& d);
    static short RegenLengthDimen(DimenClass& d);
    static DimenKindOps const kOps;
};

// The index of the curve's first defining point within 1e-4 of p; 0 for none.
long GetId(CurveClass* curve, Pt3D const& p);
// Point n of the drawn geometry (display points while linked, defining points once frozen);
// ok is cleared when n is out of range.
Pt3D GetLengthPt(DimenClass const& d, long n, short& ok);
void UpdateFirstOffset(DimenClass& d);
void SetFlipFlags(DimenClass& d);
