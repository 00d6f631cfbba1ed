#pragma once
// PICT files: a 512-byte header of zeros and a version-2 QuickDraw picture holding one
// direct-bits raster (32-bit pixels, rows packed plane by plane), so that other readers open
// them; the reader takes such pictures (packed or not) back as images, checking every count
// against what the file holds.

#include "platform/system/sys_types.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct SysImage;
class FileNameSpec;

// The picture data of an image (opaque: transparent pixels become white) with the frame; the
// frame's size is the image's. Empty for no image.
std::vector<unsigned char> SYS_EncodePict(const SysImage* image, const Rect& frame);
// The image of picture data (the picture frame in frame when given); null when the data is no
// version-2 picture with a direct-bits raster, is cut short, or its counts disagree.
SysImage* SYS_DecodePict(const unsigned char* data, size_t size, Rect* frame = nullptr);

// Writes the header and the picture into path through a temporary file beside it, renamed over
// it at the end; an existing file stays as it was on failure. 1 written, 0 failed.
short SYS_WritePictBytes(const std::string& path, const std::vector<unsigned char>& picture);

// Writes a PICT file of the current drawing: the record's name, or name + "." + index for a
// non-zero index, in the record's folder. Mode 0 pictures every displayed entity, 1 the
// selection; another mode writes the header alone. 1 written, 0 on any failure.
short SYS_WritePictFile(FileNameSpec* spec, short index, short mode);
// Reads the picture of a PICT file into a new block (*data, freed with SYS_FreeLockedHandle)
// with the frame's width and height; the number of picture bytes, 0 (nothing allocated) when the
// file cannot be read, is shorter than its headers, its size and frame disagree or the frame is
// wider or taller than a 16-bit size can say.
long SYS_ReadPictFileHandle(FileNameSpec* spec, short, short, short* width, short* height,
                            char** data);
// The EPS preview: files here have no resource part, so the file stays as it is.
void SYS_AddPictResource(FileNameSpec* spec, short left, short top, short right, short bottom);

// The current drawing as the views above the platform show it; VIEW_SetServices installs it, and
// without it there is no drawing to record. frame: the window rectangle of the drawing's extents
// (mode 4 the selection, 2 all displayed entities) as two corners, false without a drawing view
// or its extents; deselect: every selected entity that is displayed unselected, for good;
// repaint: that view drawn in its static render mode.
struct SysDrawingSource {
    bool (*frame)(short mode, short* x0, short* y0, short* x1, short* y1) = nullptr;
    void (*deselect)() = nullptr;
    void (*repaint)() = nullptr;
};
inline SysDrawingSource SYS_drawingSource;

// The current drawing's picture over its extents grown by 10 pixels (mode 0 all displayed
// entities, 1 the selection), drawn for paper with nothing highlighted (the selection is
// cleared), with the frame in window pixels; null without a drawing window or when the drawing
// is empty.
SysImage* SYS_RecordDrawingImage(short mode, Rect* frame);
// What draw draws into a private world of the current drawing window's size, for paper
// (black on white, print scale 1), cut to the window rectangle r; null without a drawing
// window or when r is empty.
SysImage* SYS_RecordImage(const Rect& r, const std::function<void()>& draw);
