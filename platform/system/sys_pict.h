#pragma once
// Pictures: recorded images held by 32-bit handles. A picture is a block of bytes that begins
// like the platform's pictures: the 16-bit size (the block's length, cut to 16 bits) and the
// frame (top, left, bottom, right), big-endian. What follows is this system's own content: the
// tag "QMPX", the bounds the recording was made of (top, left, bottom, right, 16 bits each),
// the raster's width and height (32 bits each) and its pixels, 4 bytes a pixel (red, green,
// blue, alpha), rows from the top. Drawing a picture maps its frame onto the destination
// rectangle and its raster onto the bounds.

#include "platform/system/sys_types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct SysImage;

// slot + 1 in the low 16 bits, a generation count in bits 16 to 30; 0 none. Always positive.
using PicHandle = int32_t;

// A picture holding a copy of the block; 0 when the block is no picture of this system's (too
// short, a wrong tag, a raster that does not match its size or is too large).
PicHandle SYS_NewPicture(const unsigned char* data, size_t size);
// A picture of the image recorded over bounds (the raster is the image), with the frame bounds.
PicHandle SYS_PictureFromImage(const SysImage* image, const Rect& bounds);
void SYS_KillPicture(PicHandle picture);
bool SYS_IsPicture(PicHandle picture);
// The picture's bytes; null (and size 0) for no picture.
const unsigned char* SYS_PictureData(PicHandle picture, size_t* size);
// The frame stored in the header; false for no picture.
bool SYS_GetPictureFrame(PicHandle picture, Rect* frame);
void SYS_SetPictureFrame(PicHandle picture, const Rect& frame);
// The bounds the picture was recorded over (its true bounds); false for no picture.
bool SYS_GetPictureBounds(PicHandle picture, Rect* bounds);

// The header and raster of a picture block; false when the block is not a whole picture of this
// system's (the raster is checked against the block's size before anything is read).
bool SYS_ParsePicture(const unsigned char* data, size_t size, Rect* frame, Rect* bounds,
                      int32_t* width, int32_t* height, const unsigned char** pixels);

// Fixes the stored frame before the picture is measured or drawn: the top-left becomes the true
// top-left, the right the smaller of the magnitudes of the stored and the true right, the
// bottom likewise. A null handle is left alone. 1.
short PreparePicHandleForiMac(PicHandle picture);

// The application's picture resources by id (none ship with it yet; the application and the
// tests register them). 0 for an id without one.
void SYS_SetPictureResource(short id, PicHandle picture);
// The resource id made by `make` when it is first asked for; one that makes 0 leaves the
// resource as it was. A null `make` forgets one not yet made.
void SYS_SetPictureResourceMaker(short id, std::function<PicHandle()> make);
PicHandle SYS_GetPicture(short id);
