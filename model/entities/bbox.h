#pragma once
// The rotated bounding box with handles that groups and general solids carry: the pivot, the
// outline of the model box and three axis handles that stand out of it, with the placement
// (origin, scale, angles) the drags accumulate.

#include "foundation/geometry/pt3d.h"

#include <cstdint>
#include <vector>

// The factor by which the axis handles stand out of the box.
inline constexpr double BBOX_KOEF = 1.1;

// Box points: 0 the centre (pivot), 1-10 the outline (1-5 the face at minimum y, 6-10 the face
// at maximum y, 5 = 1 and 10 = 6), 11-13 the X, Y and Z axis handles.
inline constexpr int BBOX_NUM_PTS = 14;

class BBoxExtents {
public:
    BBoxExtents() = default;
    // Copies every field but the history: a copy starts with an empty one, an assignment keeps
    // the target's.
    BBoxExtents(BBoxExtents const& other);
    BBoxExtents& operator=(BBoxExtents const& other);

    // Recomputes the angles (degrees about X, Y, Z) from the axis handles relative to the
    // origin.
    void calcAngles();

    short winRect[4] = {0, 0, 0, 0}; // x min, y min, x max, y max in window pixels
    Pt3D pts[BBOX_NUM_PTS];
    int32_t activeHandle = -1; // -1 none, 0 the centre, 1-10 a corner, 11-13 an axis handle
    unsigned char exists = 0;
    Pt3D origin;
    Pt3D scale;
    Pt3D angles;
    std::vector<int32_t> history; // the handle of each drag, popped by an undo step

private:
    void CopyFields(BBoxExtents const& other);
};
