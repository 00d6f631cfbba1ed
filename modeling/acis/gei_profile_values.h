#pragma once
// The values of a solid that the profile, hole and array operations read, in one place, so that
// the operations take plain numbers and the solid's field names appear only here.

#include "modeling/cad_entities/solids/solid.h"

namespace gei_profile {

// Parameter value i (1 to 7).
inline double Param(const SolidClass* s, int i) {
    return s->m_param[i - 1];
}
// Option word i (1 to 4).
inline short Option(const SolidClass* s, int i) {
    return s->m_option[i - 1];
}
inline long PickedId(const SolidClass* s) {
    return s->m_pickedId;
}
inline long PickedId2(const SolidClass* s) {
    return s->m_pickedId2;
}
inline Pt3D YAxis(const SolidClass* s) {
    return s->m_yAxis;
}
// The index of the face a profile entity offers (its first face; surfaces keep no other yet).
inline long FaceIndex(const EntData*) {
    return 0;
}

} // namespace gei_profile
