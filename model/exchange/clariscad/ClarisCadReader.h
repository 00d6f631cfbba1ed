#pragma once
// The ClarisCAD import (file type 98, the "Claris CAD" filter): reads the file image, parses its
// objects, creates one layer per ClarisCAD layer named by its number and puts the converted
// entities into the current drawing. A refused file shows one alert and leaves the drawing as
// it was.

#include <string>

inline constexpr short kClarisFileType = 98;

class ClarisCadReader {
public:
    // 1 read, parsed and converted; 0 refused after the alert.
    short Read(const char* path);
};

// Whether the bytes at the start of a file begin a ClarisCAD drawing: a magic at byte 0 or
// after a 128-byte prefix.
bool CLARIS_LooksLikeClaris(const std::string& head);
