#pragma once
// The exchange kit's writer: a database the export fills (header values, line types, layers,
// text styles, blocks and the model space's entities, each entity its kind, common data and
// value groups) written as ASCII DXF of R12 (AC1009) to 2007 (AC1021). From R13 on every record
// gets a unique handle and its owner, the tables their subclass markers, and the OBJECTS section
// the root, group and layout dictionaries; R12 gets no handles and no markers. Numbers are
// written with 16 significant digits, independent of the locale.

#include "model/exchange/dwgkit/dwgkit.h"

#include <string>
#include <vector>

// The versions the writer knows, in the order of the export's version drop-down.
enum OdDbDxfVersion : int {
    kDxfR12 = 0,
    kDxfR13 = 1,
    kDxfR14 = 2,
    kDxf2000 = 3,
    kDxf2004 = 4,
    kDxf2007 = 5,
};
inline constexpr int kDxfVersionCount = 6;
// "$ACADVER" of a version ("AC1009" ... "AC1021"); null for an unknown one.
const char* OD_AcadVer(int version);

// The sheet of the paper space layout (from 2000 on "Layout1"), from its origin, in paper units.
inline constexpr double kOdSheetWidth = 12, kOdSheetHeight = 9;

// One group of a record as it will be written.
struct OdWrGroup {
    int code = 0;
    std::string value;
};

// An entity to write: the common data and the kind's own groups in file order, subclass
// markers (code 100) among them; R12 drops the markers. Children follow the entity (the
// vertices of a POLYLINE, closed by a SEQEND the writer adds).
struct OdWrEntity {
    std::string kind;
    std::string layer = "0";
    std::string linetype; // empty: ByLayer, not written
    int color = 256;      // 0 ByBlock, 256 ByLayer
    int trueColor = -1;   // 0xRRGGBB; written from 2004 on
    std::vector<OdWrGroup> groups;
    std::vector<OdWrEntity> children;

    OdWrEntity() = default;
    explicit OdWrEntity(std::string k) : kind(std::move(k)) {}
    OdWrEntity& Marker(const char* subclass);
    OdWrEntity& Add(int code, const std::string& text);
    OdWrEntity& Add(int code, const char* text) { return Add(code, std::string(text)); }
    OdWrEntity& Add(int code, double value);
    OdWrEntity& AddInt(int code, long value);
    // x at code, y at code + 10, z at code + 20.
    OdWrEntity& AddPoint(int code, const OdGePoint3d& p);
};

struct OdWrLinetype {
    std::string name, description;
    std::vector<double> dashes; // positive dash, negative gap, 0 a dot
};

struct OdWrLayer {
    std::string name;
    int color = 7;
    int trueColor = -1;
    std::string linetype = "CONTINUOUS";
    bool off = false, frozen = false, locked = false;
};

struct OdWrBlock {
    std::string name;
    OdGePoint3d base;
    bool anonymous = false; // a dimension's picture ("*D" names)
    std::vector<OdWrEntity> entities;
};

// An in-memory output stream of the writer; the caller puts its bytes where they belong.
class OdWrFileBuf {
public:
    void putBytes(const std::string& s) { m_bytes += s; }
    const std::string& bytes() const { return m_bytes; }
    void reserve(size_t n) { m_bytes.reserve(n); }

private:
    std::string m_bytes;
};

// A text style record: its font file (a shape file's shapes when shapeFile) and last height.
struct OdWrTextStyle {
    std::string name, font = "txt";
    double lastHeight = 0.2;
    bool shapeFile = false;
};

class OdWrDatabase {
public:
    // A new database's defaults: layer 0, the line types ByBlock, ByLayer and CONTINUOUS, the
    // text style STANDARD, the dimension style STANDARD, model and paper space.
    OdWrDatabase();

    // Header values the export sets.
    int insunits = 1;    // 1 inches, 2 feet, 4 mm, 5 cm, 6 m
    int measurement = 0; // 0 imperial, 1 metric
    OdGePoint3d extMin, extMax;
    std::string summary; // written as a 999 comment at the top

    std::vector<OdWrLinetype> linetypes; // beyond the three standard ones
    std::vector<OdWrLayer> layers;       // layer "0" first
    std::vector<OdWrTextStyle> styles;   // text styles beyond STANDARD
    std::vector<std::string> appIds;     // registered applications beyond ACAD
    std::string paperLayout = "Layout1"; // the paper space layout's name (from 2000 on)
    std::vector<OdWrBlock> blocks;       // user blocks (not the layouts)
    std::vector<OdWrEntity> entities;    // model space
    std::vector<OdWrEntity> paper;       // paper space (its viewports), written from R13 on

    // The layer of the name, made with the defaults when missing.
    OdWrLayer& addLayer(const std::string& name);
    bool hasLayer(const std::string& name) const;
    bool hasLinetype(const std::string& name) const;
    bool hasBlock(const std::string& name) const;
    OdWrBlock& addBlock(const std::string& name, const OdGePoint3d& base);
    // The next unused "*D<n>" name for a dimension's block.
    std::string nextDimBlockName();

    // Writes the whole file as ASCII DXF of the version with precision significant digits;
    // throws OdError for an unknown version or a binary request.
    void writeFile(OdWrFileBuf& stream, int ascii, int version, bool binary, int precision) const;

private:
    int m_dimBlocks = 0;
};

// A new database; defaults true gives the standard tables, measurement 0 imperial, 1 metric.
std::unique_ptr<OdWrDatabase> createDatabase(bool defaults, int measurement);

// The text of a number with the given significant digits, "C" form ("." decimal, no grouping).
std::string OD_FormatReal(double value, int precision = 16);
// The nearest standard colour index (1 to 255) of an RGB colour; black and white give 7.
int OD_NearestAci(int r, int g, int b);
// Converts program text (Mac Roman) to the file's: UTF-8 when utf8, else Windows-1252 with
// "\U+XXXX" for characters the code page lacks.
std::string OD_FromMacRoman(const std::string& text, bool utf8);
// The SAT text as the ciphered lines of a 3DSOLID, BODY or REGION (each character mirrored,
// as the format wants): one string a line.
std::vector<std::string> OD_CipherSat(const std::string& sat);
// Adds the ciphered SAT to the entity: group 1 per line, lines past 255 characters continued in
// group 3.
void OD_AddAcisGroups(OdWrEntity& entity, const std::string& sat);
