#pragma once
// The feature history of solids: walking the chain of feature steps, the hidden history
// container that stands for the whole part, the step that made a face or an edge, the faces and
// edges a feature added, carrying layer, pens and part data down the chain, and the rebuilding
// of a container and of a solid's ancestry. Included by solid.h.

#include "model/entities/entlist.h"
#include "model/entities/kvobitfield.h"
#include "model/entities/linkmgr.h"

class EntData;
class SolidClass;
class kvoList;

// ---- walking the history

// The first solid of e's history; e itself when e is not a solid or has no feature parent that
// is a solid.
EntData* SOLIDU_GetFirstHistoryParent(EntData* e);
// The last step after s along first feature children (through splits); s itself when there is
// none, a null or non-solid argument unchanged. Deleted steps are never visited, so withDeleted
// and the last argument change nothing; with withHidden the first step reached is accepted
// whatever its hidden byte.
SolidClass* SOLIDU_GetLastHistory(SolidClass* s, short withDeleted, short withHidden, short);
// The end of the chain of children after e: first feature children, else live children of any
// kind.
SolidClass* SOLIDU_GetLatestFeatureChild(EntData* e);
// The history container (subtype 53) of s's history, made (hidden, named, inserted into the
// drawing and regenerated) when create is set and there is none. Containers and sketches are
// their own.
SolidClass* SOLIDU_GetHistoryContainer(SolidClass* s, short create);
// The solid a feature was applied to, chosen by the feature's subtype; 1 when found.
short SOLIDU_GetFeatureParent(SolidClass* s, SolidClass** parent);
// The earliest solid of s's history whose ids of the kind (1 faces, 2 edges) contain id; 1 when
// found. The last argument has no effect.
short SOLIDU_GetFeatureParent(SolidClass* s, long id, SolidClass** found, short kind, short);
// 1 when id is among the stored face (kind 1) or edge (kind 2) ids of s.
short SOLID_IdInBody(long id, short kind, SolidClass* s);

// ---- new faces and edges

// The edge ids of s (display curves, else the body, else the stored list) into a list of
// 32-bit ids; the count.
long SOLIDU_GetIds(SolidClass* s, kvoList* ids);
// The face ids of s (the body, else the stored list) into an empty list of 32-bit ids.
void SOLIDU_GetFaceIds(SolidClass* s, kvoList* ids);
// A new array (SafeMalloc, tag 12345; the caller frees it) of the ids that e has and its input
// (its #1 parent) has not; null and a count of 0 for anything but a solid.
void SOLIDU_GetNewEdges(EntData* e, long* capacity, long** ids, long* count);
void SOLIDU_GetNewFaces(EntData* e, long* capacity, long** ids, long* count);
void SOLIDU_GetNewDifferenceEdges(SolidClass* s, long* capacity, long** ids, long* count);
void SOLIDU_GetNewDifferenceFaces(SolidClass* s, long* capacity, long** ids, long* count);
// Refill `NewEdgeIds` and `NewFaceIds`.
void SOLIDU_ReCalcNewEdges(SolidClass* s);
void SOLIDU_ReCalcNewFaces(SolidClass* s);
// The face ids the feature s added (for 244 just `RefId1`); 1.
short SOLIDU_GetFeatureFaceIds(EntData* s, kvoList* ids);

// ---- carrying data down the history

// After a feature s was made on the solid from: its container (made when needed) is rebuilt
// from the last step and its dependants marked; s takes from's layer and pens. 1.
short SOLIDU_PushDownLinksFonts(EntData* from, SolidClass* s);
short SOLIDU_CopyFont(SolidClass* from, SolidClass* to);
// Part data (bit 1 name, 2 material, 4 density) from from's container to to's (made when
// needed). 0.
short SOLIDU_CopyPartData(const EntData* from, EntData* to, const kvoBitField& which);

// ---- display through the history

// Shows s where the instances downstream of it place it: its body becomes a transformed copy
// (the untransformed one kept in `SavedBody`) without scheduling any regeneration; nothing when
// it is shown so already. s.
SolidClass* SOLIDU_ModifyTroughHist2(SolidClass* s);
// Puts the untransformed body back.
void SOLIDU_UnModifyTroughHist2(SolidClass* s);
// The same for every selected solid of the drawing that is to be shown through its history.
void SOLIDU_ModifyAllThroughHist2();
void SOLIDU_UnModifyAllThroughHist2();

// ---- regeneration around the history

// -1 unless the solid is a history container; else its body becomes a copy of its history's
// last step (1), or, when the history is gone, it turns delete-pending with its dependants (1).
short SOLID_RegenHistorySolid(SolidClass* solid);
// After a step rebuilt: the container is rebuilt at once when the step is the last one, else
// marked regen-due.
void SetContainerRegenDue(SolidClass* solid);
// Brings the solid and its solid ancestry up to date; 0 at the first failure.
short CheckParents(SolidClass* solid);

// ---- copies

// to's body becomes a copy of from's (keeping from's ids), to's old body deleted; 0 and nothing
// changes when from has none or the copy fails.
short SOLIDU_CopyBody(const EntData* from, EntData* to);

// A full copy of a solid (in no list, without links), for copying whole histories; 1.
short SOLIDU_CreateCopySolid(SolidClass* fromSolid, SolidClass** toSolid);
