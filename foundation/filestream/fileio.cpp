// Mode dispatch of the typed file stream: picks the text or binary back end for each call.
#include "foundation/filestream/fileio.h"

#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/bin_stream.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/filestream/stream_buffer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

enum class Form { none, text, binary };

// Modes outside these four have no typed form: typed writes to them emit nothing and typed reads
// give a zero value.
Form typedForm(char mode) {
    switch (mode) {
    case 1:
    case 10:
        return Form::text;
    case 2:
    case 11:
        return Form::binary;
    default:
        return Form::none;
    }
}

// Mode 4 is included although typedForm gives it no form, so it carries raw bytes but no typed
// values.
bool writesRawBytes(char mode) {
    return mode == 2 || mode == 4 || mode == 11;
}

std::FILE* fileOf(long stream) {
    return reinterpret_cast<std::FILE*>(stream);
}

// T is deduced from the value and from both function pointers, so the two back ends must take
// exactly the same type.
template <class T>
void writeTyped(long stream, char mode, T value, void (*text)(long, T), void (*binary)(long, T)) {
    switch (typedForm(mode)) {
    case Form::text:
        text(stream, value);
        break;
    case Form::binary:
        binary(stream, value);
        break;
    case Form::none:
        break;
    }
}

template <class T> T readTyped(long stream, char mode, T (*text)(long), T (*binary)(long)) {
    switch (typedForm(mode)) {
    case Form::text:
        return text(stream);
    case Form::binary:
        return binary(stream);
    case Form::none:
        break;
    }
    return T{};
}

// The characters of a counted string of length n into buffer (room for n + 1), terminated even
// when the file's terminator is missing or damaged.
void readCountedChars(long stream, Form form, char* buffer, short n) {
    if (form == Form::text) {
        // Asking for n characters also drops the separator: with n = 3 and "abc " in a block, the
        // read takes "abc" and loses the space, leaving the stream at the next value.
        if (!asc_ReadString(stream, buffer, n)) {
            buffer[0] = '\0';
            fileio_NoteReadFailure();
        }
    } else {
        // The extra byte is the terminator written by FILEIO_write_nstring. The clamp covers each
        // outcome for n = 3: a full read of 4 ends the text at index 3, a short read of 2 at index
        // 2, and a failure of -1 at index 0.
        long got = BIN_read_string(stream, buffer, long(n) + 1);
        buffer[std::clamp(got, 0L, long(n))] = '\0';
    }
}

// The binary form straight through the stream's buffer: a value the window holds, or one that
// goes into the output buffer. False where the back end has to do it.
template <int n> bool takeBinary(long stream, char mode, uint64_t& bits) {
    if (typedForm(mode) != Form::binary) return false;
    StreamBuffer* b = fileio_Buffer(stream);
    // A value that is not wholly in the window is left to readBytes, which asks the buffer for
    // more and notes a short read. bits is set only when the result is true, so callers may pass
    // it uninitialised.
    if (!b || b->Available() < n) return false;
    bits = b->TakeBits<n>();
    return true;
}

template <int n> bool putBinary(long stream, char mode, uint64_t bits) {
    if (typedForm(mode) != Form::binary) return false;
    StreamBuffer* b = fileio_Buffer(stream);
    // A buffer that is not writing leaves the value to the back end. Both routes must produce the
    // same big-endian bytes, as either may handle a given value.
    if (!b || !b->Writing()) return false;
    b->PutBits<n>(bits);
    return true;
}

// Digits and padding of the text size slot; with its newline the slot takes 12 characters. It must
// match the %11ld in FILEIO_SetDataSize.
constexpr long TEXT_SIZE_FIELD = 11;
// Counts the terminator, so the std::string reader returns at most 6143 characters.
constexpr long STRING_BUFFER = 6144;

} // namespace

