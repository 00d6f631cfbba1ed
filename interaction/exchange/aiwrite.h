#pragma once
// The Illustrator export (file type 32): the Illustrator comment header and setup, one layer
// block per visible user layer holding entities, Bezier paths, CMYK colours, point texts and
// shaded or wireframe solids by the render mode, and the trailer. Every line ends with a
// carriage return, but the creation date's, which ends as the time text does.

#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_rgb.h"

#include <string>

// Writes the drawing (kind 3: the selection) through the replacing output file: 1 written, 0
// when it could not be (a message names the file; an old file is kept).
short AI_Write(FileNameSpec& file, short kind);
// The colour line: CMYK of the colour and the operator, K stroke or k fill.
std::string ai_ColorLine(RGB8 colour, bool fill);
// The width line of a pen width: w / 36 above 0, w x -36 below.
std::string ai_WidthLine(double width);
// A text or layer name as an Illustrator string's contents: backslash, "(" and ")" escaped.
std::string ai_Escape(const char* text, size_t most = 255);
// The PostScript font an Illustrator file names for a family.
std::string ai_FontName(const char* family);
// Installs AI_Write as the writer of file type 32.
void AI_InstallWriter();
