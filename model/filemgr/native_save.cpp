#include "model/filemgr/native_save.h"

#include "foundation/applog/msglog.h"
#include "foundation/basics/besidefile.h"
#include "foundation/filestream/fileio.h"
#include "model/filemgr/native_writer.h"
#include "model/globals/globals.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

short ErrorCode(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return -43;
    case EACCES:
    case EPERM:
    case EROFS:
        return -45;
    default:
        return -34;
    }
}

short Failed(int error, std::string const& what) {
    if (globals) globals->m_errorCode = ErrorCode(error);
    MSGLOG_AddErrorMsg(what.c_str(), __FILE__, __LINE__);
    return 0;
}

// The file a path names: a symbolic link is followed so that the link stays.
std::string Target(const char* path) {
    char resolved[PATH_MAX];
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && realpath(path, resolved)) return resolved;
    return path;
}

void SyncFolder(std::string const& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

} // namespace

short NATIVE_SaveDrawing(const char* path, char mode, unsigned char selectionOnly,
                         const char* setAside) {
    if (!path || !*path || (mode != 1 && mode != 2)) return Failed(EINVAL, "Save: no file name");
    const std::string target = Target(path);
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    // A save cut short leaves its temporary file beside the drawing: this one clears it away.
    std::string temporary;
    const int fd = FILE_OpenTemporaryBeside(target, &temporary);
    if (fd < 0) return Failed(errno, "Save: cannot create a file in " + folder);
    close(fd);

    const long stream = FILEIO_open_file(mode, FILEIO_WRITE, temporary.c_str(), nullptr, 1);
    if (!stream) {
        const int error = errno;
        unlink(temporary.c_str());
        return Failed(error, "Save: cannot open " + temporary);
    }
    if (!writedatabase(nullptr, selectionOnly, stream, mode)) {
        unlink(temporary.c_str());
        return Failed(ENOSPC, "Save: writing " + target + " failed; the old file is kept");
    }
    // The old file keeps its name until the rename: its set-aside copy is no longer needed.
    if (setAside && *setAside) unlink(setAside);
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return Failed(error, "Save: cannot replace " + target);
    }
    SyncFolder(folder);
    return 1;
}
