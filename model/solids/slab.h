#pragma once
// The slab solid (subtype 110): a closed profile polygon swept along YAxis by the thickness `D1`
// with the draft `D2` degrees. It adds no data to the solid.

#include "model/solids/solid.h"

class SlabClass : public SolidClass {
public:
    SlabClass();
    // A profile of two points or fewer, or of points on one line, leaves the slab without
    // points and body.
    SlabClass(long count, Pt3D* points, double thickness, double draft);
    ~SlabClass() override = default;
};
