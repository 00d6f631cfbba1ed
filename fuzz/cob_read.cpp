// Random bytes as a trueSpace file: the parse neither crashes nor hangs, a refused file gives a
// message and no object, and every facet of an accepted file indexes its object's vertices; then
// the import of the file runs as File > Import runs it, in a modeler session.
#include "fuzz/app_session.h"
#include "model/exchange/cobread.h"
#include "platform/filemgr/filenamerec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const COB_ReadResult r = COB_Parse(data, size, "fuzz.cob");
    if (!r.ok && (r.message.empty() || !r.objects.empty())) std::abort();
    for (const COB_Object& o : r.objects) {
        if (o.name.size() > 255) std::abort();
        for (const auto& f : o.facets)
            for (int k = 0; k < 4; ++k)
                if ((k < 3 || f[k] != -1) && (f[k] < 0 || size_t(f[k]) >= o.vertices.size()))
                    std::abort();
    }
    // Then the import itself, as File > Import runs it: what it makes is regenerated in a
    // drawing of its own.
    FUZZ_StartApplication(true);
    const std::string path = FUZZ_InputFile(data, size, "cob");
    if (path.empty()) return 0;
    FUZZ_Drawing drawing;
    FileNameSpec file(path.c_str());
    cob_reader(file);
    return 0;
}
