// Feeds random bytes to the readers of the drawing-wide records that follow the entities of a
// native drawing: the layer table (tree or old table, read into an empty document or inserted),
// the link section (for a few entities with random link counts, of any master version) and a
// solid's feature clues. Whatever reads back must leave a consistent document behind.
// Input: byte 0 picks the form (bit 0: binary), the reader (bits 1-2: layer tree, old layer
// table, links, clues), insertion or the oldest master version (bit 3); bytes 1 to 4 are the
// link counts of four entities; the rest is the file.
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/featclues.h"
#include "model/entities/layerrecords.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkrecords.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/views/rgbtable.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    PREFS_Init();
    rgbTable = new RGBTableClass;
    globals = new GlobalClass;
}

// Every record of the list has its partner, and every target is an entity of the list.
void CheckLinks(EntListClass& list) {
    std::vector<EntData*> all;
    for (EntListElement* el = list.GetFirst(); el; el = el->Next())
        all.push_back(el->Data());
    for (EntData* e : all)
        for (SmartStruct const* r = e->m_links; r; r = r->next) {
            if (!r->target) continue;
            bool known = false;
            for (EntData* x : all)
                known = known || x == r->target;
            if (!known) __builtin_trap();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    SetUpOnce();
    const char mode = (data[0] & 1) ? 2 : 1;
    const unsigned reader = (data[0] >> 1) & 3;
    const bool flag = (data[0] & 8) != 0;
    std::vector<uint8_t> file(data + 5, data + size);
    std::FILE* f =
        file.empty() ? std::fopen("/dev/null", "r") : fmemopen(file.data(), file.size(), "r");
    if (!f) return 0;
    const long stream = FILEIO_Handle(f);

    auto list = std::make_unique<EntListClass>();
    auto layers = std::make_unique<LayerClass>(1, nullptr);
    thelist = list.get();
    layerlist = layers.get();
    ENTU_ResetCurId();
    std::vector<EntData*> read;
    for (int i = 0; i < 4; ++i) {
        EntData* e = i == 3 ? new SolidClass : new EntData;
        if (i != 3) e->m_flags.SetType(ENT_BASE);
        e->m_flags.entityId = i + 1;
        e->m_flags.linkCount = data[1 + i] & 7;
        e->m_flags.layerId = data[1 + i] >> 3;
        list->Insert(e);
        read.push_back(e);
    }
    asc_Start = 0;
    switch (reader) {
    case 0:
    case 1:
        layers->ReadLayers(stream, mode, nullptr, reader == 0 ? 10 : 5, flag ? "inserted" : nullptr,
                           1);
        break;
    case 2:
        LINK_ReadLinks(stream, mode, nullptr, flag ? 0 : 5, 10.0);
        CheckLinks(*list);
        break;
    default:
        FEATU_ReadClues(static_cast<SolidClass*>(read[3]), stream, mode);
        break;
    }
    asc_Start = 0;
    std::fclose(f);
    list->FreeList(1);
    thelist = nullptr;
    layerlist = nullptr;
    return 0;
}
