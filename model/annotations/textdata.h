#pragma once
// The text attribute record (declared with the platform's fonts, which draw, measure and outline
// text from it) and the text module's font constants.

#include "model/annotations/fonttable.h"
#include "platform/system/sys_textfont.h"

// The font id of the built-in stroke font "Plotter".
inline constexpr short kStrokeFontId = 32000;
// Style bits.
inline constexpr unsigned char kTextBold = 1, kTextItalic = 2, kTextUnderline = 4, kTextOutline = 8,
                               kTextShadow = 16;
