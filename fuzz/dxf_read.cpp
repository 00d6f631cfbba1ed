// Random bytes as a DXF file (ASCII or binary): the kit either reads a database or refuses the
// bytes with a described error; it never crashes, hangs or throws anything else.
#include "model/exchange/dwgkit/dwgkit.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        std::unique_ptr<OdDbDatabase> db = DXF_ReadDatabase(bytes);
        if (!db) std::abort();
    } catch (const OdError& e) {
        if (e.description().empty()) std::abort();
    }
    return 0;
}
