#pragma once
// The directory section of an IGES file as its own text lays it out, read apart from the
// translator: a line cut or lengthened there shifts the fields the translator reads by column,
// so what it then leaves out is found against the file's own entries.

#include <map>
#include <string>

struct IGES_Directory {
    // The file's line number of the first directory line that is not a whole 80-column record
    // in its place, or of the first entry pointing at an entry of the wrong kind for its field
    // (0 when none).
    long firstBroken = 0;
    // The file's independent entries of object types (curves, surfaces, points, solids,
    // subfigure instances) whose two lines are whole, by entity type.
    std::map<int, long> objects;
};

// The directory of the file at path; empty when it cannot be opened.
IGES_Directory IGES_ReadDirectory(const std::string& path);

// What an import item of an entity type is: 0 a solid or surface, 1 a curve, 2 a point.
int IGES_ItemRow(int type);
