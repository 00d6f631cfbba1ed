#pragma once
// The trueSpace import ("*.COB", "Truespace", binary form): every polygon object becomes one mesh
// placed by its position matrix and coloured by the material chunk that follows it.

#include "foundation/geometry/pt3d.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class FileNameSpec;

struct COB_Object {
    std::string name;           // at most 255 characters
    double position[3][4] = {}; // the file's rows: rotation and scale, translation
    std::vector<Pt3D> vertices;
    std::vector<std::array<long, 4>> facets; // vertex indices; the fourth -1 for a triangle
    bool coloured = false;
    int red = 0, green = 0, blue = 0;
};

// What a read found, or the message that refused the file (nothing is then imported).
struct COB_ReadResult {
    bool ok = false;
    std::string message;
    std::vector<COB_Object> objects;
    long damagedFaces = 0; // faces naming a corner beyond their vertex list, left out
};

// Parses the bytes of a file; the name only goes into messages.
COB_ReadResult COB_Parse(const unsigned char* data, size_t size, const char* fileName);
// Reads the file into one mesh per polygon object of the current drawing; 1 read, 0 refused
// after a message (nothing inserted), also when it gives no mesh at all. Damaged faces left out
// are counted in one alert.
short cob_reader(FileNameSpec file);
