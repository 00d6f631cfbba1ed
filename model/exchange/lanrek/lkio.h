#pragma once
// The record layer of the legacy family format (the older product family's 2D/3D drawings).
//
// File layout: a 64-byte header of big-endian 32-bit words (magic word with the units code in
// its low nibble, format version, object-area offset, the offsets of sections 1 to 6), the
// object area from offset 64 (the document stream, ended by the record header -1, -1), then
// the six sections in the order 6, 4, 3, 2, 5, 1. Everything after the header is made of compact
// integers, compact reals and escaped byte strings.
//
// Every record routine describes its record once, with ioFormat and pointers to the fields; the
// open file's mode decides whether the fields are read or written. A record is a header of two
// compact integers (class index, content length) and its content; records are assembled in
// memory buffers so that the length can precede them, and a record longer than one buffer
// (32512 bytes) carries an index-table entry number instead of its length.
//
// Reading never trusts the file: every count that sizes an allocation is checked against the
// bytes left in the record (or the file) first, and a file found damaged stops the reading with
// ioDamaged set. Writing goes to a temporary file beside the target, renamed over it only when
// every write succeeded.

#include "foundation/basics/replacefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class EntData;
class lkDrawing;
struct gobject;
struct lkStyle;

// Header.
inline constexpr uint32_t LK_MAGIC = 0x00ABCDE0u;
inline constexpr uint32_t LK_MAGIC_OLD = 0x00ABCDEFu; // written for format versions 0 to 2
inline constexpr long LK_HEADER_SIZE = 64;
inline constexpr uint32_t LK_MAX_VERSION = 6;   // the newest format version that is read
inline constexpr uint32_t LK_WRITE_VERSION = 5; // the format version written
inline constexpr uint8_t LK_UNITS_METRIC = 1;   // units code: lengths are millimetres

// ioOpen flags.
inline constexpr unsigned LK_OPEN_READ = 0x40;
inline constexpr unsigned LK_OPEN_WRITE = 0x80;

// Records.
inline constexpr int32_t LK_INDEX_REF = 0x100000; // length bit: the length is an index entry
inline constexpr uint32_t LK_BUFFER_MAX = 32512;  // content bytes one record buffer holds
inline constexpr uint32_t LK_BUFFER_STEP = 512;   // record buffers grow in these steps
inline constexpr uint32_t LK_STREAM_PIECE = 4096; // content is passed on in pieces of this size
inline constexpr uint32_t LK_CLASS_TABLE_MAX = 2048;
inline constexpr int32_t LK_STRING_MAX = 0x1000000; // longest 'S' string count read
inline constexpr std::size_t LK_NESTING_MAX = 100;  // records inside records, deeper is damage

// Section operations.
inline constexpr int LK_SECTION_READ = 11;
inline constexpr int LK_SECTION_WRITE = 12;
inline constexpr int LK_SECTION_BEFORE_READ = 13;
inline constexpr int LK_SECTION_BEFORE_WRITE = 14;
inline constexpr int LK_SECTION_RELEASE_READ = 15;
inline constexpr int LK_SECTION_RELEASE_WRITE = 16;

// Class ids: positions in Classes.
enum : uint16_t {
    LKC_UNKNOWN = 0,
    LKC_LAYRTBL = 24,
    LKC_GOBJECT = 25,
    LKC_LINE = 27,
    LKC_ARC = 28,
    LKC_ARC3PT = 29,
    LKC_ARCTAN = 30,
    LKC_ARCCTR = 31,
    LKC_POINT = 32,
    LKC_ELLIPSE = 33,
    LKC_CHAIN = 34,
    LKC_TEXTED = 35,
    LKC_STYLE = 36,
    LKC_DIMEN = 37,
    LKC_LDIMEN = 38,
    LKC_RDIMEN = 39,
    LKC_RADDIMEN = 40,
    LKC_DIADIMEN = 41,
    LKC_ADIMEN = 42,
    LKC_CLUMP = 45,
    LKC_SYMBMAST = 47,
    LKC_INSTANC2 = 48,
    LKC_WALL = 49,
    LKC_WPLANE = 58,
    LKC_FILE = 60,
    LKC_UNITS = 61,
    LKC_HATCH = 62,
    LKC_FILL = 63,
    LKC_SPLINE = 69,
    LKC_NURBSURF = 72,
    LKC_LIGHT = 73,
    LKC_VOLUME = 74,
    LKC_REGDATA = 95,
};
inline constexpr int LK_CLASS_COUNT = 100;
extern const char* const Classes[LK_CLASS_COUNT];

// Process-wide state the open operation leaves: 1 when the file's lengths are millimetres,
// and the size of the file being read.
extern short lanrekread_Units;
extern long geofPos;

// A string owned by a record: null or a heap copy (malloc), freed with the record. 'S' reads
// and writes it through its pointer (slot()).
class lkString {
public:
    lkString() = default;
    explicit lkString(const char* text);
    lkString(const lkString& other);
    lkString(lkString&& other) noexcept;
    lkString& operator=(const lkString& other);
    lkString& operator=(lkString&& other) noexcept;
    ~lkString();