void FILEIO_write_char(long stream, char mode, char value) {
    // Going through unsigned char keeps a negative value from setting bits above the low byte; the
    // wider writers cast for the same reason.
    if (putBinary<1>(stream, mode, static_cast<unsigned char>(value))) return;
    writeTyped(stream, mode, value, ASC_write_char, BIN_write_char);
}
char fileio_read_char(long stream, char mode) {
    if (uint64_t bits; takeBinary<1>(stream, mode, bits)) return static_cast<char>(bits);
    return readTyped(stream, mode, ASC_read_char, BIN_read_char);
}
void FILEIO_write_bool(long stream, char mode, bool value) {
    FILEIO_write_char(stream, mode, value ? 'T' : 'F');
}
bool FILEIO_read_bool(long stream, char mode) {
    // Any character other than 'T' reads as false, including the 0 that a failed binary read
    // gives.
    return FILEIO_read_char(stream, mode) == 'T';
}
void FILEIO_write_short(long stream, char mode, short value) {
    if (putBinary<2>(stream, mode, static_cast<uint16_t>(value))) return;
    writeTyped(stream, mode, value, ASC_write_short, BIN_write_short);
}
short fileio_read_short(long stream, char mode) {
    if (uint64_t bits; takeBinary<2>(stream, mode, bits)) return static_cast<short>(bits);
    return readTyped(stream, mode, ASC_read_short, BIN_read_short);
}
void FILEIO_write_int(long stream, char mode, int32_t value) {
    if (putBinary<4>(stream, mode, static_cast<uint32_t>(value))) return;
    writeTyped(stream, mode, value, ASC_write_int, BIN_write_int);
}
int32_t fileio_read_int(long stream, char mode) {
    if (uint64_t bits; takeBinary<4>(stream, mode, bits)) return static_cast<int32_t>(bits);
    return readTyped(stream, mode, ASC_read_int, BIN_read_int);
}
void FILEIO_write_long(long stream, char mode, int32_t value) {
    if (putBinary<4>(stream, mode, static_cast<uint32_t>(value))) return;
    writeTyped(stream, mode, value, ASC_write_long, BIN_write_long);
}
int32_t fileio_read_long(long stream, char mode) {
    if (uint64_t bits; takeBinary<4>(stream, mode, bits)) return static_cast<int32_t>(bits);
    return readTyped(stream, mode, ASC_read_long, BIN_read_long);
}
void FILEIO_write_float(long stream, char mode, float value) {
    // The bit pattern is carried over, not the number converted, so negative zero and NaN payloads
    // survive in binary.
    if (putBinary<4>(stream, mode, std::bit_cast<uint32_t>(value))) return;
    writeTyped(stream, mode, value, ASC_write_float, BIN_write_float);
}
float fileio_read_float(long stream, char mode) {
    if (uint64_t bits; takeBinary<4>(stream, mode, bits))
        return std::bit_cast<float>(static_cast<uint32_t>(bits));
    return readTyped(stream, mode, ASC_read_float, BIN_read_float);
}
void FILEIO_write_double(long stream, char mode, double value) {
    if (putBinary<8>(stream, mode, std::bit_cast<uint64_t>(value))) return;
    writeTyped(stream, mode, value, ASC_write_double, BIN_write_double);
}
double fileio_read_double(long stream, char mode) {
    if (uint64_t bits; takeBinary<8>(stream, mode, bits)) return std::bit_cast<double>(bits);
    return readTyped(stream, mode, ASC_read_double, BIN_read_double);
}
void FILEIO_write_pointer(long stream, char mode, uint32_t value) {
    if (putBinary<4>(stream, mode, value)) return;
    writeTyped(stream, mode, value, ASC_write_pointer, BIN_write_pointer);
}
uint32_t fileio_read_pointer(long stream, char mode) {
    if (uint64_t bits; takeBinary<4>(stream, mode, bits)) return static_cast<uint32_t>(bits);
    return readTyped(stream, mode, ASC_read_pointer, BIN_read_pointer);
}

// Adds no length and, in binary, no terminator: a reader must know the length from elsewhere.
// FILEIO_write_nstring is the self-describing form.
void FILEIO_write_string(long stream, char mode, const char* text, long length) {
    switch (typedForm(mode)) {
    case Form::text:
        ASC_write_string(stream, text, length);
        break;
    case Form::binary:
        BIN_write_string(stream, text, length);
        break;
    case Form::none:
        break;
    }
}

