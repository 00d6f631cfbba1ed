// The format interpreter through which every record of the legacy format is both read and
// written.
//
// The format is walked from left to right. A decimal count (several digits allowed) or '*'/'A'
// (the count from an int argument) repeats the next conversion; array conversions take one
// pointer to that many elements. The count returns to 1 after every conversion character,
// format extension or unknown character; white space and count characters keep it.
//
//   .x  flag: int mask, pointer (x = l/i 32-bit, s 16-bit, other 8-bit); read: nonzero sets
//       the mask bits, zero clears them; written: 1 when any mask bit is set, else 0
//   b s i l   8/16/32-bit integers (compact), written sign-extended
//   f d R     float / double / double (compact reals)
//   E x D     extended values (long double); D is read like x and never written
//   c         raw bytes
//   C         counted text: pointer to u16 length (capacity when reading), characters
//   S         heap string: pointer to a char* (null written as count 0)
//   V         vertices: pointer to pointers, each to 3 doubles; a null vertex writes zeros and
//             is not stored into when read
//   L         an object's layer number as a 16-bit value
//   other     the format extension registered for the character ('G' and 'Y' have built-in
//             ones), or nothing

#include "foundation/basics/qm_assert.h"
#include "model/exchange/lanrek/lkobjects.h"
#include "model/exchange/lanrek/lkprivate.h"
#include "model/exchange/lanrek/lksections.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<char, ioFormatHandler>>& extensions() {
    static std::vector<std::pair<char, ioFormatHandler>> table;
    return table;
}

// The registered extension of a character. 'G' and 'Y' fall back to the group and symbol name
// lists, so the arguments of a record routine always stay in step with its format.
ioFormatHandler findExtension(char c) {
    for (const auto& e : extensions())
        if (e.first == c) return e.second;
    if (c == 'G') return grpFormatIO;
    if (c == 'Y') return symbFormatIO;
    return nullptr;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int32_t readLong(io_buf* io) {
    return getlong(io->stream);
}

double readReal(io_buf* io) {
    double v = 0.0;
    getfloat(io->stream, &v);
    return v;
}

// Counted text ('C').
int countedText(io_buf* io, uint16_t* length, char* text) {
    if (io->mode == 'w') {
        const std::size_t n = *length;
        const long count = lkEscapedLength(text, n);
        int written = putlong(static_cast<int32_t>(count), io);
        return written + lkWriteEscaped(io, text, n);
    }
    const long capacity = *length;
    long n = readLong(io);
    if (n < 0) n = 0;
    if (n > 0 && !ioCheckCount(io, n, 1)) n = 0;
    const long stored = lkReadEscaped(io, n, text, capacity);
    if (stored < capacity) text[stored] = '\0';
    *length = static_cast<uint16_t>(stored);
    return 0;
}

// Heap string ('S').
int heapString(io_buf* io, char** slot) {
    if (io->mode == 'w') {
        const char* s = *slot;
        if (!s) return putlong(0, io);
        // A string longer than a reader accepts is cut, so the file stays readable.
        std::size_t n = std::strlen(s);
        long count = lkEscapedLength(s, n) + 1;
        while (count > LK_STRING_MAX) {
            --n;
            count -= lkEscapeCode(static_cast<unsigned char>(s[n])) ? 2 : 1;
        }
        const int written = putlong(static_cast<int32_t>(count), io);
        return written + lkWriteEscaped(io, s, n);
    }
    std::free(*slot);
    *slot = nullptr;
    const int32_t n = readLong(io);
    if (n <= 0 || n > LK_STRING_MAX) return 0;
    if (!ioCheckCount(io, n - 1, 1)) return 0;
    char* text = static_cast<char*>(std::calloc(static_cast<std::size_t>(n) + 1, 1));
    if (!text) {
        ioSetDamaged(io);
        return 0;
    }
    lkReadEscaped(io, n - 1, text, n);
    *slot = text;
    return 0;
}

int flag(io_buf* io, char width, int mask, void* target) {
    uint32_t bits = 0;
    if (width == 'l' || width == 'i')
        bits = *static_cast<uint32_t*>(target);
    else if (width == 's')
        bits = *static_cast<uint16_t*>(target);
    else
        bits = *static_cast<uint8_t*>(target);
    const uint32_t m = static_cast<uint32_t>(mask);
    if (io->mode == 'w') return putlong((bits & m) ? 1 : 0, io);
    if (readLong(io) != 0)
        bits |= m;
    else
        bits &= ~m;
    if (width == 'l' || width == 'i')
        *static_cast<uint32_t*>(target) = bits;
    else if (width == 's')
        *static_cast<uint16_t*>(target) = static_cast<uint16_t>(bits);
    else
        *static_cast<uint8_t*>(target) = static_cast<uint8_t>(bits);
    return 0;
}

IoArg::Kind flagKind(char width) {
    if (width == 'l' || width == 'i') return IoArg::I32;
    if (width == 's') return IoArg::I16;
    return IoArg::Bytes;
}

} // namespace

const IoArg& IoArgs::Take(IoArg::Kind kind) {
    QM_ASSERT(m_next != m_end);
    QM_ASSERT(m_next->kind() == kind);
    return *m_next++;
}

