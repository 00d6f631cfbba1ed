#pragma once
// LEAST FORM of the line entity, until the curve entities are built: an entity of type 9 whose
// defining points are its ends (subtype 1), separate segments as point pairs (subtype 2) or a
// polyline (three or more points).

#include "modeling/cad_entities/curves/curve.h"

class LineClass : public CurveClass {
public:
    // An empty line of subtype 1, filled through AssignPts.
    LineClass() {
        m_flags.SetType(ENT_LINE);
        m_flags.SetSubType(1);
    }
    LineClass(Pt3D const& a, Pt3D const& b) : LineClass() {
        const Pt3D pts[2] = {a, b};
        AssignPts(pts, 2);
    }
    LineClass(Pt3D const* pts, long count) : LineClass() { AssignPts(pts, count); }
};
