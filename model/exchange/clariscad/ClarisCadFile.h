#pragma once
// The image of a ClarisCAD drawing file: the file header, the drawing database with its tables,
// its nine blocks and its layers with their object data, and the parse of the objects into
// entity records. Every count, size and offset the file gives is checked against the file or the
// block it points into before anything is allocated or read: a file that cannot hold what it
// claims is refused with the reason in error().

#include "model/exchange/clariscad/ClarisBinary.h"
#include "model/exchange/clariscad/ClarisQList.h"
#include "model/exchange/clariscad/ClarisRecords.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct DPObj;

struct SysInfo {
    int16_t s0 = 0, s2 = 0;
    int32_t l4 = 0, l8 = 0;
    int16_t s12 = 0;
    int32_t l14 = 0;
    int8_t c18 = 0, c19 = 0;
    unsigned char rest[108] = {};
    bool Read(FILE* file);
};

struct FileHdr {
    char magic[4] = {' ', ' ', ' ', ' '};
    int16_t s4 = 0, s6 = 0;
    unsigned char spare[120] = {};
    SysInfo info;
    bool prefixed = false; // the header followed a 128-byte prefix
    bool Read(FILE* file);
    // Whether four bytes are one of the two magics.
    static bool IsMagic(const unsigned char* bytes);
};

struct DBState {
    int32_t l0 = 0, l4 = 0;
    FixRct r1, r2;
    bool Read(FILE* file);
};

struct DocRuler {
    int32_t l0 = 0;
    double d1 = 0, d2 = 0;
    int16_t s = 0;
    char c1 = ' ', c2 = ' ';
    static constexpr long kSize = 24;
    bool Read(FILE* file);
};

struct DocPen {
    int32_t l0 = 0;
    int32_t width = 0; // fixed, points
    int16_t s1 = 0, s2 = 0;
    static constexpr long kSize = 12;
    bool Read(FILE* file);
};

struct DshIntLst {
    int32_t l[6] = {};
    bool Read(FILE* file);
};

struct DashPat {
    int32_t l0 = 0;
    DshIntLst intervals;
    static constexpr long kSize = 28;
    bool Read(FILE* file);
};

struct DocArrow {
    int32_t l0 = 0;
    int16_t s = 0;
    int32_t l1 = 0, l2 = 0;
    static constexpr long kSize = 14;
    bool Read(FILE* file);
};

struct LayState {
    int32_t l[3] = {};
    FixRct r1, r2;
    bool Read(const unsigned char** cursor);
};

struct Layer {
    int32_t l0 = 0, l1 = 0;
    int32_t objectCount = 0;
    int32_t l3[4] = {};
    LayState s1, s2;
    int32_t dataSize = 0;
    int32_t l31 = 0;
    std::vector<unsigned char> data; // the object headers
    static constexpr long kSize = 128;
    // Decodes the record from the cursor, then reads its object data from the stream; false,
    // with the reason, for a count or size the data or the file cannot hold, or a short read.
    bool Read(const unsigned char** cursor, FILE* file, long remaining, std::string& error);
};

class DBaseRec {
public:
    DBaseRec() = default;
    ~DBaseRec();
    DBaseRec(const DBaseRec&) = delete;
    DBaseRec& operator=(const DBaseRec&) = delete;

    // fileSize bounds every count and size; false with the reason in error.
    bool Read(FILE* file, long fileSize, std::string& error);

    const std::vector<unsigned char>& ExtData() const { return blocks[5]; }
    const std::vector<unsigned char>& TextData() const { return blocks[6]; }
    // Half the width of the object's pen (16.16 points); 0 for a pen outside the table.
    int32_t PenWidth(const DPObj& object) const;
    // The font, size and face of a text style; 0 for an index outside the table.
    int16_t StFont(long index) const;
    int16_t StSize(long index) const;
    int16_t StFace(long index) const;

    int16_t fixed[16] = {}; // the 16 shorts of the fixed part
    int16_t LayerCount() const { return fixed[1]; }
    int16_t LayerNumber() const { return fixed[15]; }
    int16_t DefaultLayer() const { return fixed[14]; }
    int32_t longs[4] = {};
    FixRct r1, r2;
    DBState st1, st2;
    int32_t kept[5] = {};
    int32_t blockSizes[9] = {};
    int32_t tail[2] = {};

    std::vector<DocRuler> rulers;
    std::vector<DocPen> pens;
    std::vector<DashPat> dashes;
    std::vector<DocArrow> arrows;
    std::vector<ciSTElement> styles;
    std::vector<unsigned char> blocks[9];
    long blockAt[9] = {};     // where each block starts in the file
    ClarisCad::QList layers;  // Layer*, owned
    ClarisCad::QList objects; // EntBase*, owned: the top-level objects
};

class ClarisCADFile {
public:
    explicit ClarisCADFile(const char* path);
    ~ClarisCADFile();
    ClarisCADFile(const ClarisCADFile&) = delete;
    ClarisCADFile& operator=(const ClarisCADFile&) = delete;

    // The header and the database; false when the stream is not open or the file is refused.
    bool Read(const char* path);
    // Every layer's objects into the database's object list; false without layers or for
    // groups nested deeper than the conversion can follow.
    bool Parse();

    const std::string& error() const { return m_error; }
    // The log lines of the objects dropped because a record they need is outside its block or
    // damaged, each naming the object and its record's place in the file.
    const std::vector<std::string>& dropped() const { return m_dropped; }
    // How many were dropped by each reason's kind (ClarisDrop::kind), in the order first met.
    const std::vector<std::pair<std::string, long>>& droppedBy() const { return m_droppedBy; }
    // The objects of kinds the reader does not read (garbage in a damaged file reads as such).
    long unread() const { return m_unread; }
    // The objects the layers' own counts hold (deleted ones and group ends aside; an object
    // marked deleted by a damaged flag word is counted, and dropped).
    long found() const { return m_found; }
    // The bytes past the end of what the database lays out.
    long unreached() const { return m_unreached; }

    FileHdr header;
    DBaseRec db;
    FILE* stream = nullptr;

private:
    std::string m_error;
    std::vector<std::string> m_dropped;
    std::vector<std::pair<std::string, long>> m_droppedBy;
    long m_unread = 0;
    long m_found = 0;
    long m_unreached = 0;
};

// The file image of the import in progress; null otherwise.
extern ClarisCADFile* clarisFile;
