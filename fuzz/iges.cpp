// Random bytes as an IGES file for the trimmed-surface builder's reader and for the IGES import
// as File > Import runs it (entities made and regenerated in a drawing of their own): neither
// must crash nor hang, a refused file adds nothing, and every face read is a modeler surface
// holding a body.
// The leak checker does not look at the read itself: Open CASCADE's translator keeps what it
// read of a file whose entity it faulted on (its signal conversion jumps past the owners), and
// what the first reader registers.
#include "foundation/base/kvolist.h"
#include "foundation/kernel/testing/unwatched_leaks.h"
#include "fuzz/app_session.h"
#include "model/exchange/iges/igesrw.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_session.h"
#include "model/surfaces/ssurf.h"
#include "platform/filemgr/filenamerec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FUZZ_StartApplication(true);
    GEI_SetShowErrorDialog(0);
    static const std::string path = "/tmp/fuzz_iges-" + std::to_string(getpid()) + ".igs";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) return 0;
    kvoList read;
    short made = 0;
    {
        const UnwatchedLeaks translator;
        made = IGES_ReadList(FileNameSpec(path.c_str()), read);
    }
    if (!made && read.Qty() != 0) std::abort();
    for (long i = 0; i < read.Qty(); ++i) {
        auto* surface = static_cast<ASurfClass*>(read.Data(i));
        if (!surface || !GEI_GetEntity(surface)) std::abort();
        GEI_Delete(surface);
        delete surface;
    }
    {
        FUZZ_Drawing drawing;
        const UnwatchedLeaks translator;
        IGES_Read(FileNameSpec(path.c_str()), nullptr);
    }
    std::remove(path.c_str());
    return 0;
}
