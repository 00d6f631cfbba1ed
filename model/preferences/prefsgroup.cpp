// The preference group base: identity, file paths, the lookup rule and the version key.

#include "model/preferences/prefsgroup.h"

#include "foundation/inicache/iniutils.h"
#include "model/filemgr/initable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Resolves preference values from a user file laid over a factory file, and gives a group its
// names, file path and version stamp. The reader opens both files once and runs its getters
// against them; a file without a path drops out of the lookup. A group rebuilds its path on demand
// into one member buffer. Its names must be in place before the stored version is read, since the
// group name is the section it is read from.
const char* CopyOut(const char* text, char* buffer, unsigned long length) {
    if (buffer && length) {
        std::strncpy(buffer, text, length - 1);
        buffer[length - 1] = '\0';
    }
    return text;
}

std::unique_ptr<IniFile> OpenForReading(const char* path) {
    return path && *path ? std::make_unique<IniFile>(path, false) : nullptr;
}

} // namespace

kvoPrefsReader::kvoPrefsReader(const char* userPath, const char* factoryPath)
    : m_user(OpenForReading(userPath)), m_factory(OpenForReading(factoryPath)) {}

// Defined here because destroying the unique_ptr members needs the full IniFile type, which the
// header only declares.
kvoPrefsReader::~kvoPrefsReader() = default;

bool kvoPrefsReader::GetBool(const char* section, const char* key, bool def) const {
    // The factory answer becomes the default of the user lookup. With def false, factory true and
    // no user key the result is true; a user false still wins.
    if (m_factory) def = m_factory->GetBool(section, key, def);
    return m_user ? m_user->GetBool(section, key, def) : def;
}

short kvoPrefsReader::GetINT16(const char* section, const char* key, short def) const {
    if (m_factory) def = m_factory->GetINT16(section, key, def);
    return m_user ? m_user->GetINT16(section, key, def) : def;
}

uint32_t kvoPrefsReader::GetUINT32(const char* section, const char* key, uint32_t def) const {
    if (m_factory) def = m_factory->GetUINT32(section, key, def);
    return m_user ? m_user->GetUINT32(section, key, def) : def;
}

double kvoPrefsReader::GetDFLOAT(const char* section, const char* key, double def) const {
    if (m_factory) def = m_factory->GetDFLOAT(section, key, def);
    return m_user ? m_user->GetDFLOAT(section, key, def) : def;
}

unsigned short kvoPrefsReader::GetUINT16(const char* section, const char* key,
                                         unsigned short def) const {
    if (m_factory) def = m_factory->GetUINT16(section, key, def);
    return m_user ? m_user->GetUINT16(section, key, def) : def;
}

namespace {

// A colour written as three whole numbers 0 to 255 separated by commas.
bool ParseColour(const IniFile* file, const char* section, const char* key, RGB8& out) {
    if (!file) return false;
    char text[64] = {};
    bool defaulted = false;
    file->GetStr(section, key, "", text, sizeof text, &defaulted);
    if (defaulted) return false;
    long channels[3] = {};
    const char* p = text;
    for (int i = 0; i < 3; ++i) {
        while (*p == ' ' || *p == '\t')
            ++p;
        char* end = nullptr;
        channels[i] = std::strtol(p, &end, 10);
        if (end == p || channels[i] < 0 || channels[i] > 255) return false;
        p = end;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (i < 2 && *p++ != ',') return false;
    }
    // Anything after the third number refuses the value: "10, 20 ,30" passes, "10,20,30,40" does
    // not. out is written only past this point, so a failed parse leaves the caller's colour as it
    // was.
    if (*p) return false;
    out = RGB8(static_cast<unsigned char>(channels[0]), static_cast<unsigned char>(channels[1]),
               static_cast<unsigned char>(channels[2]));
    return true;
}

} // namespace

RGB8 kvoPrefsReader::GetRGB(const char* section, const char* key, RGB8 def) const {
    RGB8 out = def;
    // The user file comes first here, the reverse of the other getters, because a malformed user
    // colour has to fall through to the factory one.
    for (const IniFile* file : {m_user.get(), m_factory.get()})
        if (ParseColour(file, section, key, out)) return out;
    return def;
}

void kvoPrefsReader::GetStr(const char* section, const char* key, const char* def, char* out,
                            int size) const {
    std::string fallback = def ? def : "";
    if (m_factory) {
        std::string buf(static_cast<size_t>(size), '\0');
        m_factory->GetStr(section, key, fallback.c_str(), buf.data(), size);
        // Reading back through c_str drops the unused zeros at the end of the scratch buffer.
        fallback = buf.c_str();
    }
    if (m_user) {
        m_user->GetStr(section, key, fallback.c_str(), out, size);
    } else {
        CopyOut(fallback.c_str(), out, static_cast<unsigned long>(size));
    }
}

