#pragma once
// STEP files (AP203) read into drawing entities and the drawing written as STEP, through the
// modeler layer's STEP translator, in inches whatever the file's unit.

#include <string>

#include "foundation/kernel/api_step.h"

class FileNameSpec;

// Imports into the current entity list; with repair, a body that fails the check is repaired
// (kept as read when that fails). 1, or 0 after a message when the file cannot be read.
short STEP_Read(FileNameSpec file, short repair);
// Writes the selected entities (mode 3) or all of them beside the target, renamed over it when
// whole. Group members go whatever their flags. 1, or 0 after a message.
short STEP_Write(FileNameSpec file, short mode, const char* title);
// The header of a write: the file's name, the user and company from the preferences, the
// application's title.
step_header STEP_Header(const char* fileName, const char* title);
// Before a run's first write: a 1 × 1 × 1 cuboid written to a file of its own in the temporary
// folder ("step_write" and six characters, ".stp", with its log beside it), both then removed.
void InitMacStep();