// A null stream gives -1, but a mode without a typed form gives 0, the same as a request for no
// characters.
long FILEIO_read_string(long stream, char mode, char* buffer, long length) {
    if (!stream) return -1;
    switch (typedForm(mode)) {
    case Form::text:
        return ASC_read_string(stream, buffer, length);
    case Form::binary:
        return BIN_read_string(stream, buffer, length);
    case Form::none:
        break;
    }
    return 0;
}

// Writes the length as a short, then the characters, then a '\0' in binary only. "abc" in binary
// becomes 00 03 61 62 63 00. A null or empty text is the zero length alone, with no terminator,
// and the reader relies on that.
void FILEIO_write_nstring(long stream, char mode, const char* text) {
    Form form = typedForm(mode);
    if (!stream || form == Form::none) return;
    // The length field is a short: a longer text keeps its first 32767 characters rather than
    // writing a length that reads back negative.
    size_t length = text ? std::strlen(text) : 0;
    auto n = static_cast<short>(std::min<size_t>(length, 32767));
    FILEIO_write_short(stream, mode, n);
    if (n <= 0) return;
    if (form == Form::text) {
        ASC_write_string(stream, text, n);
    } else {
        BIN_write_string(stream, text, n);
        BIN_write_char(stream, '\0');
    }
}

// size includes room for the terminator. The buffer is emptied first, so a zero or negative
// length, or a mode without a typed form, leaves an empty string.
void FILEIO_read_nstring(long stream, char mode, char* buffer, long size) {
    if (!buffer || size <= 0) return;
    buffer[0] = '\0';
    short n = FILEIO_read_short(stream, mode);
    Form form = typedForm(mode);
    if (n <= 0 || form == Form::none) return;
    // Inside a block the short is followed by a space, which would otherwise be taken as the
    // string's first character.
    if (form == Form::text && asc_Start > 0) fileio_Getc(stream); // the length's separator
    // Strictly less, because the terminator needs a place too: a size of 4 takes n = 3 directly,
    // while n = 4 goes through the temporary copy.
    if (n < size) {
        readCountedChars(stream, form, buffer, n);
        return;
    }
    // Too long for the caller: keep its head. n is a short, so this stays small.
    std::vector<char> whole(size_t(n) + 1, '\0');
    // The whole string is read even though its tail is dropped, so that the stream ends up at the
    // next value. With size 4 and a binary "hello", 6 bytes are consumed and the caller gets
    // "hel".
    readCountedChars(stream, form, whole.data(), n);
    // Stops at the first '\0', so a string cut short by the file contributes only what was read.
    size_t kept = strnlen(whole.data(), size_t(size - 1));
    std::memcpy(buffer, whole.data(), kept);
    buffer[kept] = '\0';
}

void FILEIO_write_string(long stream, char mode, const std::string& text) {
    // Passing c_str() means the text ends at its first embedded '\0'; anything after that is not
    // written.
    FILEIO_write_nstring(stream, mode, text.c_str());
}

std::string FILEIO_read_string(long stream, char mode) {
    std::vector<char> buffer(STRING_BUFFER, '\0');
    FILEIO_read_nstring(stream, mode, buffer.data(), STRING_BUFFER);
    return buffer.data();
}

void FILEIO_write_rawdata(long stream, char mode, const void* bytes, long n) {
    if (!fileOf(stream)) return;
    if (typedForm(mode) == Form::text)
        ASC_write_rawdata(stream, bytes, n);
    else if (writesRawBytes(mode) && bytes && n > 0)
        fileio_Put(stream, bytes, n);
}

// In the raw byte modes the result is that of BIN_read_string, so it can be -1 at the end of the
// file or on an error, as well as a count below n.
long FILEIO_read_rawdata(long stream, char mode, void* buffer, long n) {
    if (!stream || !buffer) return 0;
    if (typedForm(mode) == Form::text) return ASC_read_rawdata(stream, buffer, n);
    if (writesRawBytes(mode)) return BIN_read_string(stream, static_cast<char*>(buffer), n);
    return 0;
}

