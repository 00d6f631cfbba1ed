#pragma once
// Placing picture files: a PICT file opened from the File menu (kind 1) or chosen for the text
// tool's picture option (kind 2) lands with its top-left corner at a clicked point.

#include "platform/filemgr/filenamerec.h"

// 1 when a picture was placed.
short PICT_uio(short kind, FileNameSpec* spec);
// A raster image file (PNG, JPEG, BMP, ...) as one picture of its pixels at a clicked point; 1
// when it was placed, 0 after telling the user when the file is no readable image.
short PICT_PlaceRasterFile(FileNameSpec* spec);
// Pictures read from drawings as themselves; File > Open of PICT and raster image files places
// them.
void PICT_Install();
