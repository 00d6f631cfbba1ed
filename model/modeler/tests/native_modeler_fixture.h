#pragma once
// A drawing fixture whose modeler data goes through the native drawing files in the modeler's
// format, in a program whose modeler session lasts the whole run.

#include "model/filemgr/native_modeler.h"
#include "model/filemgr/tests/native_fixture.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_native.h"
#include "model/modeler/tests/session_globals_environment.h"

namespace gei_test {

class NativeModelerTest : public NativeTest {
protected:
    void SetUp() override {
        NativeTest::SetUp();
        GEI_InstallNativeHooks();
        GEI_SetFileMode(1);
    }
    void TearDown() override {
        NATIVE_SetModelerHooks(NativeModelerHooks{});
        NativeTest::TearDown();
        globals = gSessionGlobals;
    }
};

} // namespace gei_test
