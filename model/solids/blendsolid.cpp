// The blend solid's accessors over the solid's values and per-edge records, and its type code.

#include "model/solids/blendsolid.h"

#include <cmath>

#include "foundation/geometry/mathu.h"

namespace {

// Record field kinds.
constexpr short kValue1 = 1;
// SetMiscClass takes a kind, the record's id, a whole number and a double. The four value kinds
// pass their setting in the double, with 0 as the whole number; the other kinds do the reverse.
// The number must match the field that the getters read back, such as kValue2 for V2 and kFlip for
// F2.
constexpr short kValue2 = 2;
constexpr short kValue3 = 13;
constexpr short kValue4 = 14;
constexpr short kId = 9;
constexpr short kPointEdge = 5;
constexpr short kFirstFace = 7;
constexpr short kSecondFace = 8;
constexpr short kChain = 10;
constexpr short kFlip = 16;

// The record of the id, made first when missing; 0 when the list cannot take it.
SolidMiscClass* record_for(SolidClass& s, long id) {
    // The id is both the key and the value here. Setters call this before any other write, so a
    // refused record leaves no half-written settings.
    if (!s.SetMiscClass(kId, id, id, 0.0)) return nullptr;
    return s.GetMiscClass(id);
}

// Where each kind keeps its setback: parameter value 2 or 6; 0 for none.
int setback_slot(uint32_t code) {
    // The whole code is matched, because low bits repeat between kinds: 0x500002 and 0xF00002
    // share theirs, but only the second has a slot. A new kind with the setback bit needs a case
    // here as well, or HasSetback answers 0 for it.
    switch (code) {
    case 0xD00001:
        return 2;
    case 0xE00100:
    case 0xE00200:
    case 0xE00400:
    case 0xF00001:
    case 0xF00002:
    case 0xF00004:
        return 6;
    default:
        return 0;
    }
}

} // namespace

BlendSolidClass::~BlendSolidClass() = default;

// The record does not note which setter filled it. Plain, linear and chamfer settings share V1, so
// a radius of 3 set here reads back as the first value of GetLinearEdgeProperties, while V2 keeps
// whatever it held before.
short BlendSolidClass::SetEdgeProperties(SolidClass& s, long id, long face1, long face2,
                                         double radius, short chain) {
    if (!record_for(s, id)) return 0;
    s.SetMiscClass(kValue1, id, 0, radius);
    s.SetMiscClass(kChain, id, chain, 0.0);
    s.SetMiscClass(kFirstFace, id, face1, 0.0);
    s.SetMiscClass(kSecondFace, id, face2, 0.0);
    return 1;
}

short BlendSolidClass::GetEdgeProperties(SolidClass const& s, long id, long* face1, long* face2,
                                         double* radius, short* chain) {
    const SolidMiscClass* m = s.GetMiscClass(id);
    if (!m) return 0;
    if (radius) *radius = m->V1;
    if (chain) *chain = m->F1;
    if (face1) *face1 = m->N3;
    if (face2) *face2 = m->N4;
    return 1;
}

short BlendSolidClass::SetLinearEdgeProperties(SolidClass& s, long id, long face1, long face2,
                                               double first, double second, short chain) {
    if (!record_for(s, id)) return 0;
    s.SetMiscClass(kValue1, id, 0, first);
    s.SetMiscClass(kValue2, id, 0, second);
    s.SetMiscClass(kFirstFace, id, face1, 0.0);
    s.SetMiscClass(kSecondFace, id, face2, 0.0);
    s.SetMiscClass(kChain, id, chain, 0.0);
    return 1;
}

short BlendSolidClass::GetLinearEdgeProperties(SolidClass const& s, long id, long* face1,
                                               long* face2, double* first, double* second,
                                               short* chain) {
    const SolidMiscClass* m = s.GetMiscClass(id);
    if (!m) return 0;
    if (first) *first = m->V1;
    if (second) *second = m->V2;
    if (face1) *face1 = m->N3;
    if (face2) *face2 = m->N4;
    if (chain) *chain = m->F1;
    return 1;
}

