#pragma once
// The EPS writer (file type 12): the header and pattern prolog, then the current drawing view
// repainted with the PostScript output flag set, so that the ordinary drawing code paints
// through the primitives of postscript.h. No picture preview: Linux files have no resource fork.

#include "platform/filemgr/filenamerec.h"

#include <string>

// Writes the current drawing view as an EPS file through the replacing output file: 1 written,
// 0 when it could not be (a message names the file and an old file stays as it was).
short PS_Save(FileNameSpec& file);
// The text the writer writes for a drawing whose view extents and scales are given, without
// the repaint's paths: the header lines up to "%%Page" (for tests of the box).
std::string PS_HeaderFor(double xmin, double ymin, double xmax, double ymax, double sx, double sy);
// Installs PS_Save as the writer of file type 12.
void PS_InstallWriter();
