#pragma once
// The snap search's index over the entities' boxes: a grid of cells in view coordinates, each
// holding the entities whose pick area reaches it, in list order, so that one search visits the
// few entities near the cursor instead of walking the whole list. It is laid on first use after
// the list changed or the view turned; zooms and pans of a parallel view keep it, and an
// entity's regeneration only adds it to those visited everywhere.

#include <vector>

class EntData;

// An entity was regenerated (its extents may have moved).
void SNAPINDEX_Touch(EntData* e);
// Forget the index (a new list, a closed drawing).
void SNAPINDEX_Invalidate();
// The entities of the current list whose pick area, grown by tolerance / 2, may hold the window
// pixel (x, y), in list order; every entity whose CursorSelect can answer yes is among them.
void SNAPINDEX_Candidates(short x, short y, short tolerance, std::vector<EntData*>& out);
// The entities of the current list whose pick area may meet the window rectangle (left, top,
// right, bottom), in list order, each once: what a window selection has to look at.
void SNAPINDEX_CandidatesInRect(short left, short top, short right, short bottom,
                                std::vector<EntData*>& out);
// Tests compare the index with the plain walk: with false every entity is a candidate.
void SNAPINDEX_Use(bool on);
// How many times the cells were laid.
long SNAPINDEX_Builds();
