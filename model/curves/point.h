#pragma once
// The point entity (type 8): a marker drawn with a symbol at its one defining point. Owners of
// subtype 20 (the intersections of a curve with a plane) and 21 (points spaced evenly along a
// curve) have no point of their own: they keep a set of plain child points up to date whenever
// they regenerate. Subtypes 50 and 51 are on-screen buttons that step the current layer up or
// down when clicked; 53 is drawn like a plain marker in the 3D drawing path.
//
// The marker kind is kept in the arrow-start field of the point's pen: 10 a plus, 11 an x, 12 a
// circle, 13 a square, any other a circle with an x through it.

#include "model/curves/curve.h"

#include <cstdint>

// Subtypes.
inline constexpr unsigned char POINT_SUB_MARKER = 0;
inline constexpr unsigned char POINT_SUB_PLANE_HITS = 20;
inline constexpr unsigned char POINT_SUB_ALONG_CURVE = 21;
inline constexpr unsigned char POINT_SUB_NEXT_LAYER = 50;
// The group point of a grid of points on a modeler surface: the grid's u count in the count
// byte (auxByte), its v count in the first byte of its own data.
inline constexpr unsigned char POINT_SUB_SURFACE_GRID = 52;
inline constexpr unsigned char POINT_SUB_PREVIOUS_LAYER = 51;
inline constexpr unsigned char POINT_SUB_MARKER_3D = 53;

// The symbol new points take; starts at 10.
extern short CurSymbol;
// The numbers of points in the two directions of the points-on-surface tool; both 5 at start.
extern double M;
extern double N;

class PointClass : public CurveClass {
public:
    // Subtype 0 with the current symbol and no point.
    PointClass();
    // The same with one defining point (none for a null pointer), regenerated.
    explicit PointClass(Pt3D const& p);
    explicit PointClass(Pt3D* p);
    ~PointClass() override;

    void Undo(UndoActionType action, UndoFlagType flag) override;
    // A cube of three pixels' model size about the point.
    void GetExtents(short how, Pt3D* min, Pt3D* max) override;
    // A transformed, deselected, regenerated copy; null when its point cannot be stored.
    PointClass* Copy(Matrix4 const& m) override;
    // Owners bring their child points up to date.
    short Regen() override;
    void Draw(short mode) override;
};

// Brings the owner's children of the link kind to the n positions: existing children are moved
// in order, missing ones are made, inserted and linked, surplus ones are marked deleted-pending;
// with no position at all the children are deleted and unlinked. draw nonzero draws new points.
void UpdateIsectPoints(PointClass* owner, Pt3D* pts, long n, unsigned char kind, short draw);
// The click test of the layer buttons and hot buttons at window pixel (x, y): 1 when a button
// took the click.
short POINT_CheckNext(short x, short y);
// The point tool's Option-key callback: with flag 0 and an Option-key request pending, opens the
// point-symbol dialog and answers 0; otherwise 1.
short PointSymbolDefaults(short flag);
// The quick-bar callback of the points-on-surface tool: fields 0 and 1 become M and N when both
// are at least 2; otherwise a beep.
void QBPointsOnSurface(char (*fields)[255], unsigned char const* unused, unsigned char which,
                       short flag);
