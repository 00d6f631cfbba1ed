#pragma once
// The CGM export (file type 36): what the current drawing view shows, projected to 2D and
// scaled into the 16-bit VDC extent, written as a binary metafile by cgmencode.

#include "interaction/exchange/cgmencode.h"
#include "platform/filemgr/filenamerec.h"

class EntData;

// Writes the drawing (kind 3: the selection) through the replacing output file: 1 written, 0
// when it could not be (a message names the file; an old file is kept).
short CGM_Write(FileNameSpec& file, short kind);
// The metafile's bytes for the drawing, without a file; false when the image cannot be made.
bool CGM_Build(short kind, std::string* bytes);
// The font index 1..12 of a family name.
int cgm_FontIndex(const char* family);
// Installs CGM_Write as the writer of file type 36.
void CGM_InstallWriter();
