#pragma once
// The profile every profile solid tool starts from: picked closed curves, a face, a text or a
// sketch turned into one profile entity, with the services the tools share around it (source
// links, discarding, locking, the gaps of open chains and a sweep's origin marker).

#include "foundation/geometry/pt3d.h"

class EntData;
class kvoList;
struct SelectStruct;

// One interactive profile pick (request is overwritten with the pick's rules), then the
// profile built from it. 1 when a profile was built.
short SelectProfile(SelectStruct* request, EntData** profile, long* faceId, short allowText,
                    short askNonPlanar);
// The profile from the entities in the current selection: the picked text or sketch itself, a
// hidden face copy (subtype 57) of a picked face, or a hidden planar surface (subtype 36) over
// closed curves. *faceId gets the picked face id (0 for curves and text). 1 on success.
short BuildProfile(EntData** profile, long* faceId, short usedCurrentSelection, short askNonPlanar);
// Links every selected entity to a generated profile (kind 77) and lists it in sources; a text
// or face copy gets no links, a sketch neither links nor sources.
void AddProfileLinks(EntData* profile, kvoList& sources);
// A generated profile the tool gave up on: its links go (without undo) and it becomes delete
// pending. Text, sketches and null are left alone.
void CleanUpProfile(EntData* profile);
// Sets the locked byte of every listed entity (1 lock, 0 unlock).
void LockProfiles(kvoList& entities, unsigned char locked);
// Offers to show the open ends of the curves as red point markers (one undo command): 1 when
// the user declined, 0 when they were shown.
short AskShowCurveGaps(kvoList* curves);
// The hidden origin marker of a sweep at point, a parent of solid by link kind 72; null when it
// cannot be made.
EntData* AddSweepOrigin(EntData* solid, Pt3D point);
