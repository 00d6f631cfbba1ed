#pragma once
// LEAST FORM of the construction line a stroke draws, until the line tools are built: the
// requests are counted with their kind and window positions, and no line is made.

struct LineStrokeRequest {
    short kind = 0; // 1 horizontal, 2 vertical
    short start[2] = {0, 0};
    short end[2] = {0, 0};
};
inline long LINE_strokeLines = 0;
inline LineStrokeRequest LINE_lastStrokeLine;

inline short LINE_StrokeLine(short kind, short start[2], short end[2]) {
    ++LINE_strokeLines;
    LINE_lastStrokeLine = LineStrokeRequest{kind, {start[0], start[1]}, {end[0], end[1]}};
    return 1;
}
