#pragma once
// The values of a solid that the profile, hole, array and blend operations read, in one place, so
// that the operations take plain numbers and the solid's field names appear only here.

#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"

#include <vector>

namespace gei_profile {

// Parameter value i (1 to 7).
inline double Param(const SolidClass* s, int i) {
    return SOLIDU_Dim(s->data, i - 1);
}
// Option word i (1 to 4).
inline short Option(const SolidClass* s, int i) {
    const short words[4] = {s->data.S1, s->data.S2, s->data.S3, s->data.S4};
    return i >= 1 && i <= 4 ? words[i - 1] : 0;
}
inline long PickedId(const SolidClass* s) {
    return s->data.RefId1;
}
inline long PickedId2(const SolidClass* s) {
    return s->data.RefId2;
}
inline Pt3D YAxis(const SolidClass* s) {
    return s->data.YAxis;
}
// The index of the one face a modeler-surface profile asks for when its body holds several
// (0: the first face; only a surface keeps one).
inline long FaceIndex(const EntData* e) {
    const auto* s =
        e && e->m_flags.type == ENT_ASURF ? dynamic_cast<const ASurfClass*>(e) : nullptr;
    return s && s->m_intB > 0 ? long(s->m_intB) : 0;
}

// Copies of the per-edge and per-face records, in order.
inline std::vector<SolidMiscClass> MiscRecords(const SolidClass* s) {
    std::vector<SolidMiscClass> records;
    for (long i = 0; i < s->MiscCount(); ++i)
        records.push_back(*s->MiscAt(i));
    return records;
}

} // namespace gei_profile
