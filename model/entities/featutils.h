#pragma once
// Feature histories: a solid's parametric history is a chain of solids joined by feature links
// (class 4), from its first history parent (the root) along first feature children; each step
// rebuilds its body from its feature parent's. This file regenerates a history in order, replays
// it step by step, and edits and copies it: moving a feature behind another, taking one out,
// copying a solid with its whole history and inputs.

#include "model/entities/featclues.h"

class EntData;
class SolidClass;
class kvoList;

// ---- walking and regenerating

// Appends the feature children of solid, child after child (through split nodes: the first
// piece), attaching the clues of every step that has none; the starting solid itself is not
// appended. Whether list holds anything; 0 for a null solid.
short FEATU_BuildFeatureList(SolidClass* solid, kvoList* list);
// The first step of a's history, from its root along first feature children, that is a or b;
// null when the chain ends first.
SolidClass* FEATU_FindFirstFeature(SolidClass* a, SolidClass* b);
// Regenerates the whole history solid belongs to, step by step from the root, each step's ids
// checked against its parent first. 1; 0 after the error alert when a step's faces or edges
// cannot be found again or its regeneration fails (the remaining due steps are marked failed).
short FEATU_RegenTree(SolidClass* solid, short showProgress);
// The steps touched by suppressing or reordering features (design explorer); 1, or 0 after an
// error alert. Both end with the regeneration of what is due when the preference asks for it.
short FEATU_RegenSuppressedList(kvoList* solids);
short FEATU_RegenReorderList(kvoList* solids);
// Regenerates the history of every solid that depends on the sketch; 1.
short FEATU_UpdateSketchFeatures(SolidClass* sketch);
// Shows the history step by step, each until the next event.
void FEATU_Replay(SolidClass* solid);
// The alert of the feature history: text as the message, string 4633 as the title.
void FEATU_DisplayError(char* text);

// ---- editing and copying

// Moves feature f so that it comes right after feature g; 1 (also when the chain around f or g
// is not consistent and nothing changed). Recorded for undo.
short LINK_ReorderFeature(EntData* f, EntData* g);
// Takes f out of its chain and makes it delete-pending, with undo: 1 when f had a feature child
// (its parent and child are joined), 2 when it was the last step, 0 when the records needed to
// join them are missing.
short LINK_RemoveFromHistory(EntData* f);
// Copies e with everything it depends on, each entity once; the copies are appended to copies
// (not inserted into the drawing) and copyOfE receives the copy of e (of the last step of its
// history for a solid). 1 when there is one.
short FEATU_CopyHistory(EntData* e, kvoList* copies, EntData** copyOfE);
// For a solid whose history is a copy of another one, the last solid of the source history;
// isCopy tells whether e's history is a copy at all.
SolidClass* FEATU_GetInstanceParent(EntData* e, short* isCopy);
// 1 when a and b are solids with links whose histories are related, else 0.
short LINK_ObjectsRelated(EntData* a, EntData* b);
// Makes sure s holds a modeler body before it loses its links (a copy of its last step's or its
// container's); 1 when it does afterwards.
short FEATU_PrepareForRemoveLinks(SolidClass* s);
// Nothing to do; 0.
short FEATU_RemoveDataOnlySolids(SolidClass* s);
