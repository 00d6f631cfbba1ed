#pragma once
// Shared checks of the ellipse, conic, fit-spline, B-spline and modeler-curve tests: records
// written and read back in both drawing forms, and pieces of a curve lying on the curve.

#include "model/curves/curve.h"
#include "model/curves/tests/curves_fixture.h"
#include "model/entities/entheader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

// The drawing's current form and the oldest forms of the records.
inline constexpr short kCurrentFlavour = 9;

// Writes the entity's whole record in the mode and reads it into `back`; the stream must end
// where the record does. Then writes `back` again: the bytes must be the same.
inline void ExpectRoundTrip(EntData* e, EntData* back, char mode, short flavour = kCurrentFlavour) {
    SCOPED_TRACE(mode == 1 ? "text" : "binary");
    ScratchStream first;
    ASSERT_EQ(e->WriteHeader(first.Handle(), mode, flavour), ENT_READ_KEEP);
    const std::vector<unsigned char> bytes = first.Bytes();
    first.Rewind();
    ASSERT_EQ(back->ReadHeader(first.Handle(), mode), ENT_READ_KEEP);
    EXPECT_EQ(first.Tell(), static_cast<long>(bytes.size())) << "read to the record's end";
    ScratchStream second;
    ASSERT_EQ(back->WriteHeader(second.Handle(), mode, flavour), ENT_READ_KEEP);
    EXPECT_EQ(second.Bytes(), bytes) << "written back unchanged";
}

// The largest distance from points along the piece (t in [0, 1]) to the curve.
inline double DistanceFromCurve(CurveClass* piece, CurveClass* curve, int samples = 24) {
    double worst = 0.0;
    for (int i = 0; i <= samples; ++i) {
        Pt3D p, foot, tangent;
        piece->CalcOnePoint(1, static_cast<double>(i) / samples, &p, nullptr);
        double t = 0.0;
        curve->ProjectPoint(1, p, &foot, &tangent, &t);
        worst = std::max(worst, (p - foot).length());
    }
    return worst;
}

inline Pt3D At(CurveClass* c, double t) {
    Pt3D p;
    c->CalcOnePoint(1, t, &p, nullptr);
    return p;
}