// The four block functions take no mode and go straight to the text back end, so using them only
// on a text stream is left to the caller.
void fileio_write_start(long stream, const char* name) {
    ASC_write_start(stream, name);
}
void fileio_read_start(long stream) {
    ASC_read_start(stream);
}
void fileio_write_end(long stream) {
    ASC_write_end(stream);
}
void fileio_read_end(long stream) {
    ASC_read_end(stream);
}

// Reserves the slot for a record's size and returns where it begins. The caller keeps that
// position and passes it to FILEIO_SetDataSize once the record is written. Modes other than 1 and
// 2 get a position but no slot.
long FILEIO_GetDataPos(long stream, char mode) {
    if (!fileOf(stream)) return 0;
    const long position = FILEIO_Tell(stream);
    if (mode == 1) {
        char field[TEXT_SIZE_FIELD + 1];
        std::memset(field, ' ', TEXT_SIZE_FIELD);
        field[TEXT_SIZE_FIELD] = '\n';
        fileio_Put(stream, field, TEXT_SIZE_FIELD + 1);
    } else if (mode == 2) {
        BIN_write_long(stream, 0);
    }
    return position;
}

// Fills in the slot reserved by FILEIO_GetDataPos; call it with the stream at the end of the
// record. The size runs from the slot itself: in mode 2, a slot at 100 followed by 20 bytes of
// data ends at 124, so 24 is stored.
void FILEIO_SetDataSize(long stream, char mode, long position) {
    std::FILE* f = fileOf(stream);
    if (!f || (mode != 1 && mode != 2) || position < 0) return;
    const long end = FILEIO_Tell(stream);
    if (end < 0) return;
    const long size = end - position;
    char field[32];
    long n = 4;
    if (mode == 1) {
        // The slot is overwritten in place, so the text must be exactly 12 characters. A size of
        // 12 digits makes it 13, and the placeholder then stays blank, which FILEIO_GetDataSize
        // reports as a read failure.
        if (std::snprintf(field, sizeof field, "%11ld\n", size) != TEXT_SIZE_FIELD + 1)
            return; // would not fit the placeholder
        n = TEXT_SIZE_FIELD + 1;
    } else {
        // The same big-endian layout as BIN_write_long, so FILEIO_read_long can read the slot
        // back.
        const auto bits = static_cast<uint32_t>(static_cast<int32_t>(size));
        for (int i = 0; i < 4; ++i)
            field[i] = static_cast<char>(bits >> (8 * (3 - i)));
    }
    // The record is still in the write buffer, as a rule: its size is put in place there.
    if (StreamBuffer* b = fileio_Buffer(stream)) {
        b->Patch(position, field, n);
        return;
    }
    // A position the stream cannot go to must not make the size land on the record's data.
    if (std::fseek(f, position, SEEK_SET) != 0) return;
    std::fwrite(field, 1, size_t(n), f);
    // Returns to the end of the record, or the next write would overwrite its data.
    std::fseek(f, end, SEEK_SET);
}

bool FILEIO_ReadRecordEnd(long stream, char mode, long* end) {
    *end = -1;
    // Only modes 1 and 2 store a size. For the others a true result comes with *end left at -1,
    // meaning that the end is unknown.
    const bool framed = mode == 1 || mode == 2;
    // Example in mode 2: start is 100 and here is 104 once the slot is read. A size of 24 with at
    // least 20 bytes remaining gives an end of 124. A size of 3 is smaller than the slot, and 200
    // with 50 bytes remaining exceeds 54; both are rejected.
    const long start = FILEIO_Tell(stream);
    const long size = FILEIO_GetDataSize(stream, mode);
    const long here = FILEIO_Tell(stream);
    // A failed size read returns 0 and may leave here equal to start, which the range test below
    // would accept, so the failure flag has to be checked first.
    if (fileio_ReadFailed()) return false;
    if (!framed) return true;
    // The size counts its own slot.
    if (start < 0 || here < start || size < here - start ||
        size > here - start + FILEIO_Remaining(stream))
        return false;
    *end = start + size;
    return true;
}

