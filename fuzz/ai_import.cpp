// Random bytes as the text of an Illustrator file: the reader must neither crash nor read out
// of bounds, and everything it makes is either in the drawing or gone.
#include "modeling/base/globals/globals.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/layers.h"
#include "modeling/files/airead.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (globals = new GlobalClass(), true);
    (void)started;
    auto list = std::make_unique<EntListClass>();
    auto layers = std::make_unique<LayerClass>(1, "");
    thelist = list.get();
    layerlist = layers.get();
    const std::string text(reinterpret_cast<const char*>(data), size);
    AI_ReadOptions options;
    options.groupCurveSegs = size % 2;
    options.createPolyFromFills = (size / 2) % 2;
    options.keepBezier = (size / 4) % 2;
    AI_ReadText(text, options);
    list->FreeList(1);
    thelist = nullptr;
    layerlist = nullptr;
    return 0;
}
