#pragma once
// Editing chores the curve kinds share in Modify: the translation of an edit matrix and the
// selected defining points it moves.

#include "model/entities/entdata.h"

// The translation row of an edit matrix.
inline Pt3D CURVE_Translation(Matrix4 const& m) {
    return Pt3D(m(3, 0), m(3, 1), m(3, 2));
}

// Whether the entity has selected defining points to move (otherwise an edit transforms it
// whole).
inline bool CURVE_HasSelectedPts(EntData const* e) {
    return e->m_numSelectPIds > 0 && e->SelectPIds() && e->m_pts && e->NumDefPts > 0;
}

// The index of the i-th selected defining point, or -1 when that entry is no point of this
// entity.
inline long CURVE_SelectedPt(EntData const* e, int32_t i) {
    const SelectPId& s = e->SelectPIds()[i];
    return s.kind == ENT_PID_POINT && s.id >= 0 && s.id < e->NumDefPts ? s.id : -1;
}

// Whether defining point index is among the selected ones.
inline bool CURVE_IsPtSelected(EntData const* e, long index) {
    for (int32_t i = 0; i < e->m_numSelectPIds && e->SelectPIds(); ++i)
        if (CURVE_SelectedPt(e, i) == index) return true;
    return false;
}