void ioDefFormat(char character, ioFormatHandler handler) {
    auto& table = extensions();
    for (auto& e : table) {
        if (e.first == character) {
            e.second = handler;
            return;
        }
    }
    if (table.size() == table.capacity()) table.reserve(table.size() + 8);
    table.emplace_back(character, handler);
}

void lkClearFormats() {
    extensions().clear();
}

int ioFormatList(io_buf* io, const char* format, IoArgs& args) {
    QM_ASSERT(io && format && (io->mode == 'r' || io->mode == 'w'));
    const bool writing = io->mode == 'w';
    int result = 0;
    int count = 1;
    bool inNumber = false;
    for (const char* p = format; *p; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            count = inNumber ? count * 10 + (c - '0') : (c - '0');
            inNumber = true;
            continue;
        }
        inNumber = false;
        if (isSpace(c)) continue;
        if (c == '*' || c == 'A') {
            count = args.TakeInt();
            continue;
        }
        const int n = count < 0 ? 0 : count;
        count = 1;
        switch (c) {
        case '.': {
            const char width = p[1];
            if (width) ++p;
            const int mask = args.TakeInt();
            void* target = args.Take(flagKind(width)).pointer();
            result += flag(io, width, mask, target);
            break;
        }
        case 'b': {
            auto* v = args.TakePointer<int8_t>(IoArg::Bytes);
            for (int i = 0; i < n; ++i) {
                if (writing)
                    result += putlong(v[i], io);
                else
                    v[i] = static_cast<int8_t>(readLong(io));
            }
            break;
        }
        case 's': {
            auto* v = args.TakePointer<int16_t>(IoArg::I16);
            for (int i = 0; i < n; ++i) {
                if (writing)
                    result += putlong(v[i], io);
                else
                    v[i] = static_cast<int16_t>(readLong(io));
            }
            break;
        }
        case 'i':
        case 'l': {
            auto* v = args.TakePointer<int32_t>(IoArg::I32);
            for (int i = 0; i < n; ++i) {
                if (writing)
                    result += putlong(v[i], io);
                else
                    v[i] = readLong(io);
            }
            break;
        }
        case 'f': {
            auto* v = args.TakePointer<float>(IoArg::F32);
            for (int i = 0; i < n; ++i) {
                if (writing) {
                    const double d = v[i];
                    result += putfloat(&d, io);
                } else {
                    v[i] = static_cast<float>(readReal(io));
                }
            }
            break;
        }
        case 'd':
        case 'R': {
            auto* v = args.TakePointer<double>(IoArg::F64);
            for (int i = 0; i < n; ++i) {
                if (writing)
                    result += putfloat(&v[i], io);
                else
                    v[i] = readReal(io);
            }
            break;
        }
        case 'E':
        case 'x':
        case 'D': {
            auto* v = args.TakePointer<long double>(IoArg::F80);
            for (int i = 0; i < n; ++i) {
                if (writing) {
                    if (c == 'D') continue;
                    const double d = static_cast<double>(v[i]);
                    result += putfloat(&d, io);
                } else {
                    v[i] = readReal(io);
                }
            }
            break;
        }
        case 'c': {
            const IoArg& a = args.Take(IoArg::Bytes);
            auto* v = static_cast<unsigned char*>(a.pointer());
            if (writing) {
                ioWrite(io, v, static_cast<unsigned>(n));
                result += n;
            } else {
                QM_ASSERT(!a.readOnly());
                const std::size_t got = std::fread(v, 1, static_cast<std::size_t>(n), io->stream);
                if (got < static_cast<std::size_t>(n))
                    std::memset(v + got, 0, static_cast<std::size_t>(n) - got);
            }
            break;
        }
        case 'C': {
            auto* length = args.TakePointer<uint16_t>(IoArg::I16);
            const IoArg& a = args.Take(IoArg::Bytes);
            QM_ASSERT(writing || !a.readOnly());
            result += countedText(io, length, static_cast<char*>(a.pointer()));
            break;
        }
        case 'S':
            result += heapString(io, args.TakePointer<char*>(IoArg::Str));
            break;
        case 'V': {
            auto* v = args.TakePointer<double*>(IoArg::Vtx);
            for (int i = 0; i < n; ++i) {
                double* point = v[i];
                for (int k = 0; k < 3; ++k) {
                    if (writing) {
                        const double d = point ? point[k] : 0.0;
                        result += putfloat(&d, io);
                    } else {
                        const double d = readReal(io);
                        if (point) point[k] = d;
                    }
                }
            }
            break;
        }
        case 'L': {
            auto* object = args.TakePointer<gobject>(IoArg::Obj);
            int16_t layer = object->layer;
            const int r = ioFormat(io, "s", &layer);
            if (!writing) object->layer = static_cast<uint8_t>(layer & 0xFF);
            if (r > 0) result += r;
            break;
        }
        default:
            if (ioFormatHandler handler = findExtension(c)) {
                const int r = handler(io, n, args);
                if (r > 0) result += r;
            }
            break;
        }
    }
    if (ioFailed(io)) return -1;
    return result;
}
