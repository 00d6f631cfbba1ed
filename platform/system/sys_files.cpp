/*
 * Tests, marks, copies, renames and creates files and folders through direct system calls. Each
 * function stands for one operation and keeps no state between calls; the path helpers it draws on
 * return shared buffers, so their results are copied at once. Copying goes through a replacing
 * file that must be committed, which is why an error has to be reported to it before the function
 * leaves. Success is mostly 1 or true, but removing a folder answers 0 for success.
 */
#include "platform/system/sys_files.h"

#include "foundation/applog/msglog.h"
#include "foundation/basics/besidefile.h"
#include "foundation/basics/replacefile.h"
#include "foundation/system/sys_beep.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kCopyBlock = 51200;

// The first character lands in the highest byte, so "TEXT" becomes 0x54455854. Going through
// uint8_t keeps a character above 127 from spreading its sign over the other bytes.
uint32_t Code(const char (&text)[5]) {
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

// The reverse of Code: four bytes, highest first, with no NUL after them.
void CodeText(uint32_t code, char text[4]) {
    text[0] = char(code >> 24);
    text[1] = char(code >> 16);
    text[2] = char(code >> 8);
    text[3] = char(code);
}

// A write may take only part of the block, so the rest is sent again until nothing is left; an
// interrupted call is simply repeated.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

// Copies the open source into fd; false on any read or write error.
bool CopyData(int from, int to) {
    std::vector<char> block(kCopyBlock);
    for (;;) {
        const ssize_t got = read(from, block.data(), block.size());
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (!WriteAll(to, block.data(), std::size_t(got))) return false;
    }
}

void LogCopyError(const char* what) {
    MSGLOG_AddErrorMsg(what, __FILE__, __LINE__);
}

} // namespace

short SYS_FolderExists(const char* path) {
    if (!path || *path == '\0') return 0;
    struct stat info;
    if (stat(path, &info) == 0) return 1;
    // Only these two errors prove that nothing is there. Another one, such as EACCES on a folder
    // above, leaves the question open and counts as existing.
    return (errno == ENOENT || errno == ENOTDIR) ? 0 : 1;
}

short SYS_FileExists(const char* path, short* readOnly) {
    if (!path || *path == '\0') return 0;
    struct stat info;
    if (stat(path, &info) != 0) return 0;
    // Looks at the owner's write bit alone, not at what this process may do. The output is
    // untouched when the item is missing, so a caller has to set it beforehand.
    if (readOnly) *readOnly = (info.st_mode & S_IWUSR) ? 0 : 1;
    return 1;
}

short SYS_FileSetReadOnly(const char* path, short readOnly) {
    if (!SYS_FileExists(path, nullptr)) return 0;
    // The whole mode is replaced: a 0644 file made read-only and then writable again ends as 0600,
    // without its group and other read bits.
    return chmod(path, readOnly ? 0400 : 0600) == 0 ? 1 : 0;
}

short SYS_IsReadOnly(const std::string& folder, const std::string& name) {
    const std::string path = folder + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return 1;
    if (access(path.c_str(), W_OK) != 0) return 1;
    // An empty folder means the current one, and access would fail on an empty path. Renaming
    // changes the folder's entries, so the folder needs write and search permission as well as the
    // file.
    const std::string dir = folder.empty() ? std::string(".") : folder;
    return access(dir.c_str(), W_OK | X_OK) != 0 ? 1 : 0;
}

uint32_t SYS_GetCreator() {
    return Code("Qmrk");
}

void SYS_TypeCreatorCodes(short fileType, uint32_t* type, uint32_t* creator) {
    // The text codes are the starting values and a case overrides what differs; type 32 changes
    // only the creator.
    uint32_t t = Code("TEXT");
    uint32_t c = Code("ttxt");
    switch (fileType) {
    case 1:
        t = c = SYS_GetCreator();
        break;
    case 32:
        c = Code("ART5");
        break;
    case 47:
        t = Code("SW3D");
        c = Code("SHCK");
        break;
    default:
        break;
    }
    if (type) *type = t;
    if (creator) *creator = c;
}

