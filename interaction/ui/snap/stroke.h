#pragma once
// Mouse strokes: with the Command key held, a drag in the drawing window is traced, reduced to
// a code (its start cell on a 3 x 3 grid over its box and how often it crosses each grid line)
// and a few codes run commands at once: zoom in or out, previous view, construction lines, and
// a tap switches the point display of the entity under it.

#include <vector>

// The Command-key hook: tracks one stroke and runs its command; 1 when one was tracked.
short EVT_ExecuteStrokeCmd(short);
// Tracks one stroke; 1 with its first and last recorded positions and its code, 0 without one.
short STROKE_TrackStroke(short start[2], short end[2], long* code);
// Runs the command of a code.
void STROKE_ProcessCode(short start[2], short end[2], long code);
// The line a horizontal (kind 1) or vertical (kind 2) stroke draws from start to end; the line
// tool installs it at start-up, and without it such a stroke draws nothing.
inline short (*STROKE_LineProc)(short kind, short start[2], short end[2]) = nullptr;
// The code of the recorded positions (x, y pairs); an empty record is a tap.
long STROKE_Code(std::vector<short> const& xy);
// Zooms the drawing view being edited to its extents; 0.
short ZoomAuxView(short);

// The longest stroke, in recorded positions.
inline constexpr int kStrokeMaxPoints = 255;
// Codes with a command.
inline constexpr long kStrokeTap = 0x50000;
