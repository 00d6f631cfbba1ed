#pragma once
// How many iso lines a face of a surface or solid shows in each direction.

// The most a face shows in one direction: more lines than this lie closer than the pixels of a
// screen can tell apart, and a damaged record that asks for thousands would cost seconds a draw.
inline constexpr short ENT_MOST_ISO_LINES = 255;

// The count a stored or typed value asks for, within 0 and ENT_MOST_ISO_LINES.
inline short ENT_IsoLineCount(long requested) {
    return requested <= 0                    ? short(0)
           : requested >= ENT_MOST_ISO_LINES ? ENT_MOST_ISO_LINES
                                             : short(requested);
}
