#pragma once
// Making constraint records: one record of a kind tied to the one or two entities it holds
// (parents of kind 25, in order), where on the two curves a connection lies, and the passes that
// look at every ordered pair of a list for concentric, tangent, coincident and equal-radius pairs
// not yet constrained that way. The automatic constraints run them all in a fixed order.
//
// A connection that cannot be placed (entities of the wrong class) makes no record: a record
// with unset end ids is of no use to the solver. The single forms then answer null so that the
// tool can beep and ask again.

#include "foundation/geometry/pt3d.h"

#include <cstdint>

class DCMClass;
class EntData;
class kvoList;

// Lengths are inches.
inline constexpr double kDCMConnectTolerance = 0.005;
inline constexpr double kDCMSnapToEnd = 0.985;
inline constexpr double kDCMSnapToStart = 0.015;
inline constexpr double kDCMSameCentre = 0.001;
inline constexpr double kDCMTangentDot = 0.9659;
inline constexpr double kDCMAxisDot = 0.9999999;
inline constexpr double kDCMPerpDot = 1e-5;

// The end ids of a connection.
inline constexpr int32_t kDCMEndStart = -1;
inline constexpr int32_t kDCMEndEnd = -3;
inline constexpr int32_t kDCMEndCentre = -4;
inline constexpr int32_t kDCMEndInterior = -10;

// The selection, which lives above this layer; the shell installs it. fill appends the selected
// entities in selection order, pickId answers the first pick id of an entity's selection record
// (0 when it has none).
struct DCMSelectionHooks {
    void (*fill)(kvoList* out) = nullptr;
    long (*pickId)(EntData* e) = nullptr;
};
inline DCMSelectionHooks DCM_selectionHooks;

// 1 when a and b (b may be null: a alone) share no live constraint of the kind, else 0.
short NoPreviousConstraint(EntData* a, EntData* b, short kind, Pt3D& unused);
short NoPreviousConstraint(EntData* a, EntData* b, short kind);
// Records each entity's misc data and then its defining points, in list order.
void HandleUndoPts(kvoList& list);
// Sets the record's two parameters and end ids for the connection of a and b (the curves of
// its sub-ids) from the optional pick points: 1, or 0 when the entities do not qualify.
short SetConnection(DCMClass* record, EntData* a, EntData* b, Pt3D* pa, Pt3D* pb, double tolerance);

// Inserts a built record into the current list, ties its entities (b may be null) to it,
// regenerates it and records its creation. The caller shows it.
void DCM_AddRecord(DCMClass* record, EntData* a, EntData* b, EntData* c = nullptr);

// The single forms: the record made (selected and drawn), or null when none was.
DCMClass* AddHorizontalConstraint(EntData* e);
DCMClass* AddVerticalConstraint(EntData* e);
// Kind 22 between two lines, else 34.
DCMClass* AddPerpConstraint(EntData* a, EntData* b, long subA, long subB);
DCMClass* AddTangentConstraint(EntData* a, EntData* b, long subA, long subB);
DCMClass* AddConcentricConstraint(EntData* a, EntData* b, long subA, long subB);

// The list passes; an empty list is filled with the selection. wantUndo asks for the undo
// points (concentric, tangent) or a command of its own named 4868 (coincident); a coincident
// tolerance of -1 asks for one hundredth of the list extents' diagonal. The number made.
long AddConcentricList(kvoList& list, short wantUndo);
long AddTangentList(kvoList& list, short wantUndo);
long AddCoincidentList(kvoList& list, short wantUndo, double tolerance);
// Equal records (kind 33) for circle pairs whose radii differ by less than 0.001.
long AddEqualRadiiList(kvoList& list);
// One hundredth of the distance between the corners of the list's extents.
double DCM_DefaultCoincidence(kvoList& list);

// The automatic constraints over the list, in their order: undo points, exact and then near
// coincidences, horizontal, vertical and perpendicular lines, tangents, concentric circles and
// equal radii. The caller opens the undo command.
void DCM_AutoConstrain(kvoList& list);
