/*
 * Looks up a path with stat, which follows symbolic links, so a dangling link counts as absent.
 */
#include "modeling/macfiles/sys_files.h"

#include <sys/stat.h>

short SYS_FileExists(const char* path, short* readOnly) {
    if (!path || *path == '\0') return 0;
    struct stat info;
    if (stat(path, &info) != 0) return 0;
    if (readOnly) *readOnly = (info.st_mode & S_IWUSR) ? 0 : 1;
    return 1;
}
