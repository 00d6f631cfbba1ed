#pragma once
// Angular dimensions (subtype 83): the angle between two lines in the sector of a remembered
// quadrant point, an arc with two arrowheads through the arc location, extension lines along
// the lines, the value centred on the arc. Points: 0-1 the first line, 2-3 the second, 4 the arc
// location, 5 the quadrant point.

#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimkinds.h"

// Bits of the flag word, written when the lines are oriented.
inline constexpr uint16_t kDimAngReversedNormal = 0x0800;
inline constexpr uint16_t kDimAngExchanged = 0x1000;
inline constexpr uint16_t kDimAngSecondReversed = 0x2000;
inline constexpr uint16_t kDimAngFirstReversed = 0x4000;
// Line ends this near the vertex give no direction of their own.
inline constexpr double kDimZeroExtLen = 0.001;

class AngularDimen : public DimenClass {
public:
    // Subtype 83.
    AngularDimen();
    explicit AngularDimen(DimenStruct const* data);
    ~AngularDimen() override;

    static Pt3D GetNormalForAngle(DimenClass const& d);
    // The angle in degrees, 0 to 180; pts (room for the definition points) gets the points
    // used, rays 1 and 3 replaced where they end on the vertex.
    static double GetAngularValue(DimenClass const& d, Pt3D* pts);
    static void AngularCalcDisplayPts(DimenClass& d);
    static void DrawAngular(DimenClass& d, short mode);
    static void PositionText(DimenClass& d);
    static short RegenAngularDimen(DimenClass& d, short fromParents);
    static void AngularExplode(DimenClass& d, kvoList& out);
    static short AngularModify(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick);
    // Point 5 onto the main arc near its start (inside the measured sector).
    static void ResetQuadLocation(DimenClass& d);
    static DimenKindOps const kOps;
};

// Takes the four line points from the lines (from the linked parents when the dimension has
// links) and orients them so that the sector holding quadrant is measured counter-clockwise;
// with record the flag bits say what was changed. 0 (pts unchanged) on failure.
short DIMANGLE_ProcessAngularLines(DimenClass& d, EntData* lines[2], Pt3D const& quadrant,
                                   Pt3D* pts, short record);
// Where the lines through pts 0-1 and 2-3 meet; false for parallel lines.
bool DIMANGLE_Vertex(Pt3D const* pts, Pt3D* o);
