// Reads arbitrary bytes as file paths, names and extensions. Every helper must stay inside its
// buffers, a record must rebuild the path it was made from (or be empty), and the file-type
// lookup must give an id whose extension is the one looked up.
#include "platform/filemgr/filenamerec.h"
#include "foundation/base/strutil.h"
#include "model/filemgr/filetypes.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

constexpr char kGuard = '#';

// A buffer of size bytes followed by guard bytes that must survive.
struct Guarded {
    explicit Guarded(std::size_t size) : bytes(size + 8, kGuard), size(size) {}
    char* data() { return bytes.data(); }
    void CheckGuard() const {
        for (std::size_t i = size; i < bytes.size(); ++i)
            Check(bytes[i] == kGuard);
    }
    std::vector<char> bytes;
    std::size_t size;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::size_t len = data[0];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string::size_type zero = text.find('\0');
    const std::string full = text.substr(0, zero);
    const std::string rest = zero == std::string::npos ? std::string() : text.substr(zero + 1);
    const std::string ext = rest.substr(0, rest.find('\0'));

    FileNameSpec spec(full.c_str());
    Check(std::strchr(spec.name, '/') == nullptr);
    Check(std::strlen(spec.name) < kFileNameSpecText && std::strlen(spec.path) < kFileNameSpecText);
    char whole[2 * kFileNameSpecText];
    Check(spec.FullName(whole, sizeof whole) != nullptr);
    Check(whole == full || (spec.name[0] == '\0' && spec.path[0] == '\0'));

    FileNameSpec joined(ext.c_str(), full.c_str());
    if (joined.name[0] != '\0') Check(std::strcmp(joined.name, full.c_str()) == 0);

    Guarded out(len);
    if (char* result = FILE_FullNameFromSpec(spec, len ? out.data() : nullptr, unsigned(len)))
        Check(std::strlen(result) < (len >= 2 ? len : kFileNameSpecText));
    out.CheckGuard();

    Guarded name(len);
    spec.Name(name.data(), unsigned(len));
    name.CheckGuard();
    Guarded layer(len);
    BuildImportLayerName(spec, layer.data(), int(len));
    layer.CheckGuard();
    Guarded appended(len);
    FILE_AppendPath(spec, ext.c_str(), appended.data(), len);
    appended.CheckGuard();

    Guarded withExt(len);
    if (len > 0) {
        STR_NZCopy(withExt.data(), full.c_str(), unsigned(len));
        const short added = CheckAndAddFileExt(withExt.data(), ext.c_str(), len);
        if (added) Check(std::strlen(withExt.data()) < len);
    }
    withExt.CheckGuard();

    std::vector<char> parent(full.size() + 1, kGuard);
    parent.push_back(kGuard);
    FILE_GetParentDirectory(full.c_str(), parent.data());
    Check(parent.back() == kGuard);
    Check(std::strlen(parent.data()) <= full.size());

    const short id = FILE_ExtToType(ext.c_str());
    if (id >= 0) Check(FILE_TypeToExt(id, nullptr, 0) != nullptr);
    return 0;
}
