#pragma once
// The typed file stream: every record of a drawing file is written and read through these calls.
// A stream is an open stdio FILE* carried as a long (0 = none); the mode selects the encoding:
//   1, 10   text (1 with the drawing header; named blocks written and read)
//   2, 11   big-endian binary (2 with the drawing preamble and header)
//   4       raw bytes only
// The same record code therefore writes and reads both drawing file forms. Any other mode makes
// the typed calls do nothing (reads give 0). A drawing's stream from FILEIO_open_file is read
// through a window and written through a buffer of its own: code that works on such a stream
// finds its place, seeks and passes raw bytes with the calls here, never on its FILE*, and
// closes it with FILEIO_close_file.

#include "foundation/filestream/stream_buffer.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

// One page-size record of the PDF options; a new record is all zero with useDefault set.
struct PageSize {
    double width = 0;
    double height = 0;
    double marginTop = 0;
    double marginBottom = 0;
    double marginLeft = 0;
    double marginRight = 0;
    bool isStandard = false;
    bool useDefault = true;
    int32_t standardIndex = 0;
};

using SetID = std::set<uint16_t>;

enum : char { FILEIO_READ = 20, FILEIO_WRITE = 21 };

// Typed values. A binary value the read window holds is taken inline; the rest goes through
// the out-of-line fileio_read_ calls.
void FILEIO_write_char(long stream, char mode, char value);
char fileio_read_char(long stream, char mode);
inline char FILEIO_read_char(long stream, char mode) {
    if (uint64_t bits; fileio_TakeBinary<1>(stream, mode, bits)) return static_cast<char>(bits);
    return fileio_read_char(stream, mode);
}
void FILEIO_write_bool(long stream, char mode, bool value);
bool FILEIO_read_bool(long stream, char mode);
void FILEIO_write_short(long stream, char mode, short value);
short fileio_read_short(long stream, char mode);
inline short FILEIO_read_short(long stream, char mode) {
    if (uint64_t bits; fileio_TakeBinary<2>(stream, mode, bits)) return static_cast<short>(bits);
    return fileio_read_short(stream, mode);
}
void FILEIO_write_int(long stream, char mode, int32_t value);
int32_t fileio_read_int(long stream, char mode);
inline int32_t FILEIO_read_int(long stream, char mode) {
    if (uint64_t bits; fileio_TakeBinary<4>(stream, mode, bits)) return static_cast<int32_t>(bits);
    return fileio_read_int(stream, mode);
}
void FILEIO_write_long(long stream, char mode, int32_t value);
int32_t fileio_read_long(long stream, char mode);
inline int32_t FILEIO_read_long(long stream, char mode) {
    if (uint64_t bits; fileio_TakeBinary<4>(stream, mode, bits)) return static_cast<int32_t>(bits);
    return fileio_read_long(stream, mode);
}
void FILEIO_write_float(long stream, char mode, float value);
float fileio_read_float(long stream, char mode);
inline float FILEIO_read_float(long stream, char mode) {
    if (uint64_t bits; fileio_TakeBinary<4>(stream, mode, bits))
        return std::bit_cast<float>(static_cast<uint32_t>(bits));
    return fileio_read_float(stream, mode);
}
void FILEIO_write_double(long stream, char mode, double value);
double fileio_read_double(long stream, char mode);
inline double FILEIO_read_double(long stream, char mode) {
    if (uint64_t bits; fileio_TakeBinary<8>(stream, mode, bits)) return std::bit_cast<double>(bits);
    return fileio_read_double(stream, mode);
}
void FILEIO_write_pointer(long stream, char mode, uint32_t value);
uint32_t fileio_read_pointer(long stream, char mode);
inline uint32_t FILEIO_read_pointer(long stream, char mode) {
    if (uint64_t bits; fileio_TakeBinary<4>(stream, mode, bits)) return static_cast<uint32_t>(bits);
    return fileio_read_pointer(stream, mode);
}

// Named blocks (text modes only: nothing in the others).
void fileio_write_start(long stream, const char* name);
void fileio_read_start(long stream);
void fileio_write_end(long stream);
void fileio_read_end(long stream);
inline void FILEIO_write_start(long stream, char mode, const char* name) {
    if (mode == 1 || mode == 10) fileio_write_start(stream, name);
}
inline void FILEIO_read_start(long stream, char mode) {
    if (mode == 1 || mode == 10) fileio_read_start(stream);
}
inline void FILEIO_write_end(long stream, char mode) {
    if (mode == 1 || mode == 10) fileio_write_end(stream);
}
inline void FILEIO_read_end(long stream, char mode) {
    if (mode == 1 || mode == 10) fileio_read_end(stream);
}

// Fixed runs of binary values straight from the read window. FILEIO_TakeRun gives the next n
// bytes of a binary stream (modes 2 and 11) when the window holds them or can be made to, else
// null with the stream unmoved. A record reader written once over an `In` reads the run through
// FILEIO_RunReader and any other stream through FILEIO_StreamReader: the same values either way.
// FILEIO_PeekRun gives the same n bytes without moving the stream: a reader looks at a record
// before it takes it.
inline const unsigned char* FILEIO_PeekRun(long stream, char mode, long n) {
    if (mode != 2 && mode != 11) return nullptr;
    StreamBuffer* b = fileio_Buffer(stream);
    if (!b || b->Ensure(n) < n) return nullptr;
    return reinterpret_cast<const unsigned char*>(b->Here());
}
inline const unsigned char* FILEIO_TakeRun(long stream, char mode, long n) {
    const unsigned char* p = FILEIO_PeekRun(stream, mode, n);
    if (p) fileio_Buffer(stream)->Advance(n);
    return p;
}

