#include "model/filemgr/native_save.h"

#include "foundation/applog/msglog.h"
#include "foundation/basics/replacefile.h"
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
    case EEXIST:
        return -39;
    default:
        return -34;
    }
}

short Failed(int error, std::string const& what) {
    if (globals) globals->m_errorCode = ErrorCode(error);
    MSGLOG_AddErrorMsg(what.c_str(), __FILE__, __LINE__);
    return 0;
}

} // namespace

short NATIVE_SaveFailed(int error, const char* what) {
    return Failed(error, what ? what : "Save failed");
}

short NATIVE_SaveDrawing(const char* path, char mode, unsigned char selectionOnly,
                         const char* setAside) {
    if (!path || !*path || (mode != 1 && mode != 2)) return Failed(EINVAL, "Save: no file name");
    // A save cut short leaves its temporary file beside the drawing: this one clears it away.
    // The file commands ask before a read-only drawing is written over.
    FILE_ReplacingFile out(path, FILE_ReadOnlyTarget::replaced);
    const std::string& target = out.Target();
    if (!out.Good()) {
        const size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
        return Failed(out.Error(), "Save: cannot create a file in " + folder);
    }
    // The typed stream opens the file by its name; Commit syncs what it wrote all the same.
    const long stream = FILEIO_open_file(mode, FILEIO_WRITE, out.Temporary().c_str(), nullptr, 1);
    if (!stream) return Failed(errno, "Save: cannot open " + out.Temporary());
    if (!writedatabase(nullptr, selectionOnly, stream, mode))
        return Failed(ENOSPC, "Save: writing " + target + " failed; the old file is kept");
    // The old file keeps its name until the rename: its set-aside copy is no longer needed.
    if (setAside && *setAside) unlink(setAside);
    if (!out.Commit()) return Failed(out.Error(), "Save: cannot replace " + target);
    return 1;
}
