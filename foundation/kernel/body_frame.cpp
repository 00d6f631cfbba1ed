/*
 * Puts a payload behind a fixed 20-byte head and takes it out again after checking that head. A
 * reader of a stream can pass the head to body_frame_size() to learn how much to read, then give
 * the whole frame to body_frame_open(), which repeats the head checks before comparing the length
 * and checksum.
 */
#include "foundation/kernel/body_frame.h"

#include <array>
#include <cstring>

namespace {

// Each entry is the CRC of one byte value, worked out bit by bit, lowest bit first. For i = 128
// seven shifts bring c to 1 and the eighth gives 0xEDB88320.
std::array<uint32_t, 256> crc_table() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

// Each byte is widened before the shift: as a plain int, a first byte of 0x80 or more would
// overflow at << 24.
uint32_t be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint16_t be16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
void put_be32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}
void put_be16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}

bool refuse(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

} // namespace

// An empty payload gives 0, and `data` is then not read.
uint32_t body_frame_crc32(const unsigned char* data, size_t size) {
    static const std::array<uint32_t, 256> table = crc_table();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool body_frame_recognises(const unsigned char* head, size_t n) {
    if (!head || n == 0) return false;
    const size_t k = n < sizeof BODY_FRAME_MAGIC ? n : sizeof BODY_FRAME_MAGIC;
    // Fewer than 8 bytes do not match, even when they agree with the start of the magic.
    return k == sizeof BODY_FRAME_MAGIC && std::memcmp(head, BODY_FRAME_MAGIC, k) == 0;
}

bool body_frame_size(const unsigned char* head, size_t n, size_t& size, std::string* why) {
    if (!head || n < BODY_FRAME_HEAD) return refuse(why, "the data is cut short");
    if (!body_frame_recognises(head, n)) return refuse(why, "not the modeler's own data");
    if (be16(head + 8) != BODY_FRAME_VERSION) return refuse(why, "an unknown version of the data");
    if (be16(head + 10) != 0) return refuse(why, "unknown flags");
    const uint32_t length = be32(head + 12);
    // Checked before the sum, so `size` is at most 20 + 2^30, which fits even a 32-bit size_t.
    if (length > BODY_FRAME_MAX_PAYLOAD) return refuse(why, "the data is too long");
    size = BODY_FRAME_HEAD + length;
    return true;
}

std::vector<unsigned char> body_frame_seal(const unsigned char* payload, size_t size) {
    std::vector<unsigned char> out(BODY_FRAME_HEAD + size);
    std::memcpy(out.data(), BODY_FRAME_MAGIC, sizeof BODY_FRAME_MAGIC);
    put_be16(out.data() + 8, BODY_FRAME_VERSION);
    put_be16(out.data() + 10, 0);
    put_be32(out.data() + 12, static_cast<uint32_t>(size));
    put_be32(out.data() + 16, body_frame_crc32(payload, size));
    // An empty payload may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size) std::memcpy(out.data() + BODY_FRAME_HEAD, payload, size);
    return out;
}

bool body_frame_open(const unsigned char* frame, size_t size, const unsigned char*& payload,
                     size_t& payload_size, std::string* why) {
    size_t whole = 0;
    if (!body_frame_size(frame, size, whole, why)) return false;
    // The frame must fill the buffer exactly: a 5-byte payload needs 25 bytes, so 24 and 26 are
    // both refused.
    if (whole > size) return refuse(why, "the data is cut short");
    if (whole < size) return refuse(why, "the data runs on past its frame");
    // The payload is not copied: the pointer leads into `frame` and lasts only as long as that
    // buffer. Both outputs are set before the checksum is compared, so use them only when the
    // result is true.
    payload = frame + BODY_FRAME_HEAD;
    payload_size = size - BODY_FRAME_HEAD;
    if (body_frame_crc32(payload, payload_size) != be32(frame + 16))
        return refuse(why, "the data is damaged (checksum)");
    return true;
}
