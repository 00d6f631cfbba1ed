#pragma once
// Cross-hatching: the hatch pattern file "XHatch.ini" (a tree of standards, categories and
// patterns), the default hatch, hatching the selection (Pen > Hatch Selection) and the Cross
// Hatch palette (Pen > Cross Hatch). The menu bar, the entity list and the selection reach the
// palette through the entries below, which the hatch library installs (XHATCHDLG_Install).

#include "model/annotations/hatch.h"
#include "model/annotations/xhatchhooks.h"

#include <string>

class ItemList;
class kvoList;
class IniFile;
class SelectClass;

// ---- The hatch library (interaction_dialogs_xhatch)

void XHATCHDLG_Install();

// The default hatch: its scale in inches (1 the pattern's natural size, whatever the unit: the
// palette shows and takes it in the current unit), its rotation in degrees.
extern HatchClass::HatchStruct xhd_DefHatch;

// The hatch file: path as given, else the application's "XHatch.ini" (built once).
std::string xhd_XHatchIni(const char* path);
// Pattern name of the file (null path: the default file) into settings, after any layers
// already there; 1 when at least one layer was added.
short xhd_LoadHatchSpec(HatchClass::HatchStruct& settings, const char* name, const char* path);
// One level of the tree from a section (level 3 standards, 2 categories, 1 patterns); 1 when a
// record was added.
short xhd_LoadList(ItemList* list, const char* section, IniFile& file, short level);
// The whole tree into root from the file at path (null: the default file): "Standards", else
// "UserStandard", else "UserHatch". 1 when it holds records.
short xhd_LoadTree(ItemList* root, const char* path);
// Loads the default hatch once: name (null: "ISOIron"), else "ISOIron".
void xhatchdlg_InitDefHatch(const char* name);

// The most hatch lines a boundary may ask for; more are refused with a message.
inline constexpr double kXHatchMaxLines = 100000;

// Restyles the selected hatches (newOnly 0) and hatches the other hatchable entities with the
// settings at scale (current length unit) and rotation (degrees); 1 when a hatch changed or was
// made.
short xhd_Apply(SelectClass* selection, double scale, double rotation,
                HatchClass::HatchStruct const& settings, short newOnly);
// A section view's hatch of the default pattern bounded by curves (not drawn nor recorded).
EntData* XHATCHDLG_CreateCurvesHatch(kvoList* curves, unsigned char subtype, double scale);
