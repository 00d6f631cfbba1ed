#pragma once
// LEAST FORM of the IGES translator's conversion statistics, until the modeler's IGES reader
// records its own: eleven counts of the last IGES translation, in this order:
//   c1  shapes the file's translation gave        c2  of them made into drawing entities
//   c3 .. c11  not counted yet (0)
// The IGES reader records them after each read; the results dialog shows them.

#include <cstdint>

inline int32_t (&IGES_ConvStatistics())[11] {
    static int32_t counts[11] = {};
    return counts;
}

inline void xiges_get_conv_statistics(int32_t& c1, int32_t& c2, int32_t& c3, int32_t& c4,
                                      int32_t& c5, int32_t& c6, int32_t& c7, int32_t& c8,
                                      int32_t& c9, int32_t& c10, int32_t& c11) {
    const int32_t(&c)[11] = IGES_ConvStatistics();
    c1 = c[0], c2 = c[1], c3 = c[2], c4 = c[3], c5 = c[4], c6 = c[5];
    c7 = c[6], c8 = c[7], c9 = c[8], c10 = c[9], c11 = c[10];
}
