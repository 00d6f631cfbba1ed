#pragma once
// Replacing linked entities: whatever depended on an entity that is replaced by a new one (a
// curve converted or simplified, a generated curve computed anew) depends on the new one
// afterwards, and the new one takes over the old one's own links.

class EntData;
class kvoList;

// Moves every link from old to replacement.
void LINK_ReplaceLinks(EntData* old, EntData* replacement);
// Replaces the parent's children of the kind by the entities of newChildren, in order; the old
// children left over are deleted with their dependants.
void LINK_RepaceLinks(EntData* parent, kvoList* newChildren, short kind);
// Replaces the curves generated from parent (oldCurves) by the matching ones of newCurves; mode
// 1 copies layer, pen and display settings, mode 2 only the layer.
void LINK_ReplaceEdgeLinks(kvoList* oldCurves, kvoList* newCurves, EntData* parent,
                           unsigned char mode, short kind);
