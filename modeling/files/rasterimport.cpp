/*
 * Decides whether a file is a raster image and makes a picture of one. The first bytes are matched
 * against a signature table, and only when none fits does the extension choose the type. Both ways
 * end in a type id or -1, and the picture reader turns away a -1 before PictClass is given the
 * file.
 */
#include "modeling/files/rasterimport.h"

#include "modeling/base/filemgr/filetypes.h"
#include "modeling/cad_entities/misc/pict.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// Only the types the picture's image reader can decode.
constexpr short kRasterTypes[] = {19, 20, 21, 22, 68, 69, 70, 71, 72, 75, 76, 78, 79, 81,
                                  82, 83, 84, 86, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97};

// The length is stored because some signatures contain a zero byte, where strlen would stop short.
struct Signature {
    short type;
    size_t at;
    const char* bytes;
    size_t length;
};

// Signatures too short to tell (BMP's "BM", ICO's zeros) are left to the extension.
const Signature kSignatures[] = {
    {69, 0, "\x89PNG\r\n\x1a\n", 8},
    {68, 0, "\xff\xd8\xff", 3},
    {81, 0, "GIF87a", 6},
    {81, 0, "GIF89a", 6},
    {21, 0, "II*\0", 4},
    {21, 0, "MM\0*", 4},
    {82, 0, "#?RADIANCE", 10},
    {82, 0, "#?RGBE", 6},
    {95, 0, "8BPS", 4},
};

} // namespace

std::span<const short> FILE_RasterTypes() {
    return kRasterTypes;
}

bool FILE_IsRasterType(short type) {
    return std::find(std::begin(kRasterTypes), std::end(kRasterTypes), type) !=
           std::end(kRasterTypes);
}

// The length test comes before the compare, so a short buffer is never read past its end: four
// bytes of the eight-byte PNG signature give -1.
short FILE_RasterTypeOfBytes(unsigned char const* bytes, size_t n) {
    if (!bytes) return -1;
    for (Signature const& s : kSignatures)
        if (n >= s.at + s.length && std::memcmp(bytes + s.at, s.bytes, s.length) == 0)
            return s.type;
    return -1;
}

short FILE_RasterTypeOfFile(const char* path) {
    if (!path) return -1;
    // Sixteen bytes cover the longest signature in the table, which has ten.
    unsigned char head[16] = {};
    size_t n = 0;
    if (std::FILE* f = std::fopen(path, "rb")) {
        n = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    } else {
        return -1;
    }
    const short bySignature = FILE_RasterTypeOfBytes(head, n);
    if (bySignature >= 0) return bySignature;
    // The dot is sought after the last slash, so /a.b/noext has no extension and gives -1.
    const char* slash = std::strrchr(path, '/');
    const char* dot = std::strrchr(slash ? slash : path, '.');
    if (!dot) return -1;
    const short byExtension = FILE_ExtToType(dot + 1);
    // The table also knows types that are not raster images; those become -1 here.
    return FILE_IsRasterType(byExtension) ? byExtension : -1;
}

PictClass* FILE_ReadRasterPicture(const char* path) {
    if (!path || FILE_RasterTypeOfFile(path) < 0) return nullptr;
    auto* picture = new (std::nothrow) PictClass(path);
    // A matching type does not prove that the file decodes, so the finished picture is asked. The
    // caller owns what is returned.
    if (picture && picture->Invalid()) {
        delete picture;
        return nullptr;
    }
    return picture;
}
