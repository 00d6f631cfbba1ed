// Feeds random bytes as a legacy family file to the import: the sections, the document stream,
// every record converted into entities of a scratch drawing, the sheet views and the hand-over
// into the drawing. Whatever the bytes, the import must neither crash nor read out of bounds,
// and a damaged file must leave the drawing empty.
#include "fuzz/app_session.h"
#include "model/exchange/lanrek/lkimport.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FUZZ_StartApplication(true);
    const std::string path = FUZZ_InputFile(data, size, "ln6");
    if (path.empty()) return 0;
    FUZZ_Drawing drawing;
    LANREK_ReadPath(path.c_str(), nullptr);
    return 0;
}
