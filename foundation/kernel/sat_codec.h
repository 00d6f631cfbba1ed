#pragma once
// Inside the modeler layer only: the second storage codec, SAT text and binary, mapped onto the
// layer's bodies. Called by api_save.h's functions, which choose the codec.

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/kernel/api_save.h"

namespace kernel::sat {

struct SaveSettings {
    bool binary = false;
    int version = 700; // 400 for 4.0
    std::string product;
    double units = 25.4;
};

// The entities as one SAT save. Raises through kernel::fail: NOT_SUPPORTED for an entity that is
// neither a body nor a free edge or face.
std::vector<unsigned char> save(const std::vector<saved_entity>& entities, const SaveSettings& s);

struct Restored {
    std::vector<ENTITY*> made;        // new bodies, in the order of the data
    std::vector<std::string> refused; // one message per body that could not be mapped
    double units = -1;                // of the header; -1 when it gave none
    size_t used = 0;                  // bytes up to and with the end marker
};

// Reads SAT data. Damage raises BAD_ARGUMENT (nothing is made); a body that cannot be mapped is
// left out and named in `refused`.
void restore(const unsigned char* data, size_t size, Restored& out);

// The length of the SAT data at the start of `data` (up to its end marker, or all of it).
size_t measure(const unsigned char* data, size_t size);

} // namespace kernel::sat
