#pragma once
// The undo list's services that the bounding-box drag calls: the transform a drag accumulates
// goes to the open command (which keeps it inverted, for undoing the drag). With no command open
// the drag keeps it here as it is.

#include "foundation/geometry/matrix4.h"

// UndoList::SaveXForm and UndoList::GetSavedXForm of the open command.
void UNDO_SaveXForm(Matrix4 const& m);
Matrix4 UNDO_GetSavedXForm();
