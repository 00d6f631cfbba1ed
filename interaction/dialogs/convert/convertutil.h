#pragma once
// The steps the Change Type conversions share.

#include "model/entities/undotypes.h"

class EntData;

// Puts e on the work layer when the work-layer option is set.
void CONVERT_WorkLayer(EntData* e);
// Inserts e into the drawing, records it as added (flag), selects it when asked and draws it.
void CONVERT_AddNew(EntData* e, short select, UndoFlagType flag);
// Opens the conversion's undo command named by a string id; whether it was opened.
bool CONVERT_OpenCommand(unsigned name);
void CONVERT_CloseCommand(bool opened);
