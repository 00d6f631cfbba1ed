#pragma once
// Instances: a solid (subtype 220) or modeler surface (subtype 22) whose body is its source's
// transformed by the matrix on its LINK_COPY record; made for moves and associative copies,
// composed by later transforms and regenerated from the source.

#include "foundation/geometry/matrix4.h"
#include "model/instances/instname.h"

class EntData;

inline constexpr unsigned char kInstSolidSubtype = 220, kInstSurfaceSubtype = 22;

// The selection an instance takes over from its source. The selection stands above the entities
// and installs these when it starts (ENTSEL_Startup); without them, or while there is no
// selection, nothing is selected or deselected.
struct InstSelectionHooks {
    bool (*exists)() = nullptr;
    void (*select)(EntData* e) = nullptr;   // selected, the others kept
    void (*deselect)(EntData* e) = nullptr; // deselected and out of the selection list
};
inline InstSelectionHooks INST_SelectionHooks;

// Whether e is an instance (a solid of subtype 220 or a modeler surface of subtype 22).
bool INST_IsInstance(EntData const* e);
short AreParentsSelected(EntData* ent);
short INST_NeedInstance(EntData* ent, Matrix4* m);
short INST_MakeInstance(EntData* src, EntData** inst, Matrix4 const& m, short linkClass,
                        short insert);
short INST_MakePCInstance(EntData* src, EntData** inst, Matrix4 const& m);
short INST_GetNewInstance(EntData* src, EntData** out, Matrix4 const& m, short checkParents,
                          short move, short force);
short INST_GetNewGInstance(EntData* member, EntData** out, Matrix4 const& m, short checkParents,
                           short force);
short INST_ModifyInstance(EntData* inst, Matrix4* m);
short INST_RegenInstance(EntData* inst);
// The force flag an instance was made with (non-zero when a non-uniform scale forced it), kept
// in its class data so that it is stored with the drawing: a solid's S6, a surface's m_s2. 0 for
// anything that is not an instance.
short INST_GetForceFlag(EntData const* inst);
void INST_SetForceFlag(EntData* inst, short force);
