// Feeds random bytes to the reader of the drawing file's views block, into a drawing that has
// its views; a block that reads is written again and read once more.
// Input: byte 0 picks the form (bit 0: binary) and whether the stored current view is applied
// (bit 1); the rest is the file.
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "model/globals/globals.h"
#include "model/views/viewlist.h"
#include "model/views/viewsblock.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static bool ready = false;
    if (!ready) {
        globals = new GlobalClass;
        ready = true;
    }
    const char mode = (data[0] & 1) ? 2 : 1;
    const short apply = (data[0] & 2) ? 1 : 0;
    ViewListClass list;
    viewlist = &list;
    curview = curDrawView = nullptr;
    auto top = std::make_unique<ViewClass>();
    top->SetSubType(3);
    top->MakeView(3, 0);
    top->SetWinLimits(0, 0, 400, 300);
    VIEW_SetCurviewPtr(list.Add(std::move(top)));

    std::vector<uint8_t> file(data + 1, data + size);
    std::FILE* f =
        file.empty() ? std::fopen("/dev/null", "r") : fmemopen(file.data(), file.size(), "r");
    if (!f) return 0;
    asc_Start = 0;
    const long before = list.Qty();
    const short r = VIEW_ReadViews(FILEIO_Handle(f), mode, apply);
    asc_Start = 0;
    std::fclose(f);
    if (r != 1 && list.Qty() != before) __builtin_trap(); // a refused block adds nothing
    if (r == 1) {
        std::FILE* out = std::tmpfile();
        if (out) {
            VIEW_WriteViews(FILEIO_Handle(out), mode);
            std::rewind(out);
            asc_Start = 0;
            if (VIEW_ReadViews(FILEIO_Handle(out), mode, apply) != 1) __builtin_trap();
            asc_Start = 0;
            std::fclose(out);
        }
    }
    curview = curDrawView = nullptr;
    viewlist = nullptr;
    return 0;
}
