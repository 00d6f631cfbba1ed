// Random bytes as a 3DM file imported into a drawing (RhinoRead): the archive read table by
// table, its dump and the conversion of layers, curves, meshes, surfaces, breps and texts into
// the drawing must neither crash nor read out of bounds, whatever the bytes.
#include "foundation/kernel/testing/unwatched_leaks.h"
#include "fuzz/app_session.h"
#include "interaction/exchange/rhinoread.h"
#include "model/preferences/prefs.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/testing/headless_screen.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FUZZ_StartApplication(true);
    // The import shows its progress in a dialog: a headless screen takes it.
    static const bool screen = (SYSTEST_StartHeadlessScreen(), PREFS_Init(), true);
    (void)screen;
    const std::string path = FUZZ_InputFile(data, size, "3dm");
    if (path.empty()) return 0;
    FUZZ_Drawing drawing;
    // Brep faces reach the modeler through the IGES reader, which keeps what it registers.
    const UnwatchedLeaks translator;
    RhinoRead(FileNameSpec(path.c_str()), nullptr);
    return 0;
}
