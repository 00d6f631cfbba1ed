/*
 * Maps file-type ids to extensions and descriptions, and extensions back to ids, by linear search
 * of one constant table. The lookups by id share a search and a copy step, while the extension and
 * open-dialog lookups walk the rows themselves. Since ids and extensions repeat, row order decides
 * the answers, and an id does not always survive a trip through its extension.
 */
#include "model/filemgr/filetypes.h"

#include "foundation/base/strutil.h"

#include <algorithm>
#include <cstring>

namespace {

struct TypeExtRow {
    short id;
    const char* ext;
    const char* desc;
};

// A new row placed before another with the same extension takes that extension over in
// FILE_ExtToType. For example "bmp" stands under 19, 62, 66, 67, 80 and 85 and answers 19, and
// "dwg" answers 18, not 64.
const TypeExtRow TypeExt[] = {
    {0, "*", "All Files"},
    {1, "vq3", "Quillmark files (Binary)"},
    {2, "asc", "Quillmark files (ASCII)"},
    {16, "lnr", "Lanrek 3 (Binary)"},
    {3, "dxf", "DXF"},
    {18, "dwg", "DWG"},
    {4, "sat", "ACIS SAT"},
    {6, "igs", "IGES"},
    {34, "stp", "STEP"},
    {37, "prt*", "ProE prt"},
    {7, "fac", "Facet"},
    {15, "spl", "Spline"},
    {5, "stl", "3D Systems"},
    {14, "wrl", "Virtual Reality Modelling Language"},
    {36, "cgm", "Computer Graphics Metafile"},
    {63, "pdf", "Portable Document Format"},
    {31, "raw", "Raw Triangles"},
    {32, "ai", "Adobe Illustrator"},
    {33, "3ds", "3D Studio"},
    {45, "cob", "Caligari Truespace"},
    {48, "obj", "Maya/Alias"},
    {46, "3dm", "Rhino"},
    {17, "qm", "Quad Mesh"},
    {12, "eps", "Encapsulated Postscript"},
    {19, "bmp", "Windows Bitmap"},
    {20, "tga", "Targa"},
    {21, "tif", "TIFF"},
    {22, "jpeg", "JPEG"},
    {23, "lwi", "LightWorks Image"},
    {74, "lwi", "All LightWorks formats"},
    {10, "mov", "Movie"},
    {8, "pct", "PICT"},
    {24, "pwm", "PW Material Definition"},
    {25, "pwf", "PW Foreground Definition"},
    {26, "pwb", "PW Background Definition"},
    {27, "pwd", "PW Decal Definition"},
    {9, "aif", "AIFF"},
    {11, "???", "3DMF"},
    {13, "bin", "Raw Binary"},
    {28, "mov", "QTVR Panoramic Movie"},
    {29, "mov", "QTVR Object Movie"},
    {30, "log", "Data Log"},
    {39, "mov", "QT Walk Through Movie"},
    {40, "mov", "QT Fly By Movie"},
    {41, "mov", "QT Paths Movie"},
    {65, "mov", "QT Static Movie"},
    {56, "o2c", "O2C"},
    {47, "w3d", "Macromedia"},
    {51, "g", "Granite One"},
    {54, "neu", "Neutral"},
    {53, "vda", "VDA"},
    {52, "shlb", "System Dyn Library"},
    {57, "ln6", "Lanrek 6 (Binary)"},
    {58, "mtx", "Viewpoint Media"},
    {60, "c3d", "Vidurida Part"},
    {44, "dat", "Surface Grid"},
    {59, "pw", "Lanrek Solids"},
    {64, "dwg", "Autocad"},
    {43, "txt", "ASCII text"},
    {62, "bmp", "Picture"},
    {66, "bmp", "2D Image"},
    {68, "jpg", "JPG"},
    {22, "jpeg", "JPEG"},
    {69, "png", "PNG"},
    {69, "png", "PNG"},
    {75, "pbm", "PBM"},
    {76, "pgm", "PGM"},
    {70, "ppm", "PPM"},
    {71, "xbm", "XBM"},
    {72, "xpm", "XPM"},
    {67, "bmp", "2D Image"},
    {77, "lwi", "LightWorks Image"},
    {78, "tga", "Targa"},
    {79, "tif", "TIFF"},
    {80, "bmp", "Background"},
    {81, "gif", "GIF"},
    {82, "hdr", "HDR"},
    {83, "ico", "ICO"},
    {84, "wbmp", "WBMP"},
    {85, "bmp", "Alpha"},
    {86, "cut", "CUT"},
    {87, "g3", "FAXG3"},
    {88, "iff", "IFF"},
    {89, "lbm", "LBM"},
    {90, "jng", "JNG"},
    {91, "koa", "KOA"},
    {92, "mng", "MNG"},
    {93, "pcd", "PCD"},
    {94, "pcx", "PCX"},
    {95, "psd", "PSD"},
    {96, "ras", "RAS"},
    {97, "sgi", "SGI"},
    {98, "ccad", "Claris CAD"},
};

// The rows are not sorted by id, so this cannot become a binary search; the row returned stays
// valid for the whole run.
const TypeExtRow* FindId(short id) {
    for (const TypeExtRow& row : TypeExt)
        if (row.id == id) return &row;
    return nullptr;
}

const char* CopyOut(const char* text, char* buf, unsigned len) {
    // This test must come before the length is worked out: with len 0, len - 1 would wrap round to
    // a huge unsigned value.
    if (!buf || len == 0) return text;
    // A text that is too long is cut without notice: "jpeg" with len 4 is stored as "jpe" and the
    // zero.
    const std::size_t length = std::min<std::size_t>(std::strlen(text), len - 1);
    std::memcpy(buf, text, length);
    buf[length] = '\0';
    return buf;
}

} // namespace

// An unknown id leaves buf untouched, so the result has to be tested before buf is read.
const char* FILE_TypeToExt(short id, char* buf, unsigned int len) {
    const TypeExtRow* row = FindId(id);
    return row ? CopyOut(row->ext, buf, len) : nullptr;
}

const char* FILE_TypeToDesc(short id, char* buf, unsigned int len) {
    const TypeExtRow* row = FindId(id);
    return row ? CopyOut(row->desc, buf, len) : nullptr;
}

// Spellings are separate entries: "jpeg" gives 22 but "jpg" gives 68.
short FILE_ExtToType(const char* ext) {
    if (!ext) return -1;
    for (const TypeExtRow& row : TypeExt)
        if (STR_ICompare(row.ext, ext, -1)) return row.id;
    return -1;
}

std::vector<std::string> FILE_OpenFilePatterns(short kind) {
    std::vector<std::string> out;
    if (kind == 0) return out;
    // Kind 16 yields "lnr" and "ln6", while kind 57 on its own yields just "ln6".
    const std::vector<short> types =
        kind == 16 ? std::vector<short>{16, 57} : std::vector<short>{kind};
    for (const TypeExtRow& row : TypeExt) {
        if (std::find(types.begin(), types.end(), row.id) == types.end()) continue;
        // "???" stands for a type whose files carry no known extension.
        if (std::strcmp(row.ext, "???") == 0 || std::strcmp(row.ext, "*") == 0) continue;
        // Compares the text, so an id with repeated rows adds its extension once: 69 has two rows
        // but gives a single "png".
        if (std::find(out.begin(), out.end(), row.ext) == out.end()) out.push_back(row.ext);
    }
    return out;
}