class FILEIO_RunReader {
public:
    explicit FILEIO_RunReader(const unsigned char* p) : p_(p) {}
    void Start() {}
    void End() {}
    char Char() { return static_cast<char>(*p_++); }
    short Short() { return static_cast<short>(Take<uint16_t>()); }
    int32_t Long() { return static_cast<int32_t>(Take<uint32_t>()); }
    float Float() { return std::bit_cast<float>(Take<uint32_t>()); }
    double Double() { return std::bit_cast<double>(Take<uint64_t>()); }

private:
    template <class Word> Word Take() {
        Word w;
        std::memcpy(&w, p_, sizeof w);
        p_ += sizeof w;
        if constexpr (std::endian::native == std::endian::big)
            return w;
        else if constexpr (sizeof(Word) == 2)
            return __builtin_bswap16(w);
        else if constexpr (sizeof(Word) == 4)
            return __builtin_bswap32(w);
        else
            return __builtin_bswap64(w);
    }
    const unsigned char* p_;
};

class FILEIO_StreamReader {
public:
    FILEIO_StreamReader(long stream, char mode) : stream_(stream), mode_(mode) {}
    void Start() { FILEIO_read_start(stream_, mode_); }
    void End() { FILEIO_read_end(stream_, mode_); }
    char Char() { return FILEIO_read_char(stream_, mode_); }
    short Short() { return FILEIO_read_short(stream_, mode_); }
    int32_t Long() { return FILEIO_read_long(stream_, mode_); }
    float Float() { return FILEIO_read_float(stream_, mode_); }
    double Double() { return FILEIO_read_double(stream_, mode_); }

private:
    long stream_;
    char mode_;
};

// Strings: plain (a line in text, exactly `length` raw bytes in binary) and counted (a short
// length, then the characters). A plain text read needs room for length + 1 bytes and answers the
// string's length; a plain binary read adds no terminator and answers the bytes read; both give
// -1 when nothing could be read. A counted read keeps at most size - 1 characters and always
// terminates the buffer.
void FILEIO_write_string(long stream, char mode, const char* text, long length);
long FILEIO_read_string(long stream, char mode, char* buffer, long length);
void FILEIO_write_nstring(long stream, char mode, const char* text);
void FILEIO_read_nstring(long stream, char mode, char* buffer, long size);
void FILEIO_write_string(long stream, char mode, const std::string& text);
std::string FILEIO_read_string(long stream, char mode);

// Raw bytes (hex lines in text); the result of a read is the number of bytes filled.
void FILEIO_write_rawdata(long stream, char mode, const void* bytes, long n);
long FILEIO_read_rawdata(long stream, char mode, void* buffer, long n);

// Back-patched record size field (modes 1 and 2): GetDataPos before the record, SetDataSize with
// its answer after it; the size counts the field itself.
long FILEIO_GetDataPos(long stream, char mode);
void FILEIO_SetDataSize(long stream, char mode, long position);
long FILEIO_GetDataSize(long stream, char mode);
// Reads a record's size slot and checks it against the stream: false when the slot cannot be
// read or the size does not fit (a damaged record). *end is where the record ends in the framed
// forms (1 and 2), -1 in a form without a size slot.
bool FILEIO_ReadRecordEnd(long stream, char mode, long* end);

// Sets of ids and page sizes; the vector reads append.
void FILEIO_write_SetID(long stream, char mode, const SetID& ids);
void FILEIO_read_SetID(long stream, char mode, SetID& ids);
void FILEIO_write_vector_SetID(long stream, char mode, const std::vector<SetID>& sets);
void FILEIO_read_vector_SetID(long stream, char mode, std::vector<SetID>& sets);
void FILEIO_write_PageSize(long stream, char mode, const PageSize& page);
void FILEIO_read_PageSize(long stream, char mode, PageSize& page);
void FILEIO_write_vector_PageSize(long stream, char mode, const std::vector<PageSize>& pages);
void FILEIO_read_vector_PageSize(long stream, char mode, std::vector<PageSize>& pages);

// Positioning and closing. Tell gives -1 when the position cannot be told; Remaining is what is
// left from the position to the end of the file being read (0 when it cannot be told); a seek
// clears the end-of-file note, ClearError that and the error note.
long fileio_Tell(long stream);
long fileio_Remaining(long stream);
inline long FILEIO_Tell(long stream) {
    if (StreamBuffer* b = fileio_Buffer(stream)) return b->Tell();
    return fileio_Tell(stream);
}
inline long FILEIO_Remaining(long stream) {
    if (StreamBuffer* b = fileio_Buffer(stream)) return b->Writing() ? 0 : b->Remaining();
    return fileio_Remaining(stream);
}
void FILEIO_ClearError(long stream);
int FILEIO_Seek(long stream, char mode, long position);
void FILEIO_flush(long stream);
void FILEIO_close_file(long stream, char mode);

// Handle conversion for callers that open their own stdio files.
inline long FILEIO_Handle(std::FILE* f) {
    return reinterpret_cast<long>(f);
}
inline std::FILE* FILEIO_File(long stream) {
    return reinterpret_cast<std::FILE*>(stream);
}
