// Random bytes as a text table: the layout takes any bytes without overrunning its cell slots.
#include "model/exchange/texttable.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gTextHeight = 0.25;
    bool text = false;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const TEXT_Cell& c : TEXT_Layout(bytes, &text))
        if (!text || c.text.size() > 255 || !(c.height > 0)) std::abort();
    return 0;
}
