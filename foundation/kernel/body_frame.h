#pragma once
// The frame of the layer's own saved data: a magic, a format version, the length of the payload
// and its CRC-32, all big-endian, then the payload. The frame tells a reader how many bytes the
// data takes before it reads them, and shows damage before anything is made of it.
//
//   offset  size  field
//        0     8  magic "QMBREP\r\n" (a line-end conversion on the way shows as a wrong magic)
//        8     2  format version
//       10     2  flags (0)
//       12     4  payload length
//       16     4  CRC-32 (IEEE) of the payload
//       20     n  payload

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr unsigned char BODY_FRAME_MAGIC[8] = {'Q', 'M', 'B', 'R', 'E', 'P', '\r', '\n'};
inline constexpr size_t BODY_FRAME_HEAD = 20;
inline constexpr uint16_t BODY_FRAME_VERSION = 1;
// Larger payloads are refused on both sides: no drawing holds a body of a gigabyte.
inline constexpr uint32_t BODY_FRAME_MAX_PAYLOAD = 1u << 30;

uint32_t body_frame_crc32(const unsigned char* data, size_t size);

// True when the first n bytes start with the magic (n may be shorter than the head).
bool body_frame_recognises(const unsigned char* head, size_t n);
// The whole frame's size from its head: false (and why) when fewer than BODY_FRAME_HEAD bytes
// are given, the magic or version is wrong or the length is out of range.
bool body_frame_size(const unsigned char* head, size_t n, size_t& size, std::string* why = nullptr);

// The frame round the payload.
std::vector<unsigned char> body_frame_seal(const unsigned char* payload, size_t size);
// The payload of a frame that is exactly `size` bytes long and intact; false (and why) otherwise.
bool body_frame_open(const unsigned char* frame, size_t size, const unsigned char*& payload,
                     size_t& payload_size, std::string* why = nullptr);
