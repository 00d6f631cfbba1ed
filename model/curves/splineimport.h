#pragma once
// The spline text import into the current drawing; the file's reading is
// foundation/curves/splinetext.h.

#include "foundation/geometry/pt3d.h"

class FileNameSpec;

// Imports the spline text file into the current drawing: 1 when it was opened and read, 0 when
// it could not be opened (string 357 in the prompt bar).
short SPLINE_Read(FileNameSpec* file);
// Makes one entity of the section's kind from the points (in the document's unit), scales it to
// inches, inserts it into the current entity list, draws it and reports it in the prompt bar.
// Nothing for fewer than 2 points (a vector spline needs more than 3).
void CreateImportSpline(Pt3D* points, long count, short kind, double tolerance);
