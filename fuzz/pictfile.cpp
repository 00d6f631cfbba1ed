// Random bytes as a PICT file placed as a picture (File > Open of a PICT): the file read, its
// picture made and the picture entity built from it must neither crash nor read out of bounds;
// a file refused allocates nothing, and a picture made has a size, at most the pictures' limit
// a side.
#include "foundation/system/sys_memory.h"
#include "model/annotations/pict.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_pict.h"
#include "platform/system/sys_pictfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_pictfile-" + std::to_string(getpid()) + ".pct";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) return 0;
    FileNameSpec spec(path.c_str());
    short w = 0, h = 0;
    char* block = nullptr;
    const long n = SYS_ReadPictFileHandle(&spec, 0, 0, &w, &h, &block);
    std::remove(path.c_str());
    if (n <= 0) {
        if (block) std::abort();
        return 0;
    }
    if (!block || w <= 0 || h <= 0) std::abort();
    const PicHandle pic = SYS_NewPicture(reinterpret_cast<unsigned char*>(block), size_t(n));
    SYS_FreeLockedHandle(block);
    if (!pic) return 0;
    PictClass picture(long(pic), n, 1, &spec, 0, 0, 1, false);
    SYS_KillPicture(pic);
    if (!picture.Invalid() && (picture.Width() <= 0 || picture.Height() <= 0 ||
                               picture.Width() > kPictMaxSide || picture.Height() > kPictMaxSide))
        std::abort();
    return 0;
}
