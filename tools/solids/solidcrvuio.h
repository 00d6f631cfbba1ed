#pragma once
// The profile solid tools' driver; the settings they keep between uses are the solid family's
// record (STORE_Families().solids, not stored in drawings).

class EntData;

// Runs the profile tool of kind (8 lathe, 9 the extrude family, 10 sweep, 11 pipe, 21 cut-out,
// 22 add-on, 41 thicken) until another tool or command is chosen; a kind without a tool shows
// the not-implemented placeholder. Every start forgets the solid the quick bar edited.
void SOLIDU_UIO(short kind);
// The extrude family's option loop: entries 1 to 4 of option list 56 are the extrusion modes, 5
// the thin extrusion; a stored entry outside 1 to 5 falls back to 2.
void SOLIDU_ExtrudeFamily();
// The tool of the extrude family's entry 5 and the kinds other than 9, 21 and 22: null until
// their tools install them.
using SOLIDU_ProfileTool = void (*)();
void SOLIDU_SetProfileTool(short kind, SOLIDU_ProfileTool tool);
inline constexpr short SOLIDU_THIN_TOOL = -5; // the key of the extrude family's entry 5
// The metric defaults of the lengths above (10 mm, 1 cm) when the preferred unit is one of
// those; once, when the solid palettes are built.
void SolidCrv_InitValues();