    void Set(const char* text);
    const char* get() const { return m_text; }
    const char* c_str() const { return m_text ? m_text : ""; }
    bool IsNull() const { return m_text == nullptr; }
    char** slot() { return &m_text; }
    bool operator==(const lkString& other) const;

private:
    char* m_text = nullptr;
};

// One argument of ioFormat: a value (repeat counts, flag masks) or a typed pointer. The
// interpreter checks that each conversion gets the kind of argument it needs.
class IoArg {
public:
    enum Kind : unsigned char { Int, Bytes, I16, I32, F32, F64, F80, Str, Vtx, Obj, Ptr };

    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    IoArg(T value) : m_kind(Int), m_value(static_cast<int>(value)) {}
    IoArg(char* p) : m_kind(Bytes), m_pointer(p) {}
    IoArg(signed char* p) : m_kind(Bytes), m_pointer(p) {}
    IoArg(unsigned char* p) : m_kind(Bytes), m_pointer(p) {}
    // Text that is only written (a constant name).
    IoArg(const char* p) : m_kind(Bytes), m_readOnly(true), m_pointer(const_cast<char*>(p)) {}
    IoArg(int16_t* p) : m_kind(I16), m_pointer(p) {}
    IoArg(uint16_t* p) : m_kind(I16), m_pointer(p) {}
    IoArg(int32_t* p) : m_kind(I32), m_pointer(p) {}
    IoArg(uint32_t* p) : m_kind(I32), m_pointer(p) {}
    IoArg(float* p) : m_kind(F32), m_pointer(p) {}
    IoArg(double* p) : m_kind(F64), m_pointer(p) {}
    IoArg(long double* p) : m_kind(F80), m_pointer(p) {}
    IoArg(char** p) : m_kind(Str), m_pointer(p) {}
    IoArg(double** p) : m_kind(Vtx), m_pointer(p) {}
    IoArg(void* p) : m_kind(Ptr), m_pointer(p) {}
    // Records (for 'L') and any other pointer a format extension takes.
    template <class T, std::enable_if_t<std::is_class_v<T>, int> = 0>
    IoArg(T* p) : m_kind(std::is_base_of_v<gobject, T> ? Obj : Ptr), m_pointer(p) {}

    Kind kind() const { return m_kind; }
    bool readOnly() const { return m_readOnly; }
    int value() const { return m_value; }
    void* pointer() const { return m_pointer; }

private:
    Kind m_kind;
    bool m_readOnly = false;
    int m_value = 0;
    void* m_pointer = nullptr;
};

// The argument list of one ioFormat call; conversions and format extensions take their
// arguments from it in order.
class IoArgs {
public:
    IoArgs(const IoArg* first, std::size_t count) : m_next(first), m_end(first + count) {}
    // The next argument, which must be of the given kind (a programming error otherwise).
    const IoArg& Take(IoArg::Kind kind);
    int TakeInt() { return Take(IoArg::Int).value(); }
    template <class T> T* TakePointer(IoArg::Kind kind) {
        return static_cast<T*>(Take(kind).pointer());
    }
    bool AtEnd() const { return m_next == m_end; }

private:
    const IoArg* m_next;
    const IoArg* m_end;
};

struct lkClassEntry {
    uint16_t id = 0;
    uint16_t version = 0;
    std::string name; // reading: the name the file gives the class
};

// One level of the record-buffer stack: the content of an open record (the first used bytes of
// the buffer, which keeps its size from record to record), its tag (class index) and its
// index-table entry (0 = none).
struct lkBufSlot {
    std::vector<unsigned char> buffer;
    std::size_t used = 0;
    unsigned tag = 0;
    int32_t index = 0;
};

// One user layer of the drawing, for the layer table written.
struct lkLayerInfo {
    unsigned short id = 0;
    std::string name;
    bool hidden = false;
    bool work = false;
    bool useColor = false;
    unsigned char colorIndex = 255; // the layer's colour-table index when it has one
    long entityCount = 0;
};

// One entry of the symbol table section.
struct lkSymbolEntry {
    EntData* symbol = nullptr; // the symbol definition the drawing made for it
    std::string name;          // the part of the file's name after its last '/'
    double point[3]{};         // insertion point
    int32_t value = 0;
    int16_t flag = 1;
};

// The state of one open legacy file.
struct io_buf {
    char mode = 0; // 'r' reading, 'w' writing
    std::string path;
    uint32_t version = 0; // format version (header word 4)
    std::FILE* stream = nullptr;
    std::vector<lkClassEntry> classes;   // class table: a record's class index is a position here
    std::vector<uint16_t> layerMap;      // reading: object layer number -> layer id;
                                         // writing: layer id -> object layer number
    std::vector<lkLayerInfo> userLayers; // writing: the layers of the layer table
    std::vector<lkBufSlot> stack;        // record buffers; stack[depth] is the innermost
    uint32_t depth = 0;                  // open records while writing
    std::vector<lkSymbolEntry> symbols;
    std::vector<int32_t> index; // index table; entry 0 is never used
    unsigned flags = 0;
    std::vector<std::shared_ptr<lkStyle>> styles; // numbered from 1 in the order defined
    uint8_t units = 0;                            // units code (header word 0, low nibble)

