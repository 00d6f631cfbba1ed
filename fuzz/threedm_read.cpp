// Random bytes as a 3DM archive: the walk through its tables neither crashes nor hangs, and
// every object it returns holds data inside the bounds its reader checks.
#include "modeling/files/archive3dm/on_binaryfile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void Check(const ON_Object* o) {
    if (const ON_NurbsCurve* c = ON_NurbsCurve::Cast(o)) {
        if (c->KnotCount() != c->Order() + c->CVCount() - 2) std::abort();
        if (int(c->m_cv.size()) != c->CVCount()) std::abort();
    } else if (const ON_Mesh* m = ON_Mesh::Cast(o)) {
        for (const ON_MeshFace& f : m->m_F)
            for (int v : f.vi)
                if (v < 0 || v >= m->VertexCount()) std::abort();
    } else if (const ON_PolyCurve* p = ON_PolyCurve::Cast(o)) {
        for (int i = 0; i < p->Count(); ++i)
            Check(p->SegmentCurve(i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    ON_BinaryFile a(ON::archive_mode::read3dm, f);
    std::fclose(f);
    int version = 0;
    ON_String comments;
    ON_3dmProperties p;
    ON_3dmSettings s;
    if (!a.Read3dmStartSection(&version, comments) || !a.Read3dmProperties(p) ||
        !a.Read3dmSettings(s))
        return 0;
    if (a.BeginRead3dmLayerTable()) {
        std::unique_ptr<ON_Layer> l;
        while (a.Read3dmLayer(&l) == 1) {
        }
        if (!a.EndRead3dmLayerTable()) return 0;
    }
    if (!a.BeginRead3dmObjectTable()) return 0;
    for (;;) {
        std::unique_ptr<ON_Object> o;
        ON_3dmObjectAttributes at;
        const int k = a.Read3dmObject(&o, &at, 0);
        if (k <= 0) break;
        Check(o.get());
    }
    a.EndRead3dmObjectTable();
    size_t length = 0;
    a.Read3dmEndMark(&length);
    return 0;
}
