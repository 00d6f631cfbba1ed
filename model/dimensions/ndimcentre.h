#pragma once
// Centre marks (subtype 82): a cross and four centre-line dashes on the centre of a circle,
// following it; detail labels (subtype 102): the circle and caption of the region a detail view
// enlarges.

#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimkinds.h"

// Flag bits of a detail label whose caption the user placed.
inline constexpr uint16_t kDimDetailCaptionPlaced = 0x0003;

class CenterMark : public DimenClass {
public:
    // Subtype 82 with an overlap of 1.
    CenterMark();
    explicit CenterMark(DimenStruct const* data);
    ~CenterMark() override;

    // The overlap of the centre lines past the circle, kept as a magnitude at the base scale
    // unless unscaled.
    static void AxisOverlap(DimenClass& d, double value, short unscaled);
    static double AxisOverlap(DimenClass const& d, short unscaled);
    static short RegenCenterMark(DimenClass& d);
    static void CenterCalcDisplayPts(DimenClass& d);
    static void DrawCenter(DimenClass& d, short mode);
    static void CenterExplode(DimenClass& d, kvoList& out);
    static short CenterModify(DimenClass& d, short mode, Matrix4 const& m);
    static DimenKindOps const kOps;
};

class DetailDimen : public DimenClass {
public:
    // Subtype 102.
    DetailDimen();
    explicit DetailDimen(DimenStruct const* data);
    ~DetailDimen() override;
    // Also recomputes the circle's points.
    void SetResolution(unsigned char level) override;

    // The circle's point count for a resolution level.
    static long CirclePoints(unsigned level);
    static void PositionText(DimenClass& d);
    static short RegenDetailDimen(DimenClass& d);
    static void DetailCalcDisplayPts(DimenClass& d);
    static void DrawDetail(DimenClass& d, short mode);
    static void DetailExplode(DimenClass& d, kvoList& out);
    static short DetailModify(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick);
    static DimenKindOps const kOps;
};
