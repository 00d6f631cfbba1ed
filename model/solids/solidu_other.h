#pragma once
// The last dispatcher of the solid regeneration (plain solids, splits, pipes, lofts and skins,
// face operations, deformations, thickening, cores ...), the helpers the dispatchers share, and
// the registration of the whole chain.

#include <functional>

class EntData;
class SolidClass;
class kvoList;

namespace solidu_regen {
// The n-th parent of the link kind (deleted targets counted), null when there is none.
EntData* Parent(SolidClass* s, short kind, long n);
} // namespace solidu_regen

// -1 for a subtype it does not handle, else 0 or 1.
short SOLIDU_RegenOther(SolidClass* solid);

// Finishing steps for a split piece that the split routine gave a body.
void RegenSplitResult(SolidClass* piece);
// A new, unlinked thicken solid (242) with the given solid's thickness; the caller's.
SolidClass* GetThickSolid(SolidClass* solid);
// The solids and modeler surfaces among a group's members, nested groups descended;
// AddGroupToList starts at member `first` and answers how many it added.
void GetGroupList(EntData* group, kvoList* out);
long AddGroupToList(kvoList* out, EntData* group, long first);

// The single-source face operations, deformations and the rest of the table.
short SOLIDU_RegenLoft(SolidClass* solid);
short SOLIDU_RegenCore(SolidClass* solid);
short SOLIDU_RegenTaper(SolidClass* solid);
short SOLIDU_RegenOffsetFace(SolidClass* solid);
short SOLIDU_RegenShave(SolidClass* solid);
short SOLIDU_RegenMoveFace(SolidClass* solid);
short SOLIDU_RegenWarp(SolidClass* solid);
short SOLIDU_RegenPartingLine(SolidClass* solid);
short SOLIDU_RegenRemoveFace(SolidClass* solid);
short SOLIDU_RegenBend(SolidClass* solid);
short SOLIDU_RegenBendCurve(SolidClass* solid);
short SOLIDU_RegenTwist(SolidClass* solid);
short SOLIDU_RegenStretch(SolidClass* solid);
short SOLIDU_RegenImprint(SolidClass* solid);
short SOLIDU_RegenReplaceFace(SolidClass* solid);
short SOLIDU_RegenMatchFace(SolidClass* solid);
short SOLIDU_RegenThicken(SolidClass* solid);

// A regeneration whose modeling operation is not available yet: it fails with one report
// naming it. 0.
short SOLIDU_MissingOperation(SolidClass* solid, const char* what);

// The skin operation (sections, guides, feature); a failing "not available" until skins are
// built. Tests replace it.
using SOLIDU_SkinCall = std::function<short(kvoList* sections, kvoList* guides, SolidClass*)>;
SOLIDU_SkinCall& SOLIDU_SkinOperation();

// Fills the dispatcher chain of the solid regeneration (once; later calls do nothing).
void SOLIDU_RegisterRegeneration();
