// Random bytes as a text table file read into a drawing (TEXT_ReadFile): the layout and every
// text it makes must neither crash nor read out of bounds; a file that is no text makes
// nothing, and every text made stands at a finite point.
#include "fuzz/app_session.h"
#include "model/annotations/text.h"
#include "model/exchange/texttable.h"
#include "platform/filemgr/filenamerec.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FUZZ_StartApplication(false);
    const std::string path = FUZZ_InputFile(data, size, "txt");
    if (path.empty()) return 0;
    gTextHeight = 0.25;
    FUZZ_Drawing drawing;
    const short read = TEXT_ReadFile(FileNameSpec(path.c_str()));
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        auto* t = dynamic_cast<TextClass*>(el->Data());
        if (!read || !t) std::abort();
        const Pt3D p = t->GetPts(0);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
    }
    return 0;
}
