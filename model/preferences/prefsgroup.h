#pragma once
// The base of every preference group: its identity, which preferences file it reads and writes,
// the lookup of a key (user file, else factory file, else built-in default) and the version key.

#include "platform/system/sys_rgb.h"

#include <cstdint>
#include <memory>

class IniFile;

inline constexpr short kPrefsFolder = 2;     // "Environ/"
inline constexpr short kPrefsUserIni = 0;    // "vq3Prefs.ini"
inline constexpr short kPrefsFactoryIni = 2; // "vq3FactoryPrefs.ini"
inline constexpr const char* kPrefsVendorName = "Dravenco Solutions, Inc.";

// Both preferences files of a group, open for reading for the time of one RestoreSettings.
class kvoPrefsReader {
public:
    kvoPrefsReader(const char* userPath, const char* factoryPath);
    ~kvoPrefsReader();
    kvoPrefsReader(const kvoPrefsReader&) = delete;
    kvoPrefsReader& operator=(const kvoPrefsReader&) = delete;

    // Each key by the lookup rule: the factory value with def behind it, then the user value
    // with the factory value behind it.
    bool GetBool(const char* section, const char* key, bool def) const;
    short GetINT16(const char* section, const char* key, short def) const;
    uint32_t GetUINT32(const char* section, const char* key, uint32_t def) const;
    double GetDFLOAT(const char* section, const char* key, double def) const;
    unsigned short GetUINT16(const char* section, const char* key, unsigned short def) const;
    // A colour from the user file, else from the factory file, else def; a value that is no
    // colour counts as missing.
    RGB8 GetRGB(const char* section, const char* key, RGB8 def) const;
    // The text, at most size - 1 characters.
    void GetStr(const char* section, const char* key, const char* def, char* out, int size) const;
    const IniFile* User() const { return m_user.get(); }
    const IniFile* Factory() const { return m_factory.get(); }

private:
    std::unique_ptr<IniFile> m_user, m_factory;
};

class kvoPrefsGroup {
public:
    // Null names take "PrefsGroup %lu %lu" and "Vendor %lu". Reads the stored version.
    kvoPrefsGroup(unsigned short vendorId, unsigned short groupId, const char* groupName,
                  const char* vendorName);
    virtual ~kvoPrefsGroup() = default;
    kvoPrefsGroup(const kvoPrefsGroup&) = delete;
    kvoPrefsGroup& operator=(const kvoPrefsGroup&) = delete;

    // The path of the group's preferences file, also copied into buffer (cut to length - 1).
    virtual const char* QryPrefsFile(char* buffer, unsigned long length);
    virtual short RestoreSettings();
    virtual short RestoreSettings2() { return 1; }
    virtual short SaveSettings();
    virtual short Quitting() { return 1; }

    // The section override while set, else the group name (copied into buffer when given).
    const char* QryPrefsName(char* buffer, unsigned long length) const;
    void SwapPrefsName(const char* name) { m_sectionOverride = name; }
    const char* QryVendorName(char* buffer, unsigned long length) const;
    static uint32_t QryVersion(uint32_t* major, uint32_t* minor, uint32_t* increment);

    unsigned short GroupId() const { return m_groupId; }
    unsigned short VendorId() const { return m_vendorId; }
    // Vendor id << 16 | group id: the id of the group's dialog page.
    unsigned PageId() const { return static_cast<unsigned>(m_vendorId) << 16 | m_groupId; }
    uint32_t StoredVersion() const { return m_storedVersion; }

    short m_folderId = kPrefsFolder;
    short m_iniFileId = kPrefsUserIni;
    bool m_forceWrite = false;

protected:
    // The user and factory paths of the group's files, for one read.
    struct Paths {
        char user[1024] = {};
        char factory[1024] = {};
    };
    Paths QryPaths();
    // Whether a key is due: its value changed or the factory reset writes everything.
    bool Due(bool changed) const { return changed || m_forceWrite; }

private:
    uint32_t m_storedVersion = 0;
    unsigned short m_vendorId;
    char m_vendorName[65] = {};
    unsigned short m_groupId;
    char m_groupName[33] = {};
    const char* m_sectionOverride = nullptr;
    mutable char m_pathBuffer[1024] = {};
};

// Sets a group's section override for the time of one read or write.
class kvoPrefsSectionOverride {
public:
    kvoPrefsSectionOverride(kvoPrefsGroup& group, const char* section) : m_group(group) {
        group.SwapPrefsName(section);
    }
    ~kvoPrefsSectionOverride() { m_group.SwapPrefsName(nullptr); }
    kvoPrefsSectionOverride(const kvoPrefsSectionOverride&) = delete;
    kvoPrefsSectionOverride& operator=(const kvoPrefsSectionOverride&) = delete;

private:
    kvoPrefsGroup& m_group;
};
