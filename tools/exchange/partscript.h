#pragma once
// Part scripts (".c3d" files of a mechanical-parts library): a script of primitives, profile
// curves, extrusions, revolutions, moves, rotations and booleans builds one solid. The script
// is built off the drawing; the part alone is handed to the caller, which inserts it in one
// undo step; whatever else the script left is destroyed.

#include <string>
#include <vector>

class EntData;
class FileNameSpec;
class kvoList;
struct kvoRect;

// The fields of a script line: the keyword and the comma-separated fields after it, up to the
// first empty one (two commas in a row or the line's end).
std::vector<std::string> C3D_Fields(const std::string& line);

class CMSC3dFile {
public:
    // Runs the script; 1 after the last line, 0 when the file cannot be opened.
    short Read(const char* path);
    // Runs one line; 1, or 0 when a command failed.
    short RunLine(const std::string& line);
};

// Starts and ends a read: CleanUpTest hands over the part (named `name`) when the script left
// exactly one entity, answering its id; otherwise -1 and *out untouched. Everything else the
// script made is destroyed.
void InitTest();
long CleanUpTest(const char* name, EntData** out, short how);

// Draws the part of the script into the area (window coordinates of the current port), shaded,
// seen from (500, -500, 500) through a view of its own; the current drawing is left as it was.
// 1.
short C3D_Preview(FileNameSpec file, kvoRect area);

// Installs the reader behind File > Insert Part (the file layer's part-script hooks) and the
// open dialog's preview of ".c3d" files.
void PARTSCRIPT_Install();