// Faces and chain flag are not written, so a record that already had them keeps them.
short BlendSolidClass::SetChamferEdgeProperties(SolidClass& s, long id, double first, double second,
                                                double third, double fourth) {
    if (!record_for(s, id)) return 0;
    s.SetMiscClass(kValue1, id, 0, first);
    s.SetMiscClass(kValue2, id, 0, second);
    s.SetMiscClass(kValue3, id, 0, third);
    s.SetMiscClass(kValue4, id, 0, fourth);
    return 1;
}

short BlendSolidClass::GetChamferEdgeProperties(SolidClass const& s, long id, double* first,
                                                double* second, double* third, double* fourth) {
    const SolidMiscClass* m = s.GetMiscClass(id);
    if (!m) return 0;
    if (first) *first = m->V1;
    if (second) *second = m->V2;
    if (third) *third = m->V3;
    if (fourth) *fourth = m->V4;
    return 1;
}

// The key is the point's index and the edge goes into N1, so several points can lie on one edge.
// Point indices and edge ids share one key space within a solid: index 3 and edge id 3 name the
// same record.
short BlendSolidClass::SetVariableEdgeProperties(SolidClass& s, long pointIndex, long edgeId,
                                                 double radius, double param) {
    if (!record_for(s, pointIndex)) return 0;
    s.SetMiscClass(kValue1, pointIndex, 0, radius);
    s.SetMiscClass(kValue2, pointIndex, 0, param);
    s.SetMiscClass(kPointEdge, pointIndex, edgeId, 0.0);
    return 1;
}

short BlendSolidClass::GetVariableEdgeProperties(SolidClass const& s, long pointIndex, long* edgeId,
                                                 double* radius, double* param) {
    const SolidMiscClass* m = s.GetMiscClass(pointIndex);
    if (!m) return 0;
    if (radius) *radius = m->V1;
    if (param) *param = m->V2;
    if (edgeId) *edgeId = m->N1;
    return 1;
}

short BlendSolidClass::SetFlipEdge(SolidClass& s, long id, short flip) {
    if (!record_for(s, id)) return 0;
    // Unlike the other setters, this passes on the result of the field write itself.
    return s.SetMiscClass(kFlip, id, flip, 0.0);
}

short BlendSolidClass::IsFlipEdge(SolidClass const& s, long id) {
    const SolidMiscClass* m = s.GetMiscClass(id);
    // A missing record reads as not flipped; otherwise the stored value comes back as it is, not
    // reduced to 0 or 1.
    return m ? m->F2 : 0;
}

short BlendSolidClass::GetFeatureInteraction(SolidClass const& s) {
    return s.data.S3 != 0 ? 1 : 0;
}

void BlendSolidClass::SetFeatureInteraction(SolidClass& s, short on) {
    s.data.S3 = on != 0 ? 1 : 0;
}

