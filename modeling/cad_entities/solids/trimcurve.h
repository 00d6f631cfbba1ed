#pragma once
// LEAST FORM of the trim-arrow drawing of the solid trim tools, until those tools are built: the
// arrows of one curve for a trim direction, drawn through the display primitives.

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/display/dsp.h"
#include "modeling/display/view.h"

// Set while the trim tool shows the other side.
inline short gCurveFlip = 0;

// Normals at ten points along the curve, showing the side that a trim keeps: direction x the
// curve's tangent, flipped by gCurveFlip (the other way round for circles and ellipses).
inline void DrawTrimCurve(CurveClass* curve, Pt3D& direction) {
    if (!curve || !curview) return;
    const double length = 0.04 * (curview->viewMax.x - curview->viewMin.x);
    const bool round = curve->m_flags.type == ENT_CIRCLE || curve->m_flags.type == ENT_ELLIPSE;
    const bool flip = round ? gCurveFlip == 0 : gCurveFlip != 0;
    for (int i = 0; i < 10; ++i) {
        Pt3D point, tangent;
        curve->CalcOnePoint(2, i / 9.0, &point, &tangent);
        tangent.normalize();
        Pt3D arrow = direction ^ tangent;
        if (flip) arrow.negate();
        DSP_DrawNormal(point, arrow, length, 1);
    }
}
