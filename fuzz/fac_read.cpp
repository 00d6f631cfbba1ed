// Random bytes as a facet file: the parse neither crashes nor hangs, a refused file gives a
// message and no object, and every facet of an accepted file indexes its object's vertices; then
// the import of the file runs as File > Import runs it, in a modeler session.
#include "fuzz/app_session.h"
#include "model/exchange/facfile.h"
#include "platform/filemgr/filenamerec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FAC_ReadResult r = FAC_Parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!r.ok && (r.message.empty() || !r.objects.empty())) std::abort();
    for (const FAC_Object& o : r.objects)
        for (const auto& f : o.facets)
            for (int k = 0; k < 4; ++k)
                if ((k < 3 || f[k] != -1) && (f[k] < 0 || size_t(f[k]) >= o.vertices.size()))
                    std::abort();
    // Then the import itself, as File > Import runs it: what it makes is regenerated in a
    // drawing of its own.
    FUZZ_StartApplication(true);
    const std::string path = FUZZ_InputFile(data, size, "fac");
    if (path.empty()) return 0;
    FUZZ_Drawing drawing;
    FileNameSpec file(path.c_str());
    FAC_Read(file);
    return 0;
}
