/*
 * Loads a Windows bitmap into one block of 8-bit samples, top row first, and answers colour
 * queries by pixel. Loading is one forward pass with no seeking: file header, info header, channel
 * masks, colour table, pixel rows, each stage fixing the sizes the next one reads. Images of up to
 * 8 bits decode to indices first, plain or run-length coded, and then pass through the colour
 * table; deeper ones go straight to channels. The block reaches the object only once everything
 * has succeeded, so a failed load keeps the previous image. The two header globals change on every
 * load with a path, failed or not.
 */
#include "model/exchange/bmpread.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// These globals are shared by all readers: they describe the latest load attempted through any
// object, not the image a given object holds. A file that cannot be opened leaves them reset.
BitmapFileHeadRec Bitmap_File_Head;
BitmapHeadRec Bitmap_Head;

namespace {

// Assembling the value from bytes makes the result independent of the host's byte order and of the
// alignment of p.
uint16_t U16(unsigned char const* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t U32(unsigned char const* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Closes the stream on every return path of the loader. A failed open leaves f null, which the
// caller must test before Read or Byte.
struct File {
    std::FILE* f = nullptr;
    explicit File(const char* path) : f(std::fopen(path, "rb")) {}
    File(File const&) = delete;
    File& operator=(File const&) = delete;
    ~File() {
        if (f) std::fclose(f);
    }
    size_t Read(void* to, size_t n) { return n ? std::fread(to, 1, n, f) : 0; }
    // Returns 0 to 255, or EOF, so callers must keep the result in an int until they have tested
    // it.
    int Byte() { return std::fgetc(f); }
};

struct Rgb {
    unsigned char r = 0, g = 0, b = 0;
};

// Pixel blocks come from calloc and end up in m_pixels, which the destructor releases with free,
// so the smart pointer must use free as well.
struct FreeDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<unsigned char, FreeDeleter>;

// Writes one index where the image has room; runs and deltas may point anywhere.
struct IndexSink {
    unsigned char* buffer;
    uint64_t width, height;
    bool topDown;
    void Put(uint64_t row, uint64_t column, unsigned value) const {
        if (row >= height || column >= width) return;
        // Rows are counted in file order, and a bottom-up file starts with the lowest: with height
        // 3, row 0 lands at y = 2.
        const uint64_t y = topDown ? row : height - 1 - row;
        buffer[y * width + column] = static_cast<unsigned char>(value);
    }
};

// The index of field i (from 0) of a byte, most significant bits first.
unsigned Field(unsigned byte, unsigned bits, unsigned i) {
    // The remainder lets callers pass a whole column or run position as i. With 4 bits and byte
    // 0xA7, even i gives 0xA and odd i gives 7.
    const unsigned perByte = 8 / bits;
    return (byte >> (8 - bits * (i % perByte + 1))) & ((1u << bits) - 1);
}

// Decodes pairs of bytes: a count above zero is a run, a count of zero makes the second byte a
// code. Pixels that the stream skips or does not reach keep index 0 from the zeroed buffer.
void DecodeRle(File& file, IndexSink const& sink, unsigned bits) {
    const unsigned perByte = 8 / bits;
    uint64_t row = 0, column = 0;
    // A column equal to the width is allowed, because a full row still has its end-of-row code to
    // come.
    while (row < sink.height && column <= sink.width) {
        const int count = file.Byte();
        const int value = file.Byte();
        if (count == EOF || value == EOF) return;
        if (count > 0) {
            // At 4 bits a run alternates the two halves of its byte: count 3 with value 0x12 gives
            // 1, 2, 1.
            for (int i = 0; i < count && column < sink.width; ++i, ++column)
                sink.Put(row, column, Field(unsigned(value), bits, unsigned(i)));
        } else if (value == 0) {
            ++row;
            column = 0;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            const int dx = file.Byte(), dy = file.Byte();
            if (dx == EOF || dy == EOF) return;
            column += unsigned(dx);
            row += unsigned(dy);
        } else {
            // Literal pixels: the code itself is their number, packed as in a plain row. At 4
            // bits, n = 5 takes 3 bytes and the last half byte is ignored.
            const unsigned n = unsigned(value);
            const unsigned bytes = (n + perByte - 1) / perByte;
            unsigned stored = 0;
            for (unsigned k = 0; k < bytes; ++k) {
                const int byte = file.Byte();
                if (byte == EOF) return;
                // Pixels beyond the right edge are dropped but still counted, so the whole literal
                // block is consumed and the next pair is read from the right place.
                for (unsigned i = 0; i < perByte && stored < n; ++i, ++stored)
                    if (column < sink.width)
                        sink.Put(row, column++, Field(unsigned(byte), bits, i));
            }
            // Literal blocks are padded to an even number of bytes. At 4 bits, n = 5 rounds to 6,
            // which is 3 bytes, so one more is skipped; n = 7 fills 4 bytes and needs none.
            const unsigned even = (n % 2 && bits == 4) ? n + 1 : n;
            if ((even / perByte) % 2 && file.Byte() == EOF) return;
        }
    }
}

// One channel of a bit-field pixel: where its bits lie and how many, scaled to 8 bits.
struct BitField {
    explicit BitField(uint32_t mask) {
        // An empty mask leaves width 0, which Of turns into 0; without this return the loop below
        // would not end.
        if (!mask) return;
        while (!(mask & 1u)) {
            mask >>= 1;
            ++shift;
        }
        // Counts the lowest unbroken group of ones: 0x7E0 gives shift 5 and width 6. Any higher
        // group after a gap is ignored.
        while (mask & 1u && width < 32) {
            mask >>= 1;
            ++width;
        }
    }
    // A narrow channel repeats its bits to fill the byte, as other readers do.
    unsigned char Of(uint32_t pixel) const {
        if (!width) return 0;
        // The 64-bit one matters for a mask of all 32 bits, where a 32-bit shift by 32 would be
        // undefined.
        const uint64_t v = (uint64_t(pixel) >> shift) & ((uint64_t(1) << width) - 1);
        if (width >= 8) return static_cast<unsigned char>(v >> (width - 8));
        uint64_t out = 0;
        unsigned bits = 0;
        // Five bits 10110 (22) are doubled to 1011010110 (726), and dropping the two surplus bits
        // gives 181. This way 0 stays 0 and 31 becomes 255.
        for (; bits < 8; bits += width)
            out = (out << width) | v;
        return static_cast<unsigned char>(out >> (bits - 8));
    }
    unsigned shift = 0, width = 0;
};

} // namespace

CBmpRead::CBmpRead(const char* path) {
    LoadImageFile(path);
}

CBmpRead::~CBmpRead() {
    std::free(m_pixels);
}

// Returns 1 when an image is held and 0 on failure. A null path loads nothing and only reports
// whether the object already has a valid image.
short CBmpRead::LoadImageFile(const char* path) {
    if (!path) return Valid() ? 1 : 0;
    Bitmap_File_Head = {};
    Bitmap_Head = {};
    File file(path);
    if (!file.f) return 0;
    // 14 bytes of file header plus the 4-byte size that opens the info header, needed before the
    // rest of that header can be read.
    unsigned char head[18];
    if (file.Read(head, sizeof head) != sizeof head || head[0] != 'B' || head[1] != 'M') return 0;
    Bitmap_File_Head.fileSize = U32(head + 2);
    Bitmap_File_Head.hotX = U16(head + 6);
    Bitmap_File_Head.hotY = U16(head + 8);
    Bitmap_File_Head.dataOffset = U32(head + 10);
    Bitmap_File_Head.headerSize = U32(head + 14);

    const uint32_t headerSize = Bitmap_File_Head.headerSize;
    // The version 4 and 5 headers (108 and 124 bytes) are what most programs write today.
    const bool v45 = headerSize == kBmpV4Header || headerSize == kBmpV5Header;
    if (headerSize < 12 || (headerSize > 64 && !v45)) return 0;
    // Starts after the size field, so offsets here are 4 less than in the header. The zero fill
    // makes fields that a short header lacks read as 0.
    unsigned char info[kBmpV5Header - 4] = {};
    const size_t infoBytes = headerSize == 12 ? 8 : headerSize - 4;
    if (file.Read(info, infoBytes) != infoBytes) return 0;
    BitmapHeadRec h;
    if (headerSize == 12) {
        h.width = int16_t(U16(info));
        h.height = int16_t(U16(info + 2));
        h.planes = U16(info + 4);
        h.bitCount = U16(info + 6);
    } else {
        h.width = int32_t(U32(info));
        h.height = int32_t(U32(info + 4));
        h.planes = U16(info + 8);
        h.bitCount = U16(info + 10);
        h.compression = U32(info + 12);
        h.imageSize = U32(info + 16);
        h.xResolution = U32(info + 20);
        h.yResolution = U32(info + 24);
        h.colorsUsed = U32(info + 28);
        h.colorsImportant = U32(info + 32);
    }
    Bitmap_Head = h;
    // Bit fields: the channel masks inside a header that has room for them, else after it.
    const bool bitFields =
        (h.compression == kBmpBitFields || h.compression == kBmpAlphaBitFields) &&
        (h.bitCount == 16 || h.bitCount == 32);
    uint32_t masks[4] = {};
    uint32_t maskBytesAfter = 0;
    if (bitFields) {
        const uint32_t count = h.compression == kBmpAlphaBitFields ? 4 : 3;
        // The 64-byte header is the other family's, whose compression 3 means no bit fields.
        if (headerSize >= 40 + 4 * count && headerSize != 64) {
            for (uint32_t i = 0; i < count; ++i)
                masks[i] = U32(info + 36 + 4 * i);
        } else if (headerSize == 40) {
            unsigned char after[16];
            if (file.Read(after, 4 * count) != 4 * count) return 0;
            for (uint32_t i = 0; i < count; ++i)
                masks[i] = U32(after + 4 * i);
            maskBytesAfter = 4 * count;
        }
        if (v45 && h.compression == kBmpBitFields) masks[3] = U32(info + 48);
    }
    const uint32_t entrySize = headerSize == 40 || v45 ? 4 : 3;
    // The table size follows from the gap before the pixel data, not from the header's colour
    // count. A data offset of 1078 with a 40-byte header leaves 1024 bytes, or 256 entries of 4;
    // masks stored after the header are taken off first.
    const uint32_t beforeData = Bitmap_File_Head.dataOffset - headerSize - 14;
    const uint32_t tableSize =
        (beforeData >= maskBytesAfter ? beforeData - maskBytesAfter : 0) / entrySize;
    if (h.colorsUsed == 0 && h.bitCount < 9) h.colorsUsed = tableSize;
    Bitmap_Head.colorsUsed = h.colorsUsed;

    const unsigned bits = h.bitCount;
    const bool knownBits =
        bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (h.height == 0 || h.width <= 0 || h.planes != 1 || tableSize > 256 || h.colorsUsed > 256 ||
        !knownBits)
        return 0;
    // A negative height is a top-down file.
    const bool topDown = h.height < 0;
    const uint64_t width = uint64_t(h.width);
    // Widened before the negation, since the lowest 32-bit height has no positive 32-bit
    // counterpart.
    const uint64_t height = topDown ? uint64_t(-int64_t(h.height)) : uint64_t(h.height);
    // Rows are padded to 4 bytes: 5 pixels of 24 bits need 15 bytes and occupy 16.
    const uint64_t rowSize = ((width * bits - 1) / 32) * 4 + 4;
    const unsigned channels = bits == 32 ? 4 : bits < 16 ? 1 : 3;
    // Cannot overflow: width is below 2^31, height is at most 2^31 and there are at most 4
    // channels, so the product stays under 2^64.
    const uint64_t bufferBytes = width * height * channels;
    if (bufferBytes > kBmpMaxBufferBytes || rowSize > kBmpMaxBufferBytes) return 0;

    std::vector<Rgb> table;
    table.reserve(tableSize);
    // Entries are stored blue, green, red. Reading them also moves the file on towards the pixels,
    // as nothing seeks there.
    for (uint32_t i = 0; i < tableSize; ++i) {
        unsigned char e[4];
        if (file.Read(e, entrySize) != entrySize) break;
        table.push_back({e[2], e[1], e[0]});
    }
    // A table of one or two entries does not count as grey, so even a black and white image with
    // such a table gets three planes.
    bool grey = table.size() > 2;
    for (Rgb const& c : table)
        grey = grey && c.r == c.g && c.g == c.b;

    // The mapped colours may need more room than the indices.
    const unsigned short planes = bits == 32 ? 4 : bits <= 8 && grey ? 1 : 3;
    if (width * height * planes > kBmpMaxBufferBytes) return 0;

    // Zeroed because a file that ends early is accepted: the rows it lacks keep these zeros.
    Buffer pixels(static_cast<unsigned char*>(std::calloc(size_t(bufferBytes), 1)));
    std::vector<unsigned char> rowBuffer;
    try {
        rowBuffer.resize(size_t(rowSize));
    } catch (std::bad_alloc const&) {
        return 0;
    }
    if (!pixels) return 0;

    auto rowStart = [&](uint64_t row) {
        const uint64_t y = topDown ? row : height - 1 - row;
        return pixels.get() + y * width * channels;
    };
    const BitField channel[4] = {BitField(masks[0]), BitField(masks[1]), BitField(masks[2]),
                                 BitField(masks[3])};
    // When all three colour masks are zero the pixels are read in the plain layout below instead.
    const bool masked = bitFields && (masks[0] | masks[1] | masks[2]) != 0;
    if (bits >= 16 && masked) {
        const unsigned step = bits / 8;
        for (uint64_t row = 0; row < height; ++row) {
            const size_t got = file.Read(rowBuffer.data(), rowBuffer.size());
            unsigned char* out = rowStart(row);
            const unsigned char* in = rowBuffer.data();
            // Only pixels wholly present are decoded: 7 bytes at 2 per pixel give 3.
            const uint64_t whole = std::min<uint64_t>(width, got / step);
            for (uint64_t x = 0; x < whole; ++x, in += step, out += channels) {
                const uint32_t v = step == 4 ? U32(in) : U16(in);
                for (unsigned c = 0; c < 3; ++c)
                    out[c] = channel[c].Of(v);
                if (channels == 4) out[3] = masks[3] ? channel[3].Of(v) : 255;
            }
            if (got < rowBuffer.size()) break;
        }
        // Pixels the file does not hold stay black; opaque where the file has no alpha.
        if (channels == 4 && !masks[3])
            for (uint64_t i = 3; i < bufferBytes; i += 4)
                pixels.get()[i] = 255;
    } else if (bits >= 16) {
        bool anyAlpha = false;
        for (uint64_t row = 0; row < height; ++row) {
            const size_t got = file.Read(rowBuffer.data(), rowBuffer.size());
            unsigned char* out = rowStart(row);
            const unsigned char* in = rowBuffer.data();
            const uint64_t whole = std::min<uint64_t>(width, got * 8 / bits);
            for (uint64_t x = 0; x < whole; ++x) {
                if (bits == 32) {
                    out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = in[3];
                    anyAlpha = anyAlpha || in[3];
                    in += 4, out += 4;
                } else if (bits == 24) {
                    out[0] = in[2], out[1] = in[1], out[2] = in[0];
                    in += 3, out += 3;
                } else {
                    // Without masks, 16-bit pixels hold 5 bits per channel, red highest, and the
                    // top bit is ignored. The factor 8 takes 31 to 248.
                    const unsigned w = U16(in);
                    out[0] = static_cast<unsigned char>(((w >> 10) & 31) * 8);
                    out[1] = static_cast<unsigned char>(((w >> 5) & 31) * 8);
                    out[2] = static_cast<unsigned char>((w & 31) * 8);
                    in += 2, out += 3;
                }
            }
            if (got < rowBuffer.size()) break;
        }
        // In a plain 32-bit file the fourth bytes are reserved: all zero means opaque.
        if (bits == 32 && (h.compression == 0 || bitFields) && !anyAlpha)
            for (uint64_t i = 3; i < bufferBytes; i += 4)
                pixels.get()[i] = 255;
    } else if (h.compression != 0) {
        DecodeRle(file, IndexSink{pixels.get(), width, height, topDown}, bits);
    } else {
        const IndexSink sink{pixels.get(), width, height, topDown};
        const uint64_t used = (width * bits + 7) / 8;
        for (uint64_t row = 0; row < height; ++row) {
            const size_t got = file.Read(rowBuffer.data(), rowBuffer.size());
            // Limits the row to the pixels that were read: 2 bytes at 4 bits hold 4, even if the
            // image is wider.
            const uint64_t fields =
                std::min<uint64_t>(width, std::min<uint64_t>(got, used) * 8 / bits);
            for (uint64_t x = 0; x < fields; ++x)
                sink.Put(row, x, Field(rowBuffer[size_t(x * bits / 8)], bits, unsigned(x)));
            if (got < rowBuffer.size()) break;
        }
    }

    if (bits <= 8) {
        // An index beyond the colours read has none: it shows black.
        const uint64_t count = width * height;
        Buffer mapped(static_cast<unsigned char*>(std::calloc(size_t(count * planes), 1)));
        if (!mapped) return 0;
        // Every index has its colour in a full table: black past the entries read.
        Rgb colours[256];
        std::copy(table.begin(), table.begin() + long(std::min<size_t>(table.size(), 256)),
                  colours);
        const unsigned char* index = pixels.get();
        unsigned char* out = mapped.get();
        if (planes == 1) {
            for (uint64_t i = 0; i < count; ++i)
                out[i] = colours[index[i]].r;
        } else {
            for (uint64_t i = 0; i < count; ++i, out += 3) {
                const Rgb& c = colours[index[i]];
                out[0] = c.r, out[1] = c.g, out[2] = c.b;
            }
        }
        // This frees the index buffer, so index must not be used from here on.
        pixels = std::move(mapped);
    }
    // The old image goes only here, past the last failure return; release hands the new block to
    // the object.
    std::free(m_pixels);
    m_pixels = pixels.release();
    m_width = static_cast<unsigned long>(width);
    m_height = static_cast<unsigned long>(height);
    m_planes = planes;
    return Valid() ? 1 : 0;
}

// Row 0 is the top of the image whichever way the file stored it. Outside the image, or with none
// loaded, it returns 0 and leaves r, g and b untouched.
short CBmpRead::GetRGB(unsigned long x, unsigned long y, unsigned char& r, unsigned char& g,
                       unsigned char& b) const {
    if (!m_pixels || x >= m_width || y >= m_height) return 0;
    // Widened to 64 bits because unsigned long has only 32 on some platforms.
    const unsigned char* p = m_pixels + (uint64_t(y) * m_width + x) * m_planes;
    r = p[0];
    g = m_planes == 1 ? p[0] : p[1];
    b = m_planes == 1 ? p[0] : p[2];
    return 1;
}

short CBmpRead::GetRGBA(unsigned long x, unsigned long y, unsigned char& r, unsigned char& g,
                        unsigned char& b, unsigned char& a) const {
    if (!GetRGB(x, y, r, g, b)) return 0;
    // Images without a fourth plane report full opacity.
    a = m_planes == 4 ? m_pixels[(uint64_t(y) * m_width + x) * 4 + 3] : 255;
    return 1;
}