kvoPrefsGroup::kvoPrefsGroup(unsigned short vendorId, unsigned short groupId, const char* groupName,
                             const char* vendorName)
    : m_vendorId(vendorId), m_groupId(groupId) {
    if (groupName) {
        CopyOut(groupName, m_groupName, sizeof m_groupName);
    } else {
        std::snprintf(m_groupName, sizeof m_groupName, "PrefsGroup %lu %lu",
                      static_cast<unsigned long>(vendorId), static_cast<unsigned long>(groupId));
    }
    if (vendorName) {
        CopyOut(vendorName, m_vendorName, sizeof m_vendorName);
    } else {
        std::snprintf(m_vendorName, sizeof m_vendorName, "Vendor %lu",
                      static_cast<unsigned long>(vendorId));
    }
    // A constructor reaches only this class's version, so a derived group has to read its own keys
    // itself. The path comes from the initial m_folderId and m_iniFileId; after changing them, the
    // stored version is stale until RestoreSettings runs again.
    kvoPrefsGroup::RestoreSettings();
}

const char* kvoPrefsGroup::QryPrefsFile(char* buffer, unsigned long length) {
    const std::string path = m_iniFileId == kPrefsFactoryIni
                                 ? FILE_BuildIniFile(m_folderId, kPrefsFactoryIni)
                                 : FILE_BuildIniFile(m_folderId, m_iniFileId);
    // The returned pointer refers to this member, so the next call overwrites the text. Only the
    // copy in buffer is cut to length.
    CopyOut(path.c_str(), m_pathBuffer, sizeof m_pathBuffer);
    return CopyOut(m_pathBuffer, buffer, length);
}

kvoPrefsGroup::Paths kvoPrefsGroup::QryPaths() {
    Paths paths;
    QryPrefsFile(paths.user, sizeof paths.user);
    // The id selects the file, so it is switched for the second call and then put back. Both paths
    // are copied out because the two calls share one member buffer.
    const short saved = m_iniFileId;
    m_iniFileId = kPrefsFactoryIni;
    QryPrefsFile(paths.factory, sizeof paths.factory);
    m_iniFileId = saved;
    return paths;
}

short kvoPrefsGroup::RestoreSettings() {
    // Cleared first, so an absent path or version key leaves 0, which differs from the current
    // version and lets the next SaveSettings write the key.
    m_storedVersion = 0;
    const std::string path = QryPrefsFile(nullptr, 0);
    if (path.empty()) return 1;
    const IniFile ini(path, false);
    // One byte for major, one for minor, two for the increment: 1.2.3 packs to 0x01020003.
    uint32_t major = 0, minor = 0, incr = 0;
    // The version lies in the section of the display name, whatever the override says.
    if (ini.GetVersion(m_groupName, "PrefsGroupVersion", &major, &minor, &incr))
        m_storedVersion = (major & 0xFF) << 24 | (minor & 0xFF) << 16 | (incr & 0xFFFF);
    return 1;
}

short kvoPrefsGroup::SaveSettings() {
    const uint32_t current = QryVersion(nullptr, nullptr, nullptr);
    if (m_storedVersion == current) return 1;
    const std::string path = QryPrefsFile(nullptr, 0);
    if (path.empty()) return 0;
    IniFile ini(path, true);
    // These literals repeat the numbers in QryVersion. If only one place changes, the version read
    // back no longer equals the current one, and the key is written again after each restore.
    ini.PutVersion(QryPrefsName(nullptr, 0), "PrefsGroupVersion", 1, 0, 0);
    m_storedVersion = current;
    return 1;
}

const char* kvoPrefsGroup::QryPrefsName(char* buffer, unsigned long length) const {
    if (m_sectionOverride) return m_sectionOverride;
    return CopyOut(m_groupName, buffer, length);
}

const char* kvoPrefsGroup::QryVendorName(char* buffer, unsigned long length) const {
    return CopyOut(m_vendorName, buffer, length);
}

uint32_t kvoPrefsGroup::QryVersion(uint32_t* major, uint32_t* minor, uint32_t* increment) {
    if (major) *major = 1;
    if (minor) *minor = 0;
    if (increment) *increment = 0;
    return 1u << 24;
}
