// Random bytes as the text of an Illustrator file, read as File > Import reads it: in a modeler
// session, so that every curve made is regenerated and its display computed. The reader must
// neither crash, hang nor read out of bounds, and everything it makes is either in the drawing
// or gone.
#include "fuzz/app_session.h"
#include "interaction/exchange/airead.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FUZZ_StartApplication(true);
    FUZZ_Drawing drawing;
    const std::string text(reinterpret_cast<const char*>(data), size);
    AI_ReadOptions options;
    options.groupCurveSegs = size % 2;
    options.createPolyFromFills = (size / 2) % 2;
    options.keepBezier = (size / 4) % 2;
    AI_ReadText(text, options);
    return 0;
}
