#pragma once
// The text items of the per-kind dimension layouts: their boxes, insertion points, moves and the
// alternate-unit value.
#include "foundation/units/units.h"
#include "model/annotations/text.h"
#include "model/dimensions/dimenformat.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimgeom.h"

#include <cstdio>
#include <string>

namespace dimgeom {

// Corners c0 lower-left, c1 upper-left, c2 upper-right, c3 lower-right.
struct Box {
    Pt3D c[5];
};

// A text's own box at its insertion point.
inline Box TextBox(TextClass* t) {
    Box b;
    if (t && t->m_pts && t->NumDefPts > 0) t->GetCornerPoints(0, t->m_pts[0], b.c);
    return b;
}

// The box of the dimension's texts, the flag's items left out.
inline Box AllBox(DimenClass const& d, unsigned flags) {
    Box b;
    d.GetCornerPoints(flags, b.c);
    return b;
}

inline double Width(Box const& b) {
    return Len(b.c[3] - b.c[0]);
}
inline double Height(Box const& b) {
    return Len(b.c[1] - b.c[0]);
}

inline void Place(TextClass* t, Pt3D const& at) {
    if (!t || !t->m_pts || t->NumDefPts < 1) return;
    t->m_pts[0] = at;
    t->Regen();
}

inline Pt3D Insertion(TextClass* t) {
    return t && t->m_pts && t->NumDefPts > 0 ? t->m_pts[0] : Pt3D();
}

inline void MoveAll(DimenClass& d, Pt3D const& v) {
    d.TranslateTextPtr(-1, v);
}

inline void AppendTo(TextClass* t, std::string const& s) {
    if (!t) return;
    const std::string whole = std::string(t->m_text) + s;
    std::snprintf(t->m_text, 251, "%s", whole.c_str());
    t->FreeContours();
    t->Regen();
}

// The measured value in the other unit system: inches for metric display units, else
// millimetres, with the dimension's decimals and zero suppression.
inline std::string AlternateUnitValue(DimenClass& d) {
    char value[100] = {};
    const bool metric = UNIT_IsMetric(d.GetDisplayUnits(1)) != 0;
    DIMEN_ValueToString(metric ? 1 : 4, 0, d.GetDimValue(), kDimValueLinear, d.DimNumDecimals(),
                        value, d.DimLeadingZeros(), d.DimTrailingZeros());
    return value;
}

} // namespace dimgeom
