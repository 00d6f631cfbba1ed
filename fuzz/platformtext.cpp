// Feeds arbitrary bytes to the platform layer's text conversions and path helpers: names from
// the file system and text from the keyboard arrive in any form. Every conversion must stay in
// bounds and round-trip what it accepts.
#include "platform/system/cfstrclass.h"
#include "platform/system/sys_files.h"
#include "platform/system/sys_system.h"
#include "platform/system/sys_textcodec.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string text = bytes;
    for (char& c : text)
        if (c == '\0') c = 'N';

    CFStrClass s;
    Check(s.CreateWithCString(text.c_str()) == 0);
    const char* utf8 = s;
    Check(utf8 && SYS_IsUTF8(utf8));
    if (SYS_IsUTF8(text))
        Check(std::strcmp(utf8, text.c_str()) == 0);
    else
        Check(SYS_UTF8ToMacRoman(utf8) == text); // read as Mac Roman, which converts back
    const unsigned short* units = s;
    Check(units != nullptr);
    const long count = s.Length();
    CFStrClass again;
    Check(again.CreateWithCharacters(units, count) == 0);
    Check(std::strcmp(static_cast<const char*>(again), utf8) == 0);
    const unsigned char* pascal = s;
    if (pascal) Check(pascal[0] == std::strlen(utf8) && pascal[0] <= 254);

    std::vector<unsigned short> raw(size / 2);
    if (!raw.empty()) std::memcpy(raw.data(), data, raw.size() * 2);
    CFStrClass wide;
    if (wide.CreateWithCharacters(raw.data(), static_cast<long>(raw.size())) == 0)
        Check(SYS_IsUTF8(static_cast<const char*>(wide)));

    const std::string without = SYS_GetPathWithoutLastFolder(text.c_str());
    Check(without.size() <= text.size());
    Check(text.compare(0, without.size(), without) == 0);
    const std::string last = SYS_GetLastFolderNameFromFullPath(text.c_str());
    Check(last.size() <= text.size());
    Check(text.find(last) != std::string::npos);

    const long version = SYS_VersionFromRelease(text.c_str());
    Check(version >= 0 && version <= 0x9999);
    Check(!SYS_VersionText(version).empty());
    return 0;
}
