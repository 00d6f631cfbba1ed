#pragma once
// The transform engine: one matrix applied to a list of entities, moving them or adding
// transformed copies, with instances, NURBS replacements, followers of selected parents, undo
// records, the interrupt and the long-move confirmation; and the transform tools' shared state.

#include "foundation/base/kvolist.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"
#include "model/entities/entlistextents.h"

#include <cstdint>
#include <string>
#include <vector>

class EntData;

// ---- The transform tools' state (start values are the program's defined state)
// The transform in progress while dependants regenerate; the identity otherwise.
extern Matrix4 global_xform_TransformList_Matrix;
// The entities the next transform applies to, rebuilt from the selection before each one.
extern kvoList gXFormQList;
extern Pt3D gOriginPt; // base of rotation, scaling and path copies
extern Pt3D gNormal;   // rotation axis
extern Pt3D gAlignVec; // alignment direction of path copies
extern double gScale, xscale, yscale, zscale;
// The selection prompt with "[OpItemType]" replaced for entities and for feature faces.
extern std::string gEntTypeMes, gFeatTypeMes;
// The transform palette's option being run (0 Translate ... 9 Align).
extern short xopt;

// What the feature-array tools work on.
struct FaToolsData {
    static bool createFA;       // feature mode is on for the running tool
    static EntData* pEtalon;    // the current reference sphere
    static EntData* pParentEnt; // the last solid of the picked solid's history
    static std::vector<int32_t> faceIds;
    static int32_t Solid_pID; // the first pick id of the first selection record
};

// The interrupt code the modeler's check leaves when the user stops an operation.
inline constexpr short kXFormInterrupted = 333;
// Flags of the creation records of replacements and partial copies.
inline constexpr int kXFormAddFlags = 18;

// Transforms every entity of ents by m: copies (copy != 0, each appended to newEnts) or moves.
// 1 when made or when the user declined the long-move question (nothing done); 0 after an
// interrupt or a failed regeneration, the open undo command then undone.
short TransformList(kvoList const& ents, Matrix4 const& m, short copy, short faMode,
                    kvoList* newEnts);
// One entity; *replacement is the instance that took its place in a move. Always 1.
short TransformOneEnt(EntData* ent, Matrix4 const& m, short copy, short faMode,
                      EntData** replacement, kvoList* newEnts);
// The entity to scale: ent, or the modeler curve that replaced a circle or ellipse under a
// non-uniform scale.
EntData* XFORM_ScaleCheck(EntData* ent, Matrix4 const& m);
// Whether m scales non-uniformly by the stored-scale test (type 4 only).
bool XFORM_NonUniformScale(Matrix4 const& m);
// 1 when a move must skip ent because a parent of it is selected.
short XFormParentIsSelected(EntData const* ent, short copy);
void Update_gXFormQList();
// The long-move question: 0 when the user declined.
short distCheck(Pt3D translation, kvoList ents);
void MAT_TranslateMatrix(Matrix4& m, Pt3D const& from, Pt3D const& to, double dist);
void MAT_TranslateMatrix(Pt3D& out, Pt3D const& from, Pt3D const& to, double dist);
// A pure translation matrix by d (type 1, stored origin d).
Matrix4 XFORM_Translation(Pt3D const& d);
// Puts the tools' state back to its start values.
void XFORM_ResetState();

// The prompt of a pick of the entities to transform: prompt with "[OpItemType]" read as the
// entities or the faces (gEntTypeMes, gFeatTypeMes).
void _ParseMessageCopyType(std::string prompt);
// Asks for the entities (or faces, by the copy type) to transform with that prompt; 1 when the
// selection was made.
short _GetEntityToMove(char const* prompt);
// The transform quick bar's state, shared by the transform tools and the duplicates: 3 while the
// last command may be done again with the values typed into the bar, else 0.
extern int16_t gXFormQBState;
