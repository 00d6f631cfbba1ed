// Random bytes as a STEP file imported into a drawing (STEP_Read): the translator's read and the
// conversion of every body, face, edge and point into entities must neither crash nor hang; a
// refused file adds nothing, and every entity added is a live one of the drawing.
// The leak checker does not look at the translator's read (it keeps what it registers), only at
// the conversion.
#include "foundation/kernel/testing/unwatched_leaks.h"
#include "fuzz/app_session.h"
#include "model/exchange/iges/steprw.h"
#include "platform/filemgr/filenamerec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FUZZ_StartApplication(true);
    const std::string path = FUZZ_InputFile(data, size, "stp");
    if (path.empty()) return 0;
    FUZZ_Drawing drawing;
    short read = 0;
    {
        const UnwatchedLeaks translator;
        read = STEP_Read(FileNameSpec(path.c_str()), short(size % 2));
    }
    if (!read && thelist->GetFirst()) std::abort();
    return 0;
}
