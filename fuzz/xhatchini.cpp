// Feeds random bytes as the hatch pattern file ("XHatch.ini") to the cross-hatch palette's
// loader: every pattern the file lists is loaded and its layers generate lines over a fixed
// square with an island; a loaded pattern always has at least one usable layer.
#include "modeling/cad_entities/misc/poly.h"
#include "modeling/dialogs/xhatchdlg.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::unique_ptr<PolyClass> Square(double x0, double size) {
    auto p = std::make_unique<PolyClass>();
    p->m_flags.SetSubType(POLY_ARBITRARY);
    const Pt3D pts[] = {{x0, x0, 0},
                        {x0 + size, x0, 0},
                        {x0 + size, x0 + size, 0},
                        {x0, x0 + size, 0},
                        {x0, x0, 0}};
    p->AssignPts(pts, 5);
    p->Regen();
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_xhatch-" + std::to_string(getpid()) + ".ini";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    static const auto outer = Square(0, 1);
    static const auto inner = Square(0.3, 0.4);
    for (const std::string& name : xhd_PatternNames(path)) {
        HatchClass::HatchStruct s;
        if (!xhd_LoadHatchSpec(s, name.c_str(), path)) continue;
        if (s.layers.empty()) __builtin_trap();
        std::vector<Pt3D> out;
        s.CalcHatchSegPts({outer.get(), inner.get()}, out);
        if (out.size() % 2) __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
