// Random bytes as the user's and the factory's preferences files (split at the first zero
// byte): every group must read them without crashing, hold numbers inside their limits, and the
// factory reset must write a user file that reads back to the same values.
#include "model/preferences/prefs.h"
#include "foundation/basics/testing/scratchdir.h"
#include "model/filemgr/appfolders.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

const std::string& Root() {
    static const std::string root = [] {
        // A folder of the run's own, removed when it ends.
        static ScratchDir scratch("fuzz_prefs_");
        const std::string r = scratch.Path();
        std::filesystem::create_directories(r + "user/Environ");
        std::filesystem::create_directories(r + "app/Environ");
        FILE_OverrideBaseFolders(r + "user/", r + "all/", r + "app/");
        return r;
    }();
    return root;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

std::string ReadFile(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}

void CheckLimits() {
    Check(prefs != nullptr);
    const short unit = prefs->m_units->m_unitType;
    Check(unit >= 1 && unit <= 10 && unit != 7 && unit != 8);
    Check(prefs->m_units->m_decimalDigits >= 0 && prefs->m_units->m_decimalDigits <= 8);
    Check(std::isfinite(prefs->m_general->m_nudgeDistance));
    Check(prefs->m_prefs.ModelStartScale > 0 && std::isfinite(prefs->m_prefs.ModelStartScale));
    Check(prefs->m_filing->m_menuMaxFiles <= 20);
    Check(prefs->m_filing->m_maxTmpFiles >= 0 && prefs->m_filing->m_maxTmpFiles <= 10);
    Check(prefs->m_filing->m_recentFiles.size() <= prefs->m_filing->m_menuMaxFiles);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = Root();
    const std::string user = root + "user/Environ/vq3Prefs.ini";
    const std::string factory = root + "app/Environ/vq3FactoryPrefs.ini";
    size_t split = 0;
    while (split < size && data[split] != 0)
        ++split;
    WriteFile(user, data, split);
    WriteFile(factory, data + (split < size ? split + 1 : size),
              split < size ? size - split - 1 : 0);

    PREFS_Init();
    CheckLimits();
    prefs->ReadPrefs(kPrefsFolder, kPrefsFactoryIni);
    CheckLimits();
    const short unit = prefs->m_units->m_unitType, digits = prefs->m_units->m_decimalDigits;
    const short comma = prefs->m_local->m_commaAsDecimal;
    // Written over by the reset: the file is no longer the bytes it was given.
    const bool written = ReadFile(user) != std::string(reinterpret_cast<const char*>(data), split);
    PREFS_CleanUp();

    // What the reset wrote reads back as it was held (a user file that could not be read whole
    // is never written over, so then there is nothing to compare).
    PREFS_Init();
    CheckLimits();
    if (written && prefs->m_units->m_storedUnitType == unit) {
        Check(prefs->m_units->m_decimalDigits == digits);
        Check(prefs->m_local->m_commaAsDecimal == comma);
    }
    PREFS_CleanUp();
    std::remove(user.c_str());
    std::remove(factory.c_str());
    return 0;
}
