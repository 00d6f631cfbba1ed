#pragma once
// An entity's due mark (its flags' regenDue) is written through one function, so that
// LINK_UpdateNeeded can know a list with none marked without walking it again: a list walked
// with none marked is answered at once until a mark is set or the lists change.

class EntData;

// The one writer of an entity's due mark. A writer that copies a whole flag block onto an
// entity passes the block's mark through it again.
void LINK_SetDueMark(EntData* e, unsigned char due);
// How many times LINK_UpdateNeeded has walked a list since the program started.
long LINK_DueWalks();
