#pragma once
// A drawing for the snap tests inside the modeler session: the entity fixture's application
// state while a test runs, the session's own put back after it.

#include "model/entities/tests/entity_fixture.h"

class SnapDrawingTest : public EntityTest {
protected:
    void SetUp() override {
        session_ = globals;
        EntityTest::SetUp();
    }
    void TearDown() override {
        EntityTest::TearDown();
        globals = session_;
    }

private:
    GlobalClass* session_ = nullptr;
};
