/*
 * Decodes pictures from bytes in memory, scales them, and encodes them as PNG or TIFF through
 * FreeImage. A picture owns at most one bitmap; Decode replaces it, while scaling and encoding
 * work on copies and leave it as it was. PNG text keys are spliced into the finished file as
 * hand-built chunks, each with its own checksum, and TextKey reads such comments back from a
 * decoded picture. Failures come back as false, an empty picture or an empty string.
 */
#include "iconhelper/images.h"

#include <FreeImage.h>
#include <algorithm>
#include <array>
#include <cstdint>

// Sole owner of a FreeImage bitmap, unloading it when the picture lets go.
struct TV_Picture::Bitmap {
    explicit Bitmap(FIBITMAP* b) : bits(b) {}
    ~Bitmap() { FreeImage_Unload(bits); }
    FIBITMAP* bits;
};

namespace {

// Encodes through a memory stream; false when FreeImage cannot.
bool Encode(FREE_IMAGE_FORMAT format, FIBITMAP* bits, int flags, std::string* out) {
    FIMEMORY* stream = FreeImage_OpenMemory();
    bool ok = stream && FreeImage_SaveToMemory(format, bits, stream, flags);
    BYTE* data = nullptr;
    DWORD size = 0;
    // The acquired pointer refers to the stream's own buffer, so the bytes are copied out before
    // the stream is closed.
    ok = ok && FreeImage_AcquireMemory(stream, &data, &size);
    if (ok) out->assign(reinterpret_cast<const char*>(data), size);
    if (stream) FreeImage_CloseMemory(stream);
    return ok;
}

// The CRC-32 that PNG chunks carry, worked a byte at a time from a table built on first use. The
// register starts with all bits set and is inverted at the end, so empty input gives 0.
uint32_t Crc32(const std::string& bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends the most significant byte first, as PNG stores its integers: 13 becomes 00 00 00 0D.
void PutBig32(std::string* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(char((value >> shift) & 0xFF));
}

// A tEXt chunk, the form thumbnail readers look for (FreeImage itself writes iTXt).
std::string TextChunk(const std::string& key, const std::string& value) {
    // The checksum covers the chunk type as well as the data, so both sit in body, while the
    // length counts the data alone. Key "Title" with value "ab" gives a length of 5 + 1 + 2 = 8
    // and a chunk of 20 bytes.
    const std::string body = "tEXt" + key + std::string(1, '\0') + value;
    std::string chunk;
    PutBig32(&chunk, uint32_t(body.size() - 4));
    chunk += body;
    PutBig32(&chunk, Crc32(body));
    return chunk;
}

// The signature and the header chunk that every PNG starts with.
constexpr std::size_t kPngHeadBytes = 8 + 4 + 4 + 13 + 4;

} // namespace

// These are defaulted here, where Bitmap is a complete type, because destroying the owning pointer
// needs its destructor.
TV_Picture::TV_Picture() = default;
TV_Picture::~TV_Picture() = default;
TV_Picture::TV_Picture(TV_Picture&&) noexcept = default;
TV_Picture& TV_Picture::operator=(TV_Picture&&) noexcept = default;

bool TV_Picture::Decode(const std::string& bytes) {
    // Dropped first, so a failed decode leaves the picture empty instead of showing the previous
    // one.
    m_bitmap.reset();
    if (bytes.empty()) return false;
    // The stream reads the caller's bytes in place, so it must be closed before they go away.
    // FreeImage does not write to a wrapped buffer here, hence the const_cast.
    FIMEMORY* stream = FreeImage_OpenMemory(
        reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), DWORD(bytes.size()));
    if (!stream) return false;
    // The format is judged from the content, as there is no file name to go by.
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(stream, 0);
    FIBITMAP* bits = format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format)
                         ? FreeImage_LoadFromMemory(format, stream, 0)
                         : nullptr;
    FreeImage_CloseMemory(stream);
    if (!bits) return false;
    if (FreeImage_GetWidth(bits) == 0 || FreeImage_GetHeight(bits) == 0) {
        FreeImage_Unload(bits);
        return false;
    }
    m_bitmap = std::make_unique<Bitmap>(bits);
    return true;
}

bool TV_Picture::Empty() const {
    return !m_bitmap;
}

int TV_Picture::Width() const {
    return m_bitmap ? int(FreeImage_GetWidth(m_bitmap->bits)) : 0;
}

