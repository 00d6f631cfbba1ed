#pragma once
// Screenshots through the layer's own code: the screen as the display shows it is read back from
// the backend and written as a PNG with Cairo, and PNG files are read back for checks.

#include <cstdint>
#include <vector>

// Writes what the screen shows into a PNG file; false when there is no screen or the file
// cannot be written.
bool SYS_WriteScreenshot(const char* path);
// Writes ARGB pixels (0xAARRGGBB, rows of width) as a PNG file; false when it cannot.
bool SYS_WritePNG(const char* path, const uint32_t* argb, int width, int height);
// Reads a PNG file as opaque ARGB pixels (0xAARRGGBB); false when it cannot be read.
bool SYS_ReadPNG(const char* path, std::vector<uint32_t>* argb, int* width, int* height);
