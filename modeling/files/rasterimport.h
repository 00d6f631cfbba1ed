#pragma once
// LEAST FORM of the raster import: a raster image file of the file-type table (PNG, JPEG, BMP,
// TIFF, GIF, ...) becomes one picture of its pixels, which File > Open places as it places a PICT
// file. The real import will be the raster filter among the import and export filters, with its
// option page (placement, size and resolution, picture or traced curves) and its own formats.

#include <cstddef>
#include <span>

class PictClass;

// The raster file-type ids that File > Open reads as pictures.
std::span<const short> FILE_RasterTypes();
bool FILE_IsRasterType(short type);
// The raster type whose signature the first n bytes of a file carry; -1 when none does.
short FILE_RasterTypeOfBytes(unsigned char const* bytes, size_t n);
// The raster type of a file: its signature, or when it carries none its extension through the
// file-type table; -1 when it is no raster file.
short FILE_RasterTypeOfFile(const char* path);
// The picture of a raster file, with corners at its pixel size and not in the drawing; null when
// the file cannot be read as an image.
PictClass* FILE_ReadRasterPicture(const char* path);
