#pragma once
// The picture of the current drawing window as a BMP file: what the icon helper turns into a
// file's icon, and what a raster export of the window writes.

#include <vector>

// Writes the drawing area of the current drawing window (inside its scroll bars) to path as a
// 24-bit BMP. zoom shows the whole drawing for the picture; whiteBackground paints it on white.
// The view and the background are put back afterwards. False, with nothing left at path, when
// there is no drawing window or the file cannot be written.
bool APP_SaveScreenToBmpFile(const char* path, bool zoom, bool whiteBackground);

// The drawing area of the current drawing window as RGBA rows bottom-up, for the raster
// export: zoomed to the drawing unless viewAreaOnly (the zoom stays), on white with
// ignoreBackground (the colours come back). The shell installs it as the files' capture.
bool APP_CaptureDrawingArea(bool viewAreaOnly, bool ignoreBackground, int* width, int* height,
                            std::vector<unsigned char>* rgba);
