// Random bytes as an STL file: the parse neither crashes nor hangs, a refused file gives a
// message and no triangle, and every triangle read has three finite corners; then the import of
// the file runs as File > Import runs it, in a modeler session.
#include "fuzz/app_session.h"
#include "interaction/exchange/stlfilter.h"
#include "platform/filemgr/filenamerec.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const short units = short(size ? data[0] % 7 : 1);
    const STL_ReadResult r = STL_Parse(bytes, "fuzz.stl", units);
    if (!r.ok && (!r.meshes.empty() || r.message.empty())) std::abort();
    if (r.ok && !r.message.empty()) std::abort();
    for (const auto& mesh : r.meshes) {
        if (mesh.size() % 3 != 0) std::abort();
        for (const Pt3D& p : mesh)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
    }
    // Then the import itself, as File > Import runs it: what it makes is regenerated in a
    // drawing of its own.
    FUZZ_StartApplication(true);
    const std::string path = FUZZ_InputFile(data, size, "stl");
    if (path.empty()) return 0;
    FUZZ_Drawing drawing;
    FileNameSpec file(path.c_str());
    STL_Read(file, nullptr);
    return 0;
}
