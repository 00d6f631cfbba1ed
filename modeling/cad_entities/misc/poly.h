#pragma once
// LEAST FORM of the polygon entity, until polygons are built: an entity of type 7 with the axes
// of its plane, its flip switch, its frame switch, its fill pattern and its fill colour.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/misc/entsel.h"

class PolyClass : public EntData {
public:
    PolyClass() { m_flags.SetType(ENT_POLY); }
    // Picked by its defining points, then the segments between them.
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* hit) override {
        if (short h = EntData::EntSelect(request, box, hit)) return h;
        return request.testSegments ? ENTSEL_CheckPtSegInBox(this, request, box, hit) : 0;
    }

    // The polygon's normal: X axis x Y axis, negated when the polygon is flipped.
    Pt3D Normal() const {
        Pt3D n = m_xAxis ^ m_yAxis;
        return m_flipped ? n.neg() : n;
    }

    Pt3D m_xAxis{1, 0, 0};
    Pt3D m_yAxis{0, 1, 0};
    unsigned char m_flipped = 0;
    unsigned char m_frame = 1;       // draw the outline
    unsigned char m_fillPattern = 0; // 0: not filled
    RGB8 m_fillColor;
};

// The fill pattern the pen palette sets for new and edited polygons.
inline unsigned char POLY_curFillPattern = 1;
inline void POLY_SetFillPattern(unsigned char pattern) {
    POLY_curFillPattern = pattern;
}
