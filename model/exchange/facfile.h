#pragma once
// The facet file ("*.FAC"): a line-oriented text format of objects, each a vertex list and
// groups of facets indexing it with a colour index; read into meshes, written from every
// visible faceted entity (meshes, surfaces, solids).

#include "foundation/geometry/dpt3d.h"

#include <array>
#include <string>
#include <vector>

class FileNameSpec;

struct FAC_Object {
    std::vector<DPt3D> vertices;
    std::vector<std::array<long, 4>> facets; // vertex indices from 0; the fourth -1: a triangle
    std::vector<long> groupColours;          // the colour index of each group's first facet
};

// What a read found, or the message naming the line that refused the file.
struct FAC_ReadResult {
    bool ok = false;
    std::string message;
    std::vector<FAC_Object> objects;
    long declared = 0; // the object count the file gives
};

FAC_ReadResult FAC_Parse(const std::string& text);
// Reads the file into one mesh per object (a one-facet object as a four-point mesh facet); 1
// read, 0 refused after a message (nothing inserted). Objects the count promises that the file
// ends before are counted in one alert; a file that gives no mesh at all is refused.
short FAC_Read(FileNameSpec file);
// Writes the faceted entities (mode 3: the selected ones) through a replacing file; 1 written,
// 0 after a message (the old file kept).
short FAC_Write(FileNameSpec file, short mode);
