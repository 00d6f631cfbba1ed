#pragma once
// LEAST FORM of the point entity, until the curve entities are built: an entity of type 8 with
// its one defining point.

#include "modeling/cad_entities/curves/curve.h"

class PointClass : public CurveClass {
public:
    PointClass() { m_flags.SetType(ENT_POINT); }
    explicit PointClass(Pt3D const& p) : PointClass() { AssignPts(&p, 1); }
};
