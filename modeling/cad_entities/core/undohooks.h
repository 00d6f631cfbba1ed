#pragma once
// LEAST FORM of the undo list's services that the entity model calls, until the undo list is
// built: the current command's saved transform (what a bounding-box drag accumulates) is kept
// here, as the command would keep it.

#include "modeling/math/matrix4.h"

inline Matrix4& UNDO_SavedXFormSlot() {
    static Matrix4 saved;
    return saved;
}

// UndoList::SaveXForm and UndoList::GetSavedXForm of the current command.
inline void UNDO_SaveXForm(Matrix4 const& m) {
    UNDO_SavedXFormSlot() = m;
}
inline Matrix4 UNDO_GetSavedXForm() {
    return UNDO_SavedXFormSlot();
}
