// Feeds random bytes as a drawing file's variable relations block to its reader, in the text and
// the binary form, into a document that already holds a pair; a block that was read is written
// again and read once more into an empty store, which must then equal the first.
// Input: byte 0 picks the form (bit 0); the rest is the file.
#include "model/annotations/varrelations.h"
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"

#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    std::vector<uint8_t> file(data + 1, data + size);
    std::FILE* f =
        file.empty() ? std::fopen("/dev/null", "r") : fmemopen(file.data(), file.size(), "r");
    if (!f) return 0;
    varRelations = new VarRelationStore;
    varRelations->Add("Own", "Other");
    const VarRelationStore before = *varRelations;
    asc_Start = 0;
    const short r = DLG_EQU_ReadVarRelations(FILEIO_Handle(f), mode);
    std::fclose(f);
    if (r < 0 && !(*varRelations == before)) __builtin_trap();
    if (r > 0 && varRelations->Size() <= 32767) {
        if (std::FILE* out = std::tmpfile()) {
            asc_Start = 0;
            DLG_EQU_WriteVarRelations(FILEIO_Handle(out), mode);
            std::rewind(out);
            VarRelationStore* first = varRelations;
            varRelations = nullptr;
            asc_Start = 0;
            if (DLG_EQU_ReadVarRelations(FILEIO_Handle(out), mode) < 0) __builtin_trap();
            if (!varRelations || !(*varRelations == *first)) __builtin_trap();
            VAR_FreeRelations(varRelations);
            varRelations = first;
            std::fclose(out);
        }
    }
    VAR_FreeRelations(varRelations);
    varRelations = nullptr;
    asc_Start = 0;
    return 0;
}
