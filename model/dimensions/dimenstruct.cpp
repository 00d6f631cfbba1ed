/*
 * Keeps a record's standard index in step with the fraction bits of dimFlags, and copies the
 * standard's name in and out, cut to fit and closed with a zero.
 */
#include "model/dimensions/dimenstruct.h"

#include <cstring>

uint16_t DimenStruct::SetDimStandard(uint16_t index) {
    uint16_t const previous = dimStandard;
    dimStandard = index;
    // Indexes of 9 and above leave the stacked bit unchanged.
    if (index == 8)
        dimFlags |= kDimFlagStackedFraction;
    else if (index < 8)
        dimFlags &= static_cast<uint16_t>(~kDimFlagStackedFraction);
    if (index == 9) dimFlags |= kDimFlagInlineFraction;
    return previous;
}

char const* DimenStruct::SetDimStdLabel(char const* label) {
    // Null and empty labels both store an empty name.
    size_t const n = label ? strnlen(label, sizeof dimStdLabel - 1) : 0;
    if (n) memcpy(dimStdLabel, label, n);
    dimStdLabel[n] = '\0';
    return dimStdLabel;
}

char const* DimenStruct::GetDimStdLabel(char* buffer, unsigned size) const {
    if (!buffer || size == 0) return dimStdLabel;
    size_t const n = strnlen(dimStdLabel, size - 1);
    memcpy(buffer, dimStdLabel, n);
    buffer[n] = '\0';
    return buffer;
}
