#pragma once
// The object records of the legacy format: the object header every drawable object starts
// with, the geometric objects (lines, the arc family, ellipses, chains, splines, NURBS
// surfaces, lights, walls, volumes, groups, symbol instances), the class dispatch that reads a
// record into its object and hands it to the drawing, and the writer of one record.
//
// Each record routine serves both directions through ioFormat; fields that a record's version
// lacks keep the values the record's constructor gives them. Records own what they hold; the
// routines answer the result of their last ioFormat (-1 when the stream failed).

#include "model/exchange/lanrek/lkio.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Object header flags (gobject::flags) and arrow bits (the arrow words of lines and arcs).
inline constexpr uint16_t LK_FLAG_THIRD = 0x0001;
inline constexpr uint16_t LK_FLAG_POINTS = 0x0020;    // points shown
inline constexpr uint16_t LK_FLAG_CLOSED = 0x0400;    // arcs: a closed circle
inline constexpr uint16_t LK_FLAG_NOQUARTER = 0x0800; // arcs: the quarter vector is kept as is
inline constexpr uint16_t LK_FLAG_LOCKED = 0x2000;
inline constexpr uint16_t LK_ARROW_START = 0x4000;
inline constexpr uint16_t LK_ARROW_END = 0x8000;
inline constexpr int32_t LK_SPLINE_MAX_POINTS = 100000;
inline constexpr long LK_ATTR_BLOCK_MAX = 32767;

// Writes the member records of a group, wall, hatch or volume (or the trim data of a NURBS
// surface) in the middle of the owner's record.
using lkWriteMembers = std::function<void(io_buf*)>;

struct lkAttribute {
    std::string name; // at most 255 characters
    std::string value;
    bool operator==(const lkAttribute&) const = default;
};

// The attribute block of an object header (header version 3).
struct lkAttrBlock {
    std::vector<lkAttribute> entries;
    // Bytes of the block in its one-allocation form: 8, 4 per entry (the count rounded up to
    // an even number), the texts (rounded up to a multiple of 8).
    static long Size(long count, long textBytes);
    bool operator==(const lkAttrBlock&) const = default;
};

// The object header. Records are held through it by callers that keep records of several
// kinds, so it is destroyed through its virtual destructor.
struct gobject {
    explicit gobject(uint16_t id) : classId(id) {}
    virtual ~gobject() = default;
    gobject(const gobject&) = default;
    gobject& operator=(const gobject&) = default;
    gobject(gobject&&) = default;
    gobject& operator=(gobject&&) = default;

    uint16_t classId;
    uint8_t spare = 255; // not stored in files
    uint16_t flags = 0;
    uint8_t pen = 0x40; // bits 0-4 line pattern, bits 5-7 line weight
    uint8_t color = 0;  // index into the legacy colour palette
    uint8_t tag = 0;    // the sheet view the object belongs to (0: all)
    uint8_t layer = 0;  // index into the layer map
    std::optional<lkAttrBlock> attributes;
    int32_t objectId = 0; // files keep the low 24 bits

    int Pattern() const { return pen & 0x1F; }
    int Weight() const { return pen >> 5; }
    void SetPen(int pattern, int weight) {
        pen = static_cast<uint8_t>((pattern & 0x1F) | ((weight & 7) << 5));
    }
};

struct lkLine : gobject {
    lkLine() : gobject(LKC_LINE) {}
    double start[3]{};
    double end[3]{};
    int8_t patternBytes[2]{0, 16};
    float patternScale = 1.0f;
    uint16_t arrows = 0; // LK_ARROW_START, LK_ARROW_END; the low byte is the arrow kind
    float arrowSize = 0.0f;
};

// Arcs of classes 28 (arc), 29 (three-point), 30 (tangent) and 31 (centre).
struct lkArc : gobject {
    explicit lkArc(uint16_t id = LKC_ARC);
    double center[3]{};
    double start[3]{};
    double end[3]{};
    double quarter[3]{}; // in the arc's plane, at right angles to the start radius
    double further[3]{}; // the entity's second defining point, or the normal (centre arcs)
    double radius = 1.0;
    double sweep = 1.0; // version 0: the absolute sweep, in turns
    uint16_t arrows = 0;
    float arrowSize = 0.0f;
    double extra[3]{}; // one more point, (0, 0, 1) for centre arcs; not stored in files
};

struct lkEllipse : gobject {
    lkEllipse() : gobject(LKC_ELLIPSE) {}
    double matrix[9]{};         // rows; columns: the x-axis vector, the y-axis vector, the centre
    long double startAngle = 0; // radians
    long double endAngle = 0;
    int16_t values[2]{}; // values[0] bit 0: drawn from the centre
    // Derived when read.
    double cosStart = 0, sinStart = 0, cosEnd = 0, sinEnd = 0;
    double rowAngle[3]{};
};

struct lkChain : gobject {
    lkChain() : gobject(LKC_CHAIN) {}
    std::vector<double> points; // x, y, z of each point
    int32_t Count() const { return static_cast<int32_t>(points.size() / 3); }
};