uint32_t BlendSolidClass::GetBlendType(SolidClass const& s, short* isChamfer, short* isConst) {
    const SolidStruct& d = s.data;
    uint32_t code = 0;
    switch (s.m_flags.subtype) {
    case 235:
        // The order decides: S1 of 4 wins whatever the other options hold, and S4 and D3 count
        // only when S2 is 0. A D3 that differs from 0 selects 0x500002, which has no setback bit;
        // otherwise the result is 0xD00001, whose setback lies in D2.
        if (d.S1 == 4)
            code = 0x000100;
        else if (d.S2 == 1)
            code = 0x400800;
        else if (d.S2 != 0)
            code = 0;
        else if (d.S4 == 21)
            code = 0x001000;
        else if (MATHU_ValChanged(d.D3, 0.0))
            code = 0x500002;
        else
            code = 0xD00001;
        break;
    case 236:
        // An S1 not listed leaves the code 0, which means no known blend type.
        switch (d.S1) {
        case 1:
            code = 0x100008;
            break;
        case 2:
            code = 0x100010;
            break;
        case 3:
            code = 0x400200;
            break;
        case 6:
            code = 0x000400;
            break;
        case 10:
            code = 0x100020;
            break;
        default:
            break;
        }
        break;
    case 222:
        code = 0x100004;
        break;
    case 221:
        code = 0x100040;
        break;
    case 211:
        // For example, S2 of 20 gives 0xF00002: the constant, chamfer, multi-valued and setback
        // bits are all set, so both outputs become 1 and the setback is in D6.
        switch (d.S2) {
        case 0:
            code = 0xF00001;
            break;
        case 20:
            code = 0xF00002;
            break;
        case 21:
            code = 0x300008;
            break;
        case 22:
            code = 0x600800;
            break;
        case 51:
            code = 0x601000;
            break;
        default:
            break;
        }
        break;
    case 175:
        // The constant bit separates these two: 0xF00004 has it and 0xE00400 does not, so
        // IsVariable answers 1 for S2 of 40.
        if (d.S2 == 0) code = 0xF00004;
        if (d.S2 == 40) code = 0xE00400;
        break;
    case 176:
        if (d.S2 == 0) code = 0xE00100;
        if (d.S2 == 30) code = 0xE00200;
        break;
    default:
        break;
    }
    // With code 0 the outputs keep their old contents, so a caller that reads them must set them
    // first or test the code.
    if (code != 0) {
        if (isChamfer) *isChamfer = (code & kBlendChamfer) ? 1 : 0;
        if (isConst) *isConst = (code & kBlendConst) ? 1 : 0;
    }
    return code;
}

uint32_t BlendSolidClass::code_or_own(uint32_t code) const {
    // kBlendComputeCode has every bit set, so it must be replaced before masking, or each bit test
    // would succeed.
    return code == kBlendComputeCode ? GetBlendType(nullptr, nullptr) : code;
}

short BlendSolidClass::IsMultiValued(uint32_t code) const {
    return (code_or_own(code) & kBlendMultiValued) ? 1 : 0;
}

short BlendSolidClass::IsConst(uint32_t code) const {
    return (code_or_own(code) & kBlendConst) ? 1 : 0;
}

short BlendSolidClass::IsChamfer(uint32_t code) const {
    return (code_or_own(code) & kBlendChamfer) ? 1 : 0;
}

short BlendSolidClass::IsFillet(uint32_t code) const {
    // Code 0 also answers 1, because its chamfer bit is clear.
    return (code_or_own(code) & kBlendChamfer) ? 0 : 1;
}

short BlendSolidClass::IsVariable(uint32_t) const {
    return (GetBlendType(nullptr, nullptr) & kBlendConst) ? 0 : 1;
}

short BlendSolidClass::HasSetback(SolidClass const& s, uint32_t code) {
    if (code == kBlendComputeCode) code = GetBlendType(s, nullptr, nullptr);
    // Needing both the bit and a slot means that a 1 here guarantees a non-null
    // GetSetbackStoragePtr for the same code.
    return (code & kBlendSetback) && setback_slot(code) ? 1 : 0;
}

// The pointer leads into the solid's own data and fits only its present kind. After a change of
// subtype or options, ask again: the slot may move between D2 and D6 or disappear.
double* BlendSolidClass::GetSetbackStoragePtr(SolidClass& s, uint32_t code) {
    if (code == kBlendComputeCode) code = GetBlendType(s, nullptr, nullptr);
    switch (setback_slot(code)) {
    case 2:
        return &s.data.D2;
    case 6:
        return &s.data.D6;
    default:
        return nullptr;
    }
}

short BlendSolidClass::GetSetback(SolidClass const& s, double& setback) {
    // The cast only lets the non-const lookup be shared; nothing is written through the pointer.
    // Without a slot, setback is left unchanged.
    const double* at = GetSetbackStoragePtr(const_cast<SolidClass&>(s));
    if (!at) return 0;
    setback = *at;
    return 1;
}

void BlendSolidClass::SetSetback(SolidClass& s, double setback) {
    // A setback of -2.5 is stored as 2.5. For a kind without a slot nothing is written, so D2 and
    // D6 keep their values.
    if (double* at = GetSetbackStoragePtr(s)) *at = std::fabs(setback);
}
