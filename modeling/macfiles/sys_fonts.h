#pragma once
// LEAST FORM of the system font query, until the platform layer has its fonts.

// The system font number of "Helvetica".
inline short SYS_GetTrueTypeFont() {
    return 1;
}
