// Random bytes as a 3D Studio file: the parse neither crashes nor hangs, a refused file gives a
// message and no table, and every corner of an accepted file lies in its vertex table; then the
// import of the file runs as File > Import runs it, in a modeler session.
#include "fuzz/app_session.h"
#include "model/exchange/a3dsread.h"
#include "platform/filemgr/filenamerec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const A3DS_Model m = A3DS_Parse(data, size, "fuzz.3ds");
    if (!m.ok && (m.message.empty() || !m.polytab.empty())) std::abort();
    for (const A3DS_Polygon& p : m.polytab) {
        if (p.count < 3 || p.count > 8) std::abort();
        if (p.material < 0 || size_t(p.material) >= m.mattab.size()) std::abort();
        for (int k = 0; k < p.count; ++k)
            if (p.corner[k] < 0 || size_t(p.corner[k]) >= m.verttab.size()) std::abort();
    }
    for (bool group : {false, true})
        (void)A3DS_PlanMeshes(m, group);
    // Then the import itself, as File > Import runs it: what it makes is regenerated in a
    // drawing of its own.
    FUZZ_StartApplication(true);
    const std::string path = FUZZ_InputFile(data, size, "3ds");
    if (path.empty()) return 0;
    FUZZ_Drawing drawing;
    FileNameSpec file(path.c_str());
    A3DS_Read(&file);
    return 0;
}