    lkDrawing* drawing = nullptr; // what the records are read into or written from
    uint32_t header[16]{};        // the header words
    long fileSize = 0;            // reading: the size of the file
    std::vector<long> recordEnds; // reading: the ends of the records being read, innermost last
    std::shared_ptr<lkStyle> currentStyle; // the style the last style record made
    bool damaged = false;                  // reading: the file is truncated or damaged
    bool refused = false;     // reading: the record being read is not handed to the drawing
    bool newer = false;       // reading: the record being read has a version newer than ours
    bool writeFailed = false; // writing: a write did not succeed
    std::unique_ptr<FILE_ReplacingFile>
        output;              // writing: the file beside the target, committed at close
    int memoryCounter = 100; // records until the free-memory display is refreshed
};

// Open and close. ioOpen: 1 opened, 0 failed (nothing left open). Reading (LK_OPEN_READ) reads
// every section, the drawing (when given) receiving what they make; writing (LK_OPEN_WRITE)
// writes a provisional header. ioClose: 1; 0 for a null state or, after writing, when the file
// could not be written completely (the target is then left as it was).
int ioOpen(io_buf** out, const char* path, int pathLength, unsigned flags,
           lkDrawing* drawing = nullptr);
int ioClose(io_buf* io);

// The format interpreter: reads into or writes from the fields the arguments point to, as the
// format asks (see lkformat.cpp for the conversion characters). -1 when the stream failed (a
// read past the end, a damaged file, a failed write); otherwise the bytes written (0 when
// reading, apart from what nested conversions and extensions report).
int ioFormatList(io_buf* io, const char* format, IoArgs& args);
template <class... A> int ioFormat(io_buf* io, const char* format, A&&... args) {
    const IoArg list[] = {IoArg(args)..., IoArg(0)};
    IoArgs arguments(list, sizeof...(A));
    return ioFormatList(io, format, arguments);
}

// Format extensions (process-wide): the handler consumes its own arguments and returns the
// number of bytes it read or wrote. Closing any file empties the table.
using ioFormatHandler = int (*)(io_buf* io, int count, IoArgs& args);
void ioDefFormat(char character, ioFormatHandler handler);

// Class table.
int ioFindClass(io_buf* io, uint16_t classId, int add);
int ioVersion(io_buf* io, uint16_t classId, unsigned version);

// Record buffers (writing).
void ioPushBufA(io_buf* io, unsigned tag);
int ioWriteBufA(io_buf* io, int done);
void ioWrite(io_buf* io, const unsigned char* bytes, unsigned count);
void ioPutc(io_buf* io, int byte);

// Compact integers and reals.
int putlong(int32_t value, io_buf* io);
int32_t getlong(std::FILE* stream);
int putfloat(const double* value, io_buf* io);
int getfloat(std::FILE* stream, double* value);
// The same encodings into and out of memory (out holds up to 5 and 9 bytes). The decoders take
// bytes from next(), which answers 0xFF past the end.
int lkEncodeLong(int32_t value, unsigned char* out);
int lkEncodeReal(double value, unsigned char* out);

// Reading records: the class id of the record read (0 when it was skipped); *status becomes -1
// at the end marker, at a read error, when the file is damaged, or when a record would reach
// past the end of the file.
int objRead(io_buf* io, int* status);
// Reads a record header (class index, content length with an index reference resolved). 0 at
// the end marker or when the header is unreadable or damaged (negative length).
int ioReadRecordHeader(io_buf* io, int32_t* classIndex, int32_t* length);

// Reading: the bytes from the position to the end of the innermost record being read (or of
// the file); whether count elements of at least minBytes each can still follow. A count that
// cannot marks the file damaged.
long ioRemaining(io_buf* io);
bool ioCheckCount(io_buf* io, long long count, long minBytes);
// Marks the file being read as damaged (truncated, or a count, length or nesting it cannot
// hold), which ends the reading; the first time, the alert is shown. Nothing read from a
// damaged file should be used.
void ioSetDamaged(io_buf* io);
bool ioDamaged(const io_buf* io);
// Reading failed: past the end of the file, a stream error or damage.
bool ioFailed(io_buf* io);
// The alert shown for a truncated or damaged file.
void ioAlertTruncated();

// Section handlers of this layer: the class table and the index table.
int ioTypeTbl(io_buf* io, int operation);
int ioIndexTbl(io_buf* io, int operation);

// Heap helpers: a copy of text (null for null), and a zero-filled block of newSize bytes holding
// the first keep bytes of old, which is freed.
char* strmake(const char* text);
void* myRealloc(void* old, unsigned long newSize, unsigned long keep);
