#pragma once
// The fillet tool (the Features palette's Blend) with its five blend kinds, the quick-bar
// callbacks that change a blend solid, and the steps every fillet and chamfer tool makes a
// feature solid with.

#include "foundation/geometry/pt3d.h"

#include <functional>

class CurveClass;
class EVT_DAClass;
class SolidClass;

// The radius of each location of a variable-radius blend, while its loop runs.
extern double* gVarRadius;
// The locations a variable-radius blend takes: as many as its radius table holds.
inline constexpr short kVarBlendLocations = 50;

void SolidFilletUIO();
void SetSolidFilletPrompts();
// The Option-key callback of the blend kinds 1, 3 and 4 and of the fixed-width chamfer: a tap
// opens the advanced options. 1.
short BlendOptionsCallback(short key);
// The advanced options dialog of the blends (dialogKind 0) or chamfers (1) on an Option tap (key 0,
// no key held): the tool values taken from it when confirmed. 1.
short SOLIDUIO_AdvancedBlendOptions(short key, short dialogKind);
// The prompt's kind menu opened again with kind var + 1 shown (menu text listText, width); the
// tool's kind becomes 256 + var.
void SOLIDUIO_ShowKindPrompt(short var, short width, short listText, short* kind);
// The loop of a fixed-width kind: each pick of edges or faces (pickPrompt) handed to make.
void SOLIDUIO_FixedWidthLoop(short pickPrompt, short (*option)(short), void (*make)());

// How a feature step ends; the kinds differ in what they copy and show.
struct FeatureFinish {
    short undoText = 1159;
    bool copyFont = true;       // the parent's layer and pens first
    bool hideWhileRegen = true; // hidden byte 1 until the regeneration succeeded
    bool showInQuickBar = true; // quick-bar entity, selection and the feature's faces
};
// Erases the parent, inserts and regenerates the linked new solid; one undo command (new solid
// added, parent hidden) on success, else the new solid unlinked and delete-pending and the
// parent drawn again. 1 on success.
short SOLIDUIO_FinishFeature(SolidClass* s, SolidClass* parent, FeatureFinish const& how);

// The two-radius blend (235) of the picked edges: the radii run from the end of each edge the
// pick was nearer. 1 when made.
short MakeTwoRadiusFillet();
// The loop of the variable-radius kinds: edges, then up to kVarBlendLocations locations on
// their smooth chains, each taking the radius of the quick bar's one field.
struct VariableLoop {
    short label;                      // of the radius field
    short (*option)(short);           // the Option-key callback
    short pickPrompt, locationPrompt; // 0: none
    bool smoothFirst;                 // the chain is marked before the locations are taken
    short subtype;                    // 236 blends, 211 chamfers
};
void SOLIDUIO_VariableRadiusLoop(VariableLoop const& how);
// The variable-radius blend (236) or chamfer (211) of the located points on the picked edges'
// smooth chains. 1 when made, 0 when not (nor when the solid cannot be allocated).
short MakeVariableEdgeFillet(Pt3D* locations, long count, short subtype);
// The location input's point callback: a point farther than 0.01 from the chains is dropped.
short UpdateVarBlend(EVT_DAClass* input, Pt3D point, short mode);
void GetVariableLocations(EVT_DAClass& input);
void SelectSmoothEdges();
// The first display curve of the solid's edge; null when none.
CurveClass* IdToCurve(SolidClass* solid, long edgeId);
// The fixed-width (gFilletType 259) or hold-line (260) blend of the selection; 1 when made.
short MakeEdgeFillet(short);
void SolidFilletVarHoldLineUIO();

// Quick-bar loaders and callbacks.
void QBSetSolidFilletVarFixedWidth();
void QBSetSolidFilletConstRadial(SolidClass* solid);
// The solid quick bar of a selected blend of subtype 235.
void SOLIDUIO_FilletQuickbar(SolidClass* solid);
void QBModifyLinearFillet(char fields[][255], const unsigned char* types, unsigned char edited,
                          short mode);
void QBModifyVariableFillet(char fields[][255], const unsigned char* types, unsigned char edited,
                            short mode);
void QBModifyFilletVarFixedWidth(char fields[][255], const unsigned char* types,
                                 unsigned char edited, short mode);
void QBModifyFilletConstRadial(char fields[][255], const unsigned char* types, unsigned char edited,
                               short mode);
// The one way a blend or chamfer is changed: erased (its first picked sub-object keeping its
// kind), recorded in an undo command of that name, changed by apply and regenerated with what
// follows it; the command is taken back when a regeneration fails. 1 when it regenerated.
short SOLIDUIO_ModifyBlend(SolidClass* solid, char const* undoName,
                           std::function<void(SolidClass&)> const& apply);
// Applies the current values to an existing blend solid, one undo command taken back when the
// solid no longer regenerates. 1 when it regenerated.
short QBModifyFillet(SolidClass* solid, char const* undoName);

// Shared with the chamfer tool: the picked records' first solid, the first pick id of a record,
// the selection request of a pick and its run.
SolidClass* SOLIDUIO_FirstPickedSolid();
long SOLIDUIO_PickId(int record);
// Picks with the selection manager: sub-objects (2 edges, 4 faces), wanted, at most, Shift,
// entity type (4 solids, 1 curves), mark (1 replace, 2 add; 0 leaves it), prompt. 1 on a pick.
short SOLIDUIO_Pick(unsigned pickFlags, short wanted, short maxCount, bool shift, short type,
                    unsigned char mark, short prompt);
void SOLIDUIO_DeselectAll();
