#pragma once
// Colour planes: a raster picture or image as three byte planes (red, green, blue; one byte a
// pixel, rows from the top), each with a signed 32-bit length: -n for n raw bytes (packing gave
// no gain), n for n bytes of run-length pairs (count 1 to 255, value), or width x height for a
// raw plane when no packing was asked for. The planes of a picture are one pixel wider and one
// row taller than its frame. Planes come from and go to the checked allocator (SafeMalloc,
// SafeFree); the caller owns the planes it receives.

#include "platform/system/sys_pict.h"
#include "platform/system/sys_quartz.h"

#include <cstdint>
#include <vector>

// Packs one plane of length bytes. When packing gains nothing (or memory runs out) the plane
// itself comes back with outLength = -length; otherwise the plane is freed and the packed
// buffer comes back with its length.
unsigned char* RunLengthEncode(unsigned char* data, int32_t length, int32_t* outLength);

// The picture as planes (frame + 1 in each direction); packed when pack is set. 1, or 0 when
// the picture cannot be rendered or a plane cannot be had (nothing is left allocated then).
short SYS_PictToRGB(PicHandle* picture, unsigned char** r, unsigned char** g, unsigned char** b,
                    int32_t* rLen, int32_t* gLen, int32_t* bLen, void* entity, bool pack);
short SYS_CGImageRefToRGB(CGImageRef* image, unsigned char** r, unsigned char** g,
                          unsigned char** b, int32_t* rLen, int32_t* gLen, int32_t* bLen,
                          void* entity, bool pack);
// Planes to an opaque image of width x height. A plane is read as its length says, never past
// its length nor past width x height pixels (missing pixels stay black). 1, or 0 for a null
// image pointer, a bad size or no memory.
short SYS_RGBToCGImageRef(const unsigned char* r, const unsigned char* g, const unsigned char* b,
                          int32_t rLen, int32_t gLen, int32_t bLen, int32_t width, int32_t height,
                          CGImageRef* image, short ignored, bool packed);
// Planes to a picture of frame (0, 0, height - 1, width - 1) (the last column and row of the
// planes are not used) and its size in bytes. 1, or 0 on failure.
short SYS_RGBToPict(const unsigned char* r, const unsigned char* g, const unsigned char* b,
                    int32_t rLen, int32_t gLen, int32_t bLen, int32_t width, int32_t height,
                    PicHandle* picture, int32_t* size, bool packed);

// ---- Image files (FreeImage) and pixel pictures

// Reads an image file into pixels 0x00BBGGRR (red in the lowest byte), rows from the top. The
// file's own header is checked first: a BMP whose pixel rows would not fit in the file, or any
// image beyond kMaxBitmapPixels, is refused before anything is allocated for it. 1 read, 0 a
// missing, damaged or oversized file (pixels left empty).
short SYS_ReadImageFile(const char* path, int32_t* width, int32_t* height,
                        std::vector<uint32_t>* pixels);
// Whether an image file's own header fits the file before a decoder allocates its pixels:
// false for a size beyond kMaxBitmapPixels, or more pixels than the file's bytes could code, or
// (BMP, Targa) pixel rows the file does not hold. `format` is the decoder's format name ("GIF",
// "TARGA", ...); sizes of formats whose decoders cannot tell them without decoding are read from
// the header here.
bool SYS_ImageHeaderFits(const char* path, const char* format);
// The size an image file's header gives, read without its pixels: `format` is the decoder's
// format name, or null for the kind the file's bytes show; false when that decoder learns the
// size only with the pixels, or the header does not read.
bool SYS_ImageHeaderSize(const char* path, const char* format, int64_t* w, int64_t* h);
// Whether w x h pixels may be decoded from a file of fileSize bytes.
bool SYS_ImagePixelsFit(int64_t w, int64_t h, uintmax_t fileSize);
// An opaque picture of width x height from pixels 0x00BBGGRR; 0 for a bad size.
PicHandle SYS_PictureFromPixels(int32_t width, int32_t height, const uint32_t* pixels);
// The picture's raster as pixels 0x00BBGGRR; 0 for no picture.
short SYS_PictureToPixels(PicHandle picture, int32_t* width, int32_t* height,
                          std::vector<uint32_t>* pixels);
// Registers every "<id>.png" of the folder as the picture resource id (1 to 32767), decoded when
// first asked for (a file that does not decode then leaves the id as it was); the number
// registered.
int SYS_LoadPictureResources(const char* folder);
