/*
 * Moves raw byte blocks between memory and the C stream that FILEIO_File gives for a file number;
 * a read hands its caller a newly allocated block.
 */
#include "foundation/filestream/fileio.h"
#include "foundation/system/sys_memory.h"
#include "platform/system/sys_files.h"

#include <cstdio>

long SYS_WriteHandle(long file, const char* block, long size) {
    std::FILE* f = FILEIO_File(file);
    if (!f || !block || size < 0) return 0;
    return static_cast<long>(std::fwrite(block, 1, static_cast<std::size_t>(size), f));
}

// Gives 1 and a block of exactly size bytes, or 0 with *block null; a short file counts as
// failure.
short SYS_ReadHandle(long file, char** block, long size) {
    if (!block) return 0;
    *block = nullptr;
    std::FILE* f = FILEIO_File(file);
    if (!f || size < 0) return 0;
    char* data = SYS_CreateLockedHandle(size, 12345);
    if (!data) return 0;
    if (std::fread(data, 1, static_cast<std::size_t>(size), f) != static_cast<std::size_t>(size)) {
        // A block only partly read would pass off the rest as data.
        SYS_FreeLockedHandle(data);
        return 0;
    }
    *block = data;
    return 1;
}

short SYS_GetPICTFile(FileNameSpec*) {
    return 0;
}
