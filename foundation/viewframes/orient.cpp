/*
 * Looks up a view's row in a fixed table and passes one of its offsets and its up vector to
 * LookAt, which sets the frame's orientation and distance. The enum value is the row index, so
 * enum and table must keep the same order. The frame's position is read but not moved.
 */
#include "foundation/viewframes/orient.h"

#include "foundation/basics/qm_assert.h"

namespace {

struct ViewDef {
    double offset[3];
    double aeroOffset[3];
    double up[3];
};

// Viewer offsets from the point looked at, in both conventions, and the up vector.
constexpr ViewDef kViews[15] = {
    {{0, -500, 0}, {-500, 0, 0}, {0, 0, 1}},
    {{0, 500, 0}, {500, 0, 0}, {0, 0, 1}},
    {{-500, 0, 0}, {0, -500, 0}, {0, 0, 1}},
    {{500, 0, 0}, {0, 500, 0}, {0, 0, 1}},
    {{0, 0, 500}, {0, 0, 500}, {0, 1, 0}},
    {{0, 0, -500}, {0, 0, -500}, {0, 1, 0}},
    {{500, -500, 500}, {-500, -500, 500}, {0, 0, 1}},
    {{500, 500, 500}, {-500, 500, 500}, {0, 0, 1}},
    {{-500, 500, 500}, {500, 500, 500}, {0, 0, 1}},
    {{-500, -500, 500}, {500, -500, 500}, {0, 0, 1}},
    {{500, -500, -500}, {-500, -500, -500}, {0, 0, 1}},
    {{500, 500, -500}, {-500, 500, -500}, {0, 0, 1}},
    {{-500, -500, -500}, {500, -500, -500}, {0, 0, 1}},
    {{-500, 500, -500}, {500, 500, -500}, {0, 0, 1}},
    {{382.1755, -256.2, 195.712}, {382.1755, -256.2, 195.712}, {0, 0, 1}},
};

// The target is the negated offset, so from the origin the back axis points along the offset:
// Front's (0, -500, 0) gives back (0, -1, 0) and distance 500.
void Apply(CoordinateFrame& frame, double const* e, double const* up) {
    frame.LookAt(Vec3<double>(-e[0], -e[1], -e[2]), Vec3<double>(up[0], up[1], up[2]));
}

} // namespace

void Orient::SetView(CoordinateFrame& frame, ViewEnum view) {
    QM_ASSERT(static_cast<int>(view) >= 0 && static_cast<int>(view) <= 14);
    Apply(frame, kViews[view].offset, kViews[view].up);
}

void Orient::SetViewAero(CoordinateFrame& frame, ViewEnum view) {
    QM_ASSERT(static_cast<int>(view) >= 0 && static_cast<int>(view) <= 14);
    Apply(frame, kViews[view].aeroOffset, kViews[view].up);
}
