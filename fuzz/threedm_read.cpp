// Random bytes as a 3DM archive and as the class data of each decoded class: the walk through
// the tables and the decoders neither crash nor hang, and every object returned holds data
// inside the bounds its reader checks.
#include "model/exchange/archive3dm/on_binaryfile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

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

// The CRCs keep random bytes out of the class data: here the bytes after the first are the class
// data of the class the first byte picks, read as the archive's version 4 or 7 would.
void DecodeClass(const uint8_t* data, size_t size) {
    static const char* const ids[] = {
        "C3101A1D-F157-11d3-BFE7-0010830122F0", "4ED7D4DB-E947-11d3-BFE5-0010830122F0",
        "4ED7D4DD-E947-11d3-BFE5-0010830122F0", "4ED7D4E0-E947-11d3-BFE5-0010830122F0",
        "4ED7D4E6-E947-11d3-BFE5-0010830122F0", "4ED7D4DE-E947-11d3-BFE5-0010830122F0",
        "60B5DBC5-E660-11d3-BFE4-0010830122F0", "4ED7D4E4-E947-11d3-BFE5-0010830122F0",
        "95809813-E985-11d3-BFE5-0010830122F0", "4ED7D4DF-E947-11d3-BFE5-0010830122F0",
        "5DE6B210-486B-11d4-8014-0010830122F0", "46F75541-F46B-48be-AA7E-B353BBE068A7",
        "A16220D3-163B-11d4-8000-0010830122F0", "57376349-62A9-4A16-B411-A46BCD544790",
        "67AA51A5-791D-4bec-8AED-D23B462B6F87",
    };
    const int pick = data[0] % 15;
    ON_BinaryArchive a(std::vector<unsigned char>(data + 1, data + size));
    a.SetArchive3dmVersion(data[0] & 0x80 ? 7 : 4);
    std::unique_ptr<ON_Object> o = ON_CreateObject(ON_UUID::FromString(ids[pick]));
    if (o->Read(a)) {
        Check(o.get());
        // The exact form of a surface read whole must hold its own counts.
        if (const ON_Surface* srf = ON_Surface::Cast(o.get())) {
            ON_NurbsSurface n;
            if (srf->GetNurbForm(n, 0) && n.m_cv.size() != size_t(n.CVCount(0)) * n.CVCount(1))
                std::abort();
        }
    }
    ON_3dmObjectAttributes at;
    ON_BinaryArchive b(std::vector<unsigned char>(data + 1, data + size));
    b.SetArchive3dmVersion(data[0] & 0x80 ? 7 : 4);
    at.Read(b);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    DecodeClass(data, size);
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
    if (a.BeginRead3dmDimStyleTable()) {
        std::unique_ptr<ON_Object> d;
        while (a.Read3dmDimStyle(&d) == 1)
            if (const ON_DimStyle* style = ON_DimStyle::Cast(d.get()))
                if (!(style->m_text_height > 0) || !std::isfinite(style->m_text_height))
                    std::abort();
        if (!a.EndRead3dmDimStyleTable()) return 0;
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