int TV_Picture::Height() const {
    return m_bitmap ? int(FreeImage_GetHeight(m_bitmap->bits)) : 0;
}

// Fits the longer side to longSide and keeps the proportions, enlarging smaller pictures too. A
// 400 x 300 picture at 128 has factor 0.32 and becomes 128 x 96. An empty picture or a size of
// zero or less gives an empty result.
TV_Picture TV_Picture::Scaled(int longSide) const {
    TV_Picture scaled;
    if (!m_bitmap || longSide <= 0) return scaled;
    const double w = Width(), h = Height();
    const double factor = longSide / std::max(w, h);
    // Rounds to nearest, but never below one pixel: 1000 x 2 at 128 would otherwise get a height
    // of 0.
    const int sw = std::max(1, int(w * factor + 0.5));
    const int sh = std::max(1, int(h * factor + 0.5));
    // Rescaling wants 8 bits a channel; palettes and 16-bit greys become true colour first.
    const unsigned bpp = FreeImage_GetBPP(m_bitmap->bits);
    const bool direct =
        FreeImage_GetImageType(m_bitmap->bits) == FIT_BITMAP && (bpp == 24 || bpp == 32);
    // When direct, source is the picture's own bitmap and must not be unloaded; only a converted
    // copy is freed below.
    FIBITMAP* source = direct ? m_bitmap->bits : FreeImage_ConvertTo24Bits(m_bitmap->bits);
    if (!source) return scaled;
    FIBITMAP* bits = FreeImage_Rescale(source, sw, sh, FILTER_BILINEAR);
    if (!direct) FreeImage_Unload(source);
    if (bits) scaled.m_bitmap = std::make_unique<Bitmap>(bits);
    return scaled;
}

bool TV_Picture::EncodePNG(const std::vector<std::pair<std::string, std::string>>& keys,
                           std::string* out) const {
    if (!m_bitmap) return false;
    // The comments are cleared on a clone, since this picture must keep its own for TextKey.
    FIBITMAP* bits = FreeImage_Clone(m_bitmap->bits);
    if (!bits) return false;
    // Only the keys given go into the file, in their order, right after the header.
    FreeImage_SetMetadata(FIMD_COMMENTS, bits, nullptr, nullptr);
    std::string png;
    // The chunk type follows 8 signature bytes and 4 length bytes. Checking it confirms that the
    // splice point falls just after the header chunk.
    const bool ok = Encode(FIF_PNG, bits, PNG_DEFAULT, &png) && png.size() > kPngHeadBytes &&
                    png.compare(12, 4, "IHDR") == 0;
    FreeImage_Unload(bits);
    if (!ok) return false;
    std::string text;
    for (const auto& [key, value] : keys) {
        // A tEXt key holds 1 to 79 bytes, and a NUL separates it from the value, so neither may
        // contain one. One bad pair refuses the whole call, with out still untouched.
        if (key.empty() || key.size() > 79 || key.find('\0') != std::string::npos ||
            value.find('\0') != std::string::npos)
            return false;
        text += TextChunk(key, value);
    }
    *out = png.insert(kPngHeadBytes, text);
    return true;
}

bool TV_Picture::EncodeTIFF(std::string* out) const {
    if (!m_bitmap) return false;
    const unsigned bpp = FreeImage_GetBPP(m_bitmap->bits);
    // Depths other than 24 and 32 bits are converted to 24; either way bits is a separate bitmap
    // to unload here.
    FIBITMAP* bits = bpp == 24 || bpp == 32 ? FreeImage_Clone(m_bitmap->bits)
                                            : FreeImage_ConvertTo24Bits(m_bitmap->bits);
    if (!bits) return false;
    const bool ok = Encode(FIF_TIFF, bits, TIFF_DEFAULT, out);
    FreeImage_Unload(bits);
    return ok;
}

// An empty result can mean no picture, no such key, a tag that is not ASCII, or a value that is
// itself empty.
std::string TV_Picture::TextKey(const std::string& key) const {
    FITAG* tag = nullptr;
    if (!m_bitmap || !FreeImage_GetMetadata(FIMD_COMMENTS, m_bitmap->bits, key.c_str(), &tag) ||
        !tag || FreeImage_GetTagType(tag) != FIDT_ASCII)
        return std::string();
    const char* value = static_cast<const char*>(FreeImage_GetTagValue(tag));
    const DWORD length = FreeImage_GetTagLength(tag);
    if (!value) return std::string();
    std::string text(value, length);
    // The tag's length counts the closing NUL.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}
