#pragma once
// LEAST FORM of the solid modelling operations that the entity list calls, until they are built
// on the modeler layer: simplifying a body is answered by a responder (a test's script) and,
// without one, the body cannot be copied; moving a face fails.

#include <functional>

class EntData;
class SolidClass;

// Heals and simplifies the body of e in place; counts receives the freeform faces before, the
// analytic faces before, the freeform faces after and the analytic faces after. 0 when the body
// cannot be copied.
using GEI_SimplifyBodyResponder = std::function<short(EntData* e, long counts[4])>;
inline GEI_SimplifyBodyResponder& GEI_SimplifyBodyResponderSlot() {
    static GEI_SimplifyBodyResponder responder;
    return responder;
}
inline short GEI_SimplifyBody(EntData* e, long counts[4]) {
    for (int i = 0; i < 4; ++i)
        counts[i] = 0;
    auto& responder = GEI_SimplifyBodyResponderSlot();
    return responder && e ? responder(e, counts) : 0;
}

// Moves a face of the solid as the face instance describes; non-zero on success.
inline short GEI_SolidMoveFace(SolidClass* solid, SolidClass* face) {
    (void)solid;
    (void)face;
    return 0;
}
