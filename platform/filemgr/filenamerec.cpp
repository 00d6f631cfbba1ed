/*
 * Splits full paths into the folder and name fields of a record, joins them again, and passes the
 * joined path to the system layer for file queries and locking. Both constructors that take text
 * start from an empty record and copy only after the lengths have been checked, so a refused text
 * leaves no half-filled record; SyncLocation then derives the volume and folder numbers from the
 * path. Results requested without a buffer may live in the two module-level stores, which later
 * calls overwrite. The remaining functions edit names and paths in buffers owned by the caller.
 */
#include "platform/filemgr/filenamerec.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "platform/system/sys_files.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr unsigned kMaxText = kFileNameSpecText - 1;
constexpr short kNoLocation = -255;
constexpr unsigned kUntitledString = kStr605_Untitled;
const char kNativeExtension[] = "vq3";

// Module storage for results handed out without a caller's buffer.
char g_fullName[kFileNameSpecText];
// Holds the text behind the pointer that Name returns for an untitled record, so that pointer
// lasts only until the next such call.
std::string g_untitledName;

// A text field's length, never reading past the field.
std::size_t FieldLength(const char (&field)[kFileNameSpecText]) {
    // The bound is 254, not 255, so even a field without a zero yields a length that CopyField can
    // store with its terminator.
    return strnlen(field, kMaxText);
}

// The caller must have checked that length is at most 254. The text need not end at length, which
// lets SetFullName copy just the front part of a full path.
void CopyField(char (&field)[kFileNameSpecText], const char* text, std::size_t length) {
    std::memcpy(field, text, length);
    field[length] = '\0';
}

// The text into buf (at most len - 1 characters and a zero) when a buffer is given.
const char* CopyOut(const char* text, char* buf, unsigned len) {
    // Without a buffer the result is the source itself, so Name and Path can return a pointer into
    // the record, valid only while the record lives unchanged.
    if (!buf || len == 0) return text;
    const std::size_t length = std::min<std::size_t>(std::strlen(text), len - 1);
    std::memcpy(buf, text, length);
    buf[length] = '\0';
    return buf;
}

} // namespace

// Only the first byte of each text is cleared; older bytes may remain behind it, so records must
// not be compared as raw memory.
void FileNameSpecInit(FileNameSpec* spec) {
    spec->name[0] = '\0';
    spec->path[0] = '\0';
    spec->volume = kNoLocation;
    spec->dirID = kNoLocation;
    spec->refNum = 0;
    spec->stream = 0;
    spec->readOnly = 0;
    spec->untitled = 1;
}

FileNameSpec::FileNameSpec() {
    FileNameSpecInit(this);
}

FileNameSpec::FileNameSpec(const char* full) {
    SetFullName(full);
}

FileNameSpec::FileNameSpec(const char* folder, const char* fileName) {
    FileNameSpecInit(this);
    if (!fileName || std::strchr(fileName, '/')) return;
    const std::size_t nameLength = std::strlen(fileName);
    const std::size_t folderLength = folder ? std::strlen(folder) : 0;
    const bool addSlash = folderLength > 0 && folder[folderLength - 1] != '/';
    // The added slash counts toward the limit: a folder of 253 characters without one just fits,
    // one of 254 does not.
    if (nameLength > kMaxText || folderLength + (addSlash ? 1 : 0) > kMaxText) return;
    CopyField(path, folder ? folder : "", folderLength);
    if (addSlash) {
        path[folderLength] = '/';
        path[folderLength + 1] = '\0';
    }
    CopyField(name, fileName, nameLength);
    SyncLocation();
}

FileNameSpec::FileNameSpec(const FileNameSpec& other) {
    *this = other;
}

FileNameSpec& FileNameSpec::operator=(const FileNameSpec& other) {
    // Copying a record onto itself would hand memcpy overlapping ranges.
    if (this == &other) return *this;
    CopyField(name, other.name, FieldLength(other.name));
    CopyField(path, other.path, FieldLength(other.path));
    volume = other.volume;
    dirID = other.dirID;
    refNum = other.refNum;
    stream = other.stream;
    readOnly = other.readOnly;
    untitled = other.untitled;
    return *this;
}

void FileNameSpec::SetFullName(const char* full) {
    // This empties the fields before full is read, so full must not point into this record's own
    // name or path.
    FileNameSpecInit(this);
    if (!full) return;
    const char* slash = std::strrchr(full, '/');
    // For "/Users/a/b.dwg" the last slash is at index 8, so the folder takes 9 characters and the
    // name starts at "b.dwg".
    const std::size_t folderLength = slash ? std::size_t(slash - full) + 1 : 0;
    const char* fileName = full + folderLength;
    const std::size_t nameLength = std::strlen(fileName);
    if (folderLength > kMaxText || nameLength > kMaxText) return;
    CopyField(path, full, folderLength);
    CopyField(name, fileName, nameLength);
    SyncLocation();
}

