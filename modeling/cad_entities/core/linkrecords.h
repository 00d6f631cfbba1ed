#pragma once
// LEAST FORM of the link checks that follow reading links, until the link records of drawing
// files are built: history steps and construction surfaces that lost their parents stay as they
// are.

class EntData;

// Over the entities after before (all when null): turns parentless history steps and
// construction surfaces into plain ones.
inline void LINK_UpdateNoParents(EntData* before, short withUndo) {
    (void)before;
    (void)withUndo;
}
