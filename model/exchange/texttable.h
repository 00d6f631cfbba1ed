#pragma once
// The text table file ("*.TXT"): rows of comma-separated cells read into a grid of texts laid
// out by the "ColumnSpacing" and "TextHeight" keyword lines, and written one line per entity.

#include "foundation/geometry/pt3d.h"

#include <string>
#include <vector>

class FileNameSpec;

// The text height in inches; a "TextHeight" line changes it for later reads too.
extern double gTextHeight;

struct TEXT_Cell {
    std::string text;
    Pt3D position;
    double height = 0.25;
};

// The texts a file's bytes give, in file order (empty cells and cells of blanks included: the
// caller skips them); empty when the file is empty or not text (a 0 among its first 250 bytes).
// Changes gTextHeight as the file's keyword lines say.
std::vector<TEXT_Cell> TEXT_Layout(const std::string& bytes, bool* isText);
// Reads the file into the current drawing as one undoable command; 1 read, 0 after the alert.
short TEXT_ReadFile(FileNameSpec file);
// Writes one line per entity (mode 3: the selected ones in selection order) through a replacing
// file; 1 written, 0 after a message.
short TEXT_WriteFile(FileNameSpec file, short mode);
