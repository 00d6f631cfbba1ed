// Feeds random bytes as a ".bom" template file's text to the template parser; a template that
// comes out holds at most nine fields, each with a kind of the keyword table.
// Input: the file's bytes.
#include "model/annotations/bom.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<AttributeClass> t(BOM_ParseTemplate(text));
    if (!t) return 0;
    if (t->Count() > 9 || t->Count() < 0) std::abort();
    for (long i = 0; i < t->Count(); ++i)
        if (t->Kind(i) < kAttNone || t->Kind(i) > kAttMaterial) std::abort();
    char cell[300];
    for (long i = 0; i < t->Count(); ++i)
        t->GetString(1, i, cell, sizeof cell);
    return 0;
}