const char* FileNameSpec::Name(char* buf, unsigned len) const {
    if (name[0] != '\0') return CopyOut(name, buf, len);
    g_untitledName.clear();
    if (SS) {
        // The text is copied into the module's string before the string is released.
        if (const char* text = SS->Str(kUntitledString)) g_untitledName = text;
        SS->Release(kUntitledString);
    }
    g_untitledName += '.';
    g_untitledName += kNativeExtension;
    return CopyOut(g_untitledName.c_str(), buf, len);
}

const char* FileNameSpec::Path(char* buf, unsigned len) const {
    return CopyOut(path, buf, len);
}

char* FileNameSpec::FullName(char* buf, unsigned len) const {
    return FILE_FullNameFromSpec(*this, buf, len);
}

bool FileNameSpec::SyncLocation() {
    short foundVolume = 0;
    long folder = 0;
    // The lookup writes to locals, so a failed one cannot leave a partial location in the record.
    if (path[0] != '\0' && SYS_LocationFromFullPath(path, &foundVolume, &folder) == 1) {
        volume = foundVolume;
        dirID = int32_t(folder);
        return true;
    }
    volume = kNoLocation;
    dirID = kNoLocation;
    return false;
}

bool FileNameSpec::Exists(short* locked) const {
    // Two full fields need 254 + 254 + 1 = 509 bytes, which fit here. A local buffer also leaves
    // the shared one untouched for callers still holding its pointer.
    char full[2 * kFileNameSpecText];
    // Without the name test the joined path would be the folder itself, and SetReadOnly below
    // could lock a folder.
    if (name[0] == '\0' || !FullName(full, sizeof full)) return false;
    return SYS_FileExists(full, locked) != 0;
}

bool FileNameSpec::SetReadOnly(short on) const {
    char full[2 * kFileNameSpecText];
    if (name[0] == '\0' || !FullName(full, sizeof full)) return false;
    return SYS_FileSetReadOnly(full, on) != 0;
}

char* FILE_FullNameFromSpec(const FileNameSpec& spec, char* buf, unsigned len) {
    if (!buf || len < 2) {
        buf = g_fullName;
        len = sizeof g_fullName;
    }
    const std::size_t pathLength = FieldLength(spec.path);
    const std::size_t nameLength = FieldLength(spec.name);
    buf[0] = '\0';
    // Equality is refused too, because the terminating zero needs a byte.
    if (pathLength + nameLength >= len) return nullptr;
    std::memcpy(buf, spec.path, pathLength);
    std::memcpy(buf + pathLength, spec.name, nameLength);
    buf[pathLength + nameLength] = '\0';
    return buf;
}

bool FILE_Exists(const FileNameSpec& spec, short* locked) {
    return spec.Exists(locked);
}

bool FILE_SetReadOnly(const FileNameSpec& spec, short on) {
    return spec.SetReadOnly(on);
}

char* BuildImportLayerName(FileNameSpec& spec, char* buf, int len) {
    if (!buf || len <= 0) return nullptr;
    spec.Name(buf, unsigned(len));
    // The cut is made in buf, so the record keeps its full name.
    if (char* dot = std::strrchr(buf, '.')) *dot = '\0';
    return buf;
}

short CheckAndAddFileExt(char* name, const char* ext, std::size_t size) {
    if (!name || !ext) return 0;
    const std::size_t nameLength = strnlen(name, size);
    const std::size_t extLength = std::strlen(ext);
    if (nameLength >= size) return 0; // not a terminated text of this buffer
    if (extLength == 0) return 1;
    // "plan.vq3.bak" contains ".vq3" but ends in "k", so the extension is appended. The comparison
    // is case-sensitive.
    if (nameLength > 0 && std::strstr(name, ext) && name[nameLength - 1] == ext[extLength - 1])
        return 1;
    if (nameLength + extLength >= size) return 0;
    std::memcpy(name + nameLength, ext, extLength + 1);
    return 1;
}

short FILE_AppendPath(const FileNameSpec& folder, const char* name, char* out, std::size_t size) {
    if (!out || size == 0) return 0;
    // Emptied first, so each later refusal leaves a valid empty text.
    out[0] = '\0';
    if (!name) return 0;
    const std::size_t pathLength = strnlen(folder.path, kMaxText);
    const std::size_t nameLength = std::strlen(name);
    if (pathLength + nameLength >= size) return 0;
    std::memcpy(out, folder.path, pathLength);
    std::memcpy(out + pathLength, name, nameLength + 1);
    return 1;
}

void FILE_GetParentDirectory(const char* src, char* dst) {
    if (!dst) return;
    dst[0] = '\0';
    if (!src || src[0] == '\0') return;
    const std::size_t length = std::strlen(src);
    // The last separator before the final character.
    std::size_t cut = length - 1;
    // For "/a/b/" cut starts at 4, passes "b" and stops at 3, giving "/a/". Starting one short of
    // the length is what skips a final separator.
    while (cut > 0 && !std::strchr("/\\:", src[cut - 1]))
        --cut;
    if (cut == 0) {
        dst[0] = src[0];
        dst[1] = '\0';
        return;
    }
    std::memcpy(dst, src, cut);
    dst[cut] = '\0';
}
