#pragma once
// What a BMP file's header claims, read as the decoder reads it: the fuzz targets leave out the
// inputs whose pictures they cannot afford to decode by the thousand (the decoder's own limits
// lie far above; the unit tests hold it to them).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// width x height of the header, 0 when the bytes hold no BMP header.
inline uint64_t FUZZ_BmpClaimedPixels(const uint8_t* d, size_t n) {
    if (n < 26 || d[0] != 'B' || d[1] != 'M') return 0;
    auto u32 = [&](size_t i) {
        return uint32_t(d[i]) | uint32_t(d[i + 1]) << 8 | uint32_t(d[i + 2]) << 16 |
               uint32_t(d[i + 3]) << 24;
    };
    auto u16 = [&](size_t i) { return uint16_t(d[i] | d[i + 1] << 8); };
    const bool core = u32(14) == 12;
    const int64_t w = core ? int16_t(u16(18)) : int32_t(u32(18));
    const int64_t h = core ? int16_t(u16(20)) : int32_t(u32(22));
    return uint64_t(std::llabs(w)) * uint64_t(std::llabs(h));
}

// Pictures of up to this many pixels are decoded; the larger ones the decoder would accept are
// left out.
inline constexpr uint64_t kFuzzMaxPixels = uint64_t(1) << 16;
