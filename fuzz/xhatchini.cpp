// Feeds random bytes as the hatch pattern file ("XHatch.ini") to the cross-hatch loader: the tree
// of standards, categories and patterns is read, and every pattern it holds has at least one
// usable layer whose lines over a fixed square with an island come in pairs.
#include "interaction/dialogs/itemlist.h"
#include "interaction/dialogs/xhatchdlg.h"
#include "model/annotations/poly.h"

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

void Walk(ItemList const& list, PolyClass* outer, PolyClass* inner) {
    for (long i = 0; i < list.Qty(); ++i) {
        ItemData* d = list.Item(i);
        if (d->subList) {
            if (d->subList->Qty() == 0) __builtin_trap();
            Walk(*d->subList, outer, inner);
        } else if (d->pattern) {
            if (d->pattern->layers.empty()) __builtin_trap();
            std::vector<Pt3D> out;
            d->pattern->CalcHatchSegPts({outer, inner}, out);
            if (out.size() % 2) __builtin_trap();
        } else {
            __builtin_trap();
        }
    }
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
    ItemList root(nullptr, -1, nullptr, 5);
    xhd_LoadTree(&root, path.c_str());
    Walk(root, outer.get(), inner.get());
    std::remove(path.c_str());
    return 0;
}
