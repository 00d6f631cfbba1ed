#pragma once
// The Illustrator import (file type 32): a line-oriented reader of the body after
// "%%EndSetup", each line operands and one operator, building curves, polygons, texts, groups
// and layers in the current drawing.

#include "model/exchange/importreport.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_rgb.h"

#include <string>

class kvoFileFilterC;

struct AI_ReadOptions {
    short groupCurveSegs = 1;
    short createPolyFromFills = 1;
    short keepBezier = 1;
};

// What one read found; entities are in the current drawing. The report counts the file's
// objects (painted paths, texts, groups), those that came in and those left out, by kind: a path
// whose paint operator is unknown, a path or text with a coordinate beyond the drawing's range
// (refused before any curve of it is made), a path or group the file left unfinished, pieces of a
// path whose operator is damaged (a path left with none of them goes as one loss).
struct AI_ReadResult {
    bool body = false;   // the "%%EndSetup" line was found
    bool ended = false;  // a trailer line ("%%PageTrailer", "%%Trailer", "%%EOF") followed it
    long entities = 0;   // entities inserted (groups counted once)
    long unfinished = 0; // paths never painted and groups never closed when the text ended
    FILE_ImportReport report{"Illustrator Import"};
};

// Reads the file with the filter's options (a kvoAIFilterC; null: all options on): 1 read, 0
// when no file is given, it cannot be opened, or it holds no body (each said to the user). A body
// cut short before its trailer is read as far as it goes; what was left out is said in one alert.
short AI_Read(FileNameSpec* file, kvoFileFilterC* filter);
// The reader over text already in memory, inserting into the current drawing (thelist); the
// file's name goes into the report's notes.
AI_ReadResult AI_ReadText(const std::string& text, const AI_ReadOptions& options,
                          const std::string& fileName = std::string());
// c, m, y, k in 0..1 to RGB: 255 - min(255, (c + k) 255), each truncated.
void convertCYMKtoRGB(const double cmyk[4], RGB8* out);
// The next run of non-space characters at *cursor into out (at most size - 1 of them); the
// cursor moves past it and the space after it. At the end of the text the cursor stays.
char* GetParam(char** cursor, char* out, size_t size = 256);
// Installs the reader of file type 32 for File > Open (all options on).
void AI_InstallReader();