struct lkSpline : gobject {
    lkSpline() : gobject(LKC_SPLINE) { ReallocSpline(5, 1); }
    lkSpline(const lkSpline& other);
    lkSpline& operator=(const lkSpline& other);
    lkSpline(lkSpline&&) noexcept = default;
    lkSpline& operator=(lkSpline&&) noexcept = default;
    ~lkSpline();

    int16_t order = 4;
    int16_t degree = 3;
    int32_t count = 0;
    int32_t capacity = 0;
    int16_t lastKnot = 0;
    int16_t splineFlags = 1; // 1 rational, 2 breakpoint form, 4 written by this system
    // capacity entries each (weighted points are stored as (w x, w y, w z) and w).
    std::vector<double> x, y, z, w;
    std::vector<double> knots;      // capacity + order + 1 entries
    std::unique_ptr<lkSpline> next; // the continuation record

    // Grows the arrays to count points when the capacity is below it; with clear all entries
    // become 0, otherwise only the new ones.
    void ReallocSpline(int32_t points, short clear);
};

struct lkNurbSurf : gobject {
    lkNurbSurf() : gobject(LKC_NURBSURF) {}
    int32_t orderU = 0, orderV = 0;
    int32_t countU = 0, countV = 0; // rows, points per row
    int32_t isoU = 0, isoV = 0;     // the two further counts
    uint8_t surfFlags = 0;          // 1 rational, 2 trimmed
    std::vector<int8_t> pointBytes; // countU * countV, row by row
    std::vector<double> points;     // 3 per point
    std::vector<double> weights;
    std::vector<double> knotsU; // countU + orderU
    std::vector<double> knotsV; // countV + orderV
    lkWriteMembers writeTrims;  // writing: the trim data of a trimmed surface
};

struct lkLight : gobject {
    lkLight() : gobject(LKC_LIGHT) {}
    int8_t kind = 0;
    double intensity = 0.5;
    double color[3]{1, 1, 1};
    double position[3]{};
    double aim[3]{};
    double last = 0;
};

struct lkWall : gobject {
    lkWall() : gobject(LKC_WALL) {}
    double points[2][3]{};
    long double value = 0;
    int16_t side = 0;
    uint8_t wallFlags = 0;
    int32_t memberCount = 0;
    lkWriteMembers writeMembers;
};

struct lkVolume : gobject {
    lkVolume() : gobject(LKC_VOLUME) {}
    int32_t values[2]{}; // written as the owner's iso-line counts
    int32_t memberCount = 0;
    double transform[12]{};      // read and not used
    lkWriteMembers writeMembers; // each member: its kind byte (1 curve, 0 surface), its record
};

struct lkClump : gobject {
    lkClump() : gobject(LKC_CLUMP) {}
    int32_t memberCount = 0;
    double transform[12]{}; // three rows of four; written as the identity
    lkWriteMembers writeMembers;
};

struct lkInstance : gobject {
    lkInstance();
    lkString name; // through the 'Y' extension
    double transform[16]{};
    lkString texts[2];
};

// Record routines.
int gobjectIO(gobject* object, io_buf* io);
int vertexIO(double** point, io_buf* io);
int lineIO(lkLine* record, io_buf* io);
int arcIO(lkArc* record, io_buf* io);
int arc3PtIO(lkArc* record, io_buf* io);
int arcTanIO(lkArc* record, io_buf* io);
int arcCtrIO(lkArc* record, io_buf* io);
int ellipseIO(lkEllipse* record, io_buf* io);
int chainIO(lkChain* record, io_buf* io);
int splineIO(lkSpline* record, io_buf* io);
int nurbSurfIO(lkNurbSurf* record, io_buf* io);
int lightIO(lkLight* record, io_buf* io);
int wallIO(lkWall* record, io_buf* io);
int volumeIO(lkVolume* record, io_buf* io);
int clumpIO(lkClump* record, io_buf* io);
int instanceIO(lkInstance* record, io_buf* io);

// The quarter vector of an arc from its centre, start point and the given normal.
void arcCalcQuart(lkArc* record, const double* normal);
// Sets the orders, counts and flags and sizes the arrays of a NURBS surface record (weights
// 1.0, everything else 0).
void nurbSurfAlloc(lkNurbSurf* record, int kU, int kV, int nU, int nV, int iU, int iV, int flags);
// Normalises a knot vector read from a spline record.
void NormalizeKnots(double* knots, int count);

// Reads the content of a record of the class into its object and hands it to the drawing
// (lkDrawing::Object and the member events); records of other classes are not read. 1 when
// the class is one it reads, else 0.
int objIO(uint16_t classId, io_buf* io);
// Member records of a container (and of a group of the 'G' list): read one after another until
// the count or the end status, each bracketed for the drawing (BeginMember, and EndMember unless
// the reading ended; MembersCut when it ended before the count in a file not found damaged).
void readMembers(io_buf* io, int32_t count);
// Writes one object record (header and content); the record's class id picks the routine.
// The bytes written, -1 when writing failed.
int objWrite(gobject& record, io_buf* io);
