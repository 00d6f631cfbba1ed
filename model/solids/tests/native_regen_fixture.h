#pragma once
// Shared by the regeneration tests that run through the native drawing files: the modeler
// session kept for the whole program, body and edge lookups, and a drawing with the native
// hooks and the primitive and feature regenerators installed.

#include "model/filemgr/native_modeler.h"
#include "model/filemgr/tests/native_fixture.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_native.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/modeler/tests/native_modeler_fixture.h"
#include "model/solids/solidu_feature.h"
#include "model/solids/solidu_primitive.h"

#include <cmath>

namespace native_regen_test {

// The session for the whole program; each test's application state is the drawing fixture's,
// so a test's teardown hands the session's state back.
using gei_test::gSessionGlobals;

inline BODY* BodyOf(EntData* e) {
    return static_cast<BODY*>(GEI_GetEntity(e));
}
inline double VolumeOf(EntData* s) {
    double v = 0;
    return GEI_ClosedVolume(s, &v) ? v : -1;
}

// The straight edge of the body whose middle is at p (in model space).
inline EDGE* EdgeAt(BODY* b, SPAposition p) {
    if (!b) return nullptr;
    for (ENTITY* e : gei_test::Edges(b)) {
        auto* edge = static_cast<EDGE*>(e);
        const SPAposition s = edge->start_pos(), t = edge->end_pos();
        SPAposition m((s.x() + t.x()) / 2, (s.y() + t.y()) / 2, (s.z() + t.z()) / 2);
        if (b->transform()) m = m * *b->transform();
        if (std::fabs(m.x() - p.x()) + std::fabs(m.y() - p.y()) + std::fabs(m.z() - p.z()) < 1e-6)
            return edge;
    }
    return nullptr;
}

// A drawing whose solids regenerate through the native hooks, written in the modeler's format.
class RegenTest : public gei_test::NativeModelerTest {
protected:
    void SetUp() override {
        NativeModelerTest::SetUp();
        SOLIDU_RegisterPrimitives();
        SOLIDU_RegisterFeatures();
    }
};

} // namespace native_regen_test
