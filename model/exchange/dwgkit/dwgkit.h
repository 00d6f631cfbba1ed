#pragma once
// Our own DWG/DXF exchange kit: the DXF tokenizer (ASCII and binary, one- and two-byte group
// codes), the kit error with its codes, and the in-memory database the importer walks: header
// variables, the line-type, layer, style and block tables, and the entities of every layout.
// Text is handed on in the program's character set (Mac Roman). Only what the importer reads is
// kept; every count and length read from a file is checked against what remains of it.

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// An integer group's value; a damaged file's value beyond the type's range (or no number) gives
// the fallback instead of an undefined conversion.
template <class Int> Int WholeNumber(double v, Int fallback) {
    // -min is a power of two, exact as a double, where max may round up past the range.
    const double low = double(std::numeric_limits<Int>::min());
    if (!(v >= low && v < -low)) return fallback;
    return Int(v);
}

// The kit's error codes.
enum OdResult : int {
    eOk = 0,
    eCantOpenFile = 11,
    eDwgNotSupported = 12,
    eBadDxfSequence = 13,
    eUnexpectedEnd = 14,
    eBadGroupCode = 15,
    eBadValue = 16,
    eTooBig = 17,
    eNotRegistered = 117,
    eAlreadyRegistered = 144,
};

class OdError : public std::runtime_error {
public:
    OdError(OdResult code, const std::string& description)
        : std::runtime_error(description), m_code(code) {}
    OdResult code() const { return m_code; }
    std::string description() const { return what(); }

private:
    OdResult m_code;
};

// Starts and stops the kit around one import; the count of starts is kept for the tests.
void odInitialize();
void odUninitialize();
int odInitializedCount();

// One group of the file: its code, its value as text, the number when the code is numeric.
struct DxfGroup {
    int code = 0;
    std::string text;
    double number = 0.0;
    long line = 0; // ASCII: the line of the code; binary: the byte offset
};

// What kind of value a group code carries.
enum class DxfValueKind { kString, kDouble, kInt16, kInt32, kInt64, kBool, kBinary };
DxfValueKind DXF_ValueKind(int code);

// The sentinel that opens a binary DXF file.
inline constexpr char kDxfBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";
inline constexpr size_t kDxfBinarySentinelSize = 22; // with its terminating zero
// Whether the bytes begin like a DWG file ("AC10" and two digits).
bool DXF_LooksLikeDwg(const std::string& bytes);
// Whether the bytes look like a DXF file: the binary sentinel, or a first group that is a 0 or
// 999 code followed by SECTION or a comment.
bool DXF_LooksLikeDxf(const std::string& bytes);

// Splits the file into groups; throws OdError naming the line (or byte) and what was expected.
std::vector<DxfGroup> DXF_Tokenize(const std::string& bytes);

// The standard colour palette: RGB of an index 1 to 255 (index 7 is the foreground, given here
// as black for the white drawing background).
struct OdRgb {
    unsigned char r = 0, g = 0, b = 0;
};
OdRgb OD_AciToRgb(int aci);

struct OdGePoint3d {
    double x = 0, y = 0, z = 0;
};

// One entity as read: its kind (the DXF name) and common data, its groups, and the entities
// that follow it (vertices of a polyline, attributes of a block reference).
struct OdDbEntity {
    std::string kind;
    std::string handle;
    std::string layer = "0";
    std::string linetype = "ByLayer";
    int color = 256;     // 0 ByBlock, 256 ByLayer
    int trueColor = -1;  // 0xRRGGBB, -1 none
    int lineWeight = -1; // hundredths of a millimetre; -1 ByLayer, -2 ByBlock, -3 default
    double ltscale = 1.0;
    bool paperSpace = false;
    std::vector<DxfGroup> groups;
    std::vector<OdDbEntity> children;
    std::string sab; // from R2013 a modeler entity's SAB data, kept in the ACDSDATA section

    // The first group of the code; null when absent.
    const DxfGroup* Find(int code) const;
    double Real(int code, double fallback = 0.0) const;
    long Int(int code, long fallback = 0) const;
    std::string Value(int code, const std::string& fallback = std::string()) const;
    // The point of the codes c, c + 10, c + 20 (the first occurrence).
    OdGePoint3d Point(int code, OdGePoint3d fallback = {}) const;
    // Every point of the code in file order (x at code, y at code + 10, z at code + 20).
    std::vector<OdGePoint3d> Points(int code) const;
    // Every value of the code in file order.
    std::vector<double> Reals(int code) const;
    // A modeler entity's SAT text, deciphered from its group 1 lines (each continued by the
    // group 3 values after it), one line end after each; without them its SAB data (empty when
    // it has neither).
    std::string acisOut() const;
};

struct OdDbLinetypeRecord {
    std::string name, description;
    std::vector<double> dashes;
    bool hasTextOrShape = false;
};

struct OdDbLayerRecord {
    std::string name;
    int color = 7; // negative: the layer is off
    int trueColor = -1;
    int flags = 0; // 1 frozen, 4 locked
    std::string linetype = "Continuous";
    int lineWeight = -3;
    bool off() const { return color < 0; }
    bool frozen() const { return (flags & 1) != 0; }
    bool locked() const { return (flags & 4) != 0; }
};

struct OdDbBlockRecord {
    std::string name;
    std::string handle;
    OdGePoint3d origin;
    int flags = 0;
    std::vector<OdDbEntity> entities;
    // Model space and the paper spaces.
    bool isLayout() const;
};

class OdDbDatabase {
public:
    std::map<std::string, DxfGroup> header; // first value group of each $VARIABLE
    std::string version;                    // $ACADVER, "AC1009" when absent
    std::vector<OdDbLinetypeRecord> linetypes;
    std::vector<OdDbLayerRecord> layers;
    std::vector<std::string> styles;
    std::vector<OdDbBlockRecord> blocks;
    std::vector<OdDbEntity> entities; // the ENTITIES section (model and paper space)

    int insunits() const;
    const OdDbLayerRecord* layer(const std::string& name) const;
};

// Reads a DXF file already held in memory into a database; throws OdError.
std::unique_ptr<OdDbDatabase> DXF_ReadDatabase(const std::string& bytes);
// Reads the file at the path; a DWG file, a missing file or a damaged one throw OdError.
std::unique_ptr<OdDbDatabase> DXF_ReadFile(const std::string& path);

// Converts a string of the file (in its code page, or UTF-8 from AC1021 on) to Mac Roman:
// "\U+XXXX" and characters of the code page become their Mac Roman character, and characters
// Mac Roman lacks stay "\U+XXXX". "%%nnn" codes of 128 and above are taken as code-page bytes.
std::string DXF_ToMacRoman(const std::string& text, const std::string& codepage, bool utf8);
// The code points of text in an iconv encoding; a byte that does not convert stands for itself.
std::u32string OD_DecodeText(const std::string& text, const std::string& encoding);