void SYS_SetResourceInfo(const std::string& fullPath, short fileType) {
    struct stat info;
    if (fullPath.empty() || stat(fullPath.c_str(), &info) != 0) {
        SYS_Beep(7);
        return;
    }
    uint32_t type = 0;
    uint32_t creator = 0;
    SYS_TypeCreatorCodes(fileType, &type, &creator);
    // Type first, then creator, eight bytes without a NUL: file type 47 stores "SW3DSHCK".
    char codes[8];
    CodeText(type, codes);
    CodeText(creator, codes + 4);
    if (setxattr(fullPath.c_str(), "user.quillmark.typecreator", codes, sizeof codes, 0) != 0) {
        // A file system without extended attributes keeps no codes; that is not a failure.
        if (errno != ENOTSUP && errno != EPERM) SYS_Beep(7);
    }
}

bool SYS_FileCopy(const std::string& src, const std::string& dst, bool clearReadOnly) {
    if (dst.empty()) return false;
    const int from = open(src.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    // The source is checked before the replacing file is made, so a missing source or a folder
    // never touches the destination.
    if (from < 0 || fstat(from, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (from >= 0) close(from);
        LogCopyError("Can't open file");
        return false;
    }

    // A copy keeps its source's mode, so one of a read-only file is itself replaced next time.
    FILE_ReplacingFile out(dst, FILE_ReadOnlyTarget::replaced);
    if (!out.Good()) {
        close(from);
        LogCopyError("Can't write file");
        return false;
    }

    // fchmod does not apply the umask, so it is taken off here. With umask 022, a 0664 source
    // gives 0644; a 0444 one stays 0444, or becomes 0644 with clearReadOnly.
    mode_t mode = (info.st_mode & 0777) & ~FILE_Umask();
    if (clearReadOnly) mode |= S_IWUSR;
    bool ok = CopyData(from, out.Descriptor());
    // Comes before close, which could overwrite errno.
    if (!ok) out.Fail(errno);
    close(from);
    // Set before Commit, so the file already has its final mode when it appears under the
    // destination name.
    if (ok && fchmod(out.Descriptor(), mode) != 0) {
        out.Fail(errno);
        ok = false;
    }
    if (!ok || !out.Commit()) {
        LogCopyError("Can't write file");
        return false;
    }
    return true;
}

short SYS_FileRename(const char* src, const char* dst) {
    short volume = 0;
    long folder = 0;
    if (!src || !dst || *dst == '\0' || SYS_LocationFromFullPath(src, &volume, &folder) != 1)
        return 0;
    if (renameat2(AT_FDCWD, src, AT_FDCWD, dst, RENAME_NOREPLACE) == 0) return 1;
    // Other errors, such as EEXIST for a name already taken, are final; only a missing or
    // unsupported call goes on to the plain rename.
    if (errno != EINVAL && errno != ENOSYS) return 0;
    // A file system that cannot refuse the replacement itself.
    struct stat info;
    // lstat also finds a link that leads nowhere, which stat would report as missing.
    if (lstat(dst, &info) == 0) return 0;
    return rename(src, dst) == 0 ? 1 : 0;
}

short SYS_RemoveDirectory(const std::string& path) {
    return rmdir(path.c_str()) == 0 ? 0 : 1;
}

short SYS_CreateFolder(const char* path, short force) {
    if (force == 0 && SYS_FolderExists(path)) return 1;
    if (!path || *path == '\0') {
        MSGLOG_AddErrorMsg("SYS_CreateFolder->FSPathMakeRef invalid file name", __FILE__, __LINE__);
        return 0;
    }
    // Only one level is created. "/a/b/" splits into "/a/" and "b", and "/a/" must already be a
    // folder; a bare name without a '/' has no parent here and fails.
    const std::string parent = SYS_GetPathWithoutLastFolder(path);
    struct stat info;
    if (parent.empty() || stat(parent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        MSGLOG_AddErrorMsg("SYS_CreateFolder->FSPathMakeRef", __FILE__, __LINE__);
        return 0;
    }
    const std::string name = SYS_GetLastFolderNameFromFullPath(path);
    if (name.empty()) return 0;
    // The umask reduces 0777. An item already there makes mkdir fail, which is how a forced call
    // on an existing folder comes to answer 0.
    return mkdir((parent + name).c_str(), 0777) == 0 ? 1 : 0;
}
