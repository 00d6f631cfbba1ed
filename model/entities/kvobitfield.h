#pragma once
// A 32-bit word of flags with its file record: a layer's attribute word (the layer type in the
// low byte, attribute bits above), or a set of kinds to copy.

#include <cstdint>

class kvoBitField {
public:
    kvoBitField() = default;
    explicit kvoBitField(uint32_t word) : bits(word) {}

    bool Test(uint32_t mask) const { return (bits & mask) == mask; }

    // The "kvoBitField" record: version 1 and the word. Read answers 0 and leaves the word as it
    // was for another version; both answer 0 without a stream.
    short Write(long stream, char mode) const;
    short Read(long stream, char mode);

    uint32_t bits = 0;
};
