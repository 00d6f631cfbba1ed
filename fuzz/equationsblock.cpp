// Feeds random bytes as a drawing file's equations block (a count and that many "Equation"
// records) to its reader, in the text and the binary form, into a document that already has a
// variable; what was read is written again and read once more into an empty document.
// Input: byte 0 picks the form (bit 0); the rest is the file.
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "model/annotations/varequation.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    std::vector<uint8_t> file(data + 1, data + size);
    std::FILE* f =
        file.empty() ? std::fopen("/dev/null", "r") : fmemopen(file.data(), file.size(), "r");
    if (!f) return 0;
    varList = new kvoList();
    auto* own = new VarEquation();
    std::strcpy(own->name, "Own");
    varList->Add(own);
    asc_Start = 0;
    const short r = DCM_ReadEquations(FILEIO_Handle(f), mode, nullptr);
    std::fclose(f);
    if (r == 101) {
        if (std::FILE* out = std::tmpfile()) {
            asc_Start = 0;
            DCM_WriteEquations(FILEIO_Handle(out), mode, 10);
            std::rewind(out);
            kvoList* first = varList;
            varList = nullptr;
            asc_Start = 0;
            if (DCM_ReadEquations(FILEIO_Handle(out), mode, nullptr) != 101) __builtin_trap();
            VAR_FreeList(varList);
            varList = first;
            std::fclose(out);
        }
    }
    VAR_FreeList(varList);
    varList = nullptr;
    asc_Start = 0;
    return 0;
}