// Reads the slot and leaves the stream at the record's data. Modes other than 1 and 2 have no
// slot: nothing is consumed and the result is 0.
long FILEIO_GetDataSize(long stream, char mode) {
    if (!stream) return 0;
    if (mode == 2) return FILEIO_read_long(stream, mode);
    if (mode != 1) return 0;
    // Eleven characters of field, the newline and the terminator.
    char line[TEXT_SIZE_FIELD + 2];
    long size = 0;
    char* end = line;
    if (asc_ReadString(stream, line, TEXT_SIZE_FIELD + 1)) {
        // The field is written "%11ld": blanks, then the digits; other forms go to strtol.
        const char* p = line;
        while (*p == ' ')
            ++p;
        const char* digits = p;
        long value = 0;
        // At most 18 digits are taken, which cannot overflow a 64-bit long. A 19th digit stays at
        // *p, fails the test below and sends the line to strtol.
        while (*p >= '0' && *p <= '9' && p - digits < 18)
            value = value * 10 + (*p++ - '0');
        // Accepts the digits only if the number ends there. "-5" has none at the start and "12x"
        // has a stray character, so strtol decides both, giving -5 and 12.
        if (p > digits && (*p == '\0' || *p == '\n' || *p == '\r' || *p == ' ')) {
            size = value;
            end = const_cast<char*>(p);
        } else {
            size = std::strtol(line, &end, 10);
        }
    }
    // end still points at the start of the line when nothing was read or when strtol found no
    // number, as in a slot that was never filled in. Noting the failure tells this apart from a
    // stored 0.
    if (end == line) {
        fileio_NoteReadFailure();
        return 0;
    }
    return size;
}

// Asks the FILE itself and takes no account of an attached StreamBuffer. A null stream gives -1.
long fileio_Tell(long stream) {
    std::FILE* f = fileOf(stream);
    return f ? std::ftell(f) : -1;
}

// Measures by seeking to the end and back, so the position is unchanged afterwards. A stream that
// cannot seek reports 0, the same as one at its end.
long fileio_Remaining(long stream) {
    std::FILE* f = fileOf(stream);
    if (!f) return 0;
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return end > here ? end - here : 0;
}

void FILEIO_ClearError(long stream) {
    // The buffer keeps its own end and error flags beside those of the FILE, so both sets have to
    // be cleared.
    if (StreamBuffer* b = fileio_Buffer(stream)) b->ClearFlags();
    // clearerr takes the stream's lock: asked for every record, it is spared when no flag is set.
    if (std::FILE* f = fileOf(stream); f && (feof_unlocked(f) || ferror_unlocked(f)))
        std::clearerr(f);
}

int FILEIO_Seek(long stream, char mode, long position) {
    std::FILE* f = fileOf(stream);
    if (!f) return -1;
    // An attached buffer has to do the seek itself; moving only the FILE beneath it would leave
    // its window at the old position.
    if (StreamBuffer* b = fileio_Buffer(stream)) return b->Seek(position) ? 0 : -1;
    return std::fseek(f, position, SEEK_SET) == 0 ? 0 : -1;
}

void FILEIO_flush(long stream) {
    // Draining comes first, because fflush reaches only the bytes that the FILE already holds.
    if (StreamBuffer* b = fileio_Buffer(stream); b && b->Writing()) b->Drain();
    if (std::FILE* f = fileOf(stream)) std::fflush(f);
}

void FILEIO_close_file(long stream, char mode) {
    if (!stream) return;
    // The buffer is detached while the FILE is still open; after the close, the stream value
    // points at nothing usable.
    fileio_DetachBuffer(stream);
    switch (mode) {
    case 1:
        ASC_close_file(stream);
        break;
    case 2:
        BIN_close_file(stream);
        break;
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
        std::fclose(fileOf(stream));
        break;
    default:
        break;
    }
}
