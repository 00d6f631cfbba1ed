#pragma once
// Included by a test program whose tests each run on their own application state: the modeler
// session for the whole program, its own application state kept in gSessionGlobals and put back
// for its end.

#include "model/modeler/tests/gei_test_util.h"

namespace gei_test {

inline GlobalClass* gSessionGlobals = nullptr;
class SessionGlobalsEnvironment : public Environment {
public:
    void SetUp() override {
        Environment::SetUp();
        gSessionGlobals = globals;
    }
    void TearDown() override {
        globals = gSessionGlobals;
        Environment::TearDown();
    }
};
[[maybe_unused]] inline ::testing::Environment* const kSessionGlobalsEnvironment =
    ::testing::AddGlobalTestEnvironment(new SessionGlobalsEnvironment);

} // namespace gei_test
