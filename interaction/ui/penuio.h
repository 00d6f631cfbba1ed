#pragma once
// The pen commands: the Pen menu's choices applied to the selected entities as one undo command,
// or to the default pen and fill and saved in the preferences; the Pen menu's check marks kept
// in step with the selection; the eight preset line weights. Libraries below the toolkit reach
// the menu refresh through hooks PEN_Init installs.

#include "foundation/base/penhooks.h"
#include "model/entities/pen.h"

#include <initializer_list>

class EntData;
class PopUpClass;

// One preset weight: number 1 to 8 (0 unused), its label and its weight in inches.
struct PenMenuWtItem {
    short number = 0;
    char label[64] = {};
    float weight = 0;
};
inline constexpr int kPenWeights = 8;
extern PenMenuWtItem PEN_MenuWtItems[kPenWeights];

// Start-up: the default pen and fill from "vq3Prefs.ini", the preset weights, the menu marks.
void PEN_Init();
// The pen command for a pair of the Pen menus (134, 147, 187 to 192, 207, 208).
void PEN_PopUp(short menuId, short item);
// Brings the Pen menu in step with the selection.
void PEN_SelectionChange(short sync);
// Part bits of SyncPenMenu; mixed bits leave a part without check marks.
inline constexpr unsigned kPenPartArrows = 0x01, kPenPartColor = 0x02, kPenPartWeight = 0x04,
                          kPenPartArrowKind = 0x08, kPenPartLineStyle = 0x10,
                          kPenPartFillColor = 0x20, kPenPartFillPattern = 0x40, kPenPartAll = 0x7F,
                          kPenPartDefault = 0x80000000u;
void SyncPenMenu(const pwLineFont* pen, const RGB8* fillColor, const unsigned char* fillPattern,
                 unsigned parts, unsigned mixed);
void PEN_SetWeightMenuItems(short menuId, short first, short ignored);
void PEN_SetPatternMenuItems(short menuId, short first);
void PEN_LineStyleChange();
float PEN_PenMenuGetWt(short number);
const char* PEN_PenMenuGetTxt(short number, char* buffer, unsigned size);
bool PEN_PenMenuItemIsWt(short number, float weight);
void PEN_SelUpdate();
short IsPenAppliableObj(EntData* entity);

// The selected entities that pass their flag check, in list order.
EntData* FindFirstSelectedEnt();
EntData* FindFirstSelectedWeightEnt();
EntData* FindFirstSelectedArrowEnt(short curvesOnly);
EntData* FindFirstSelectedFillEnt();
// The new state of an arrowhead toggle (start 1, end 0) over the selected curves.
short FindAllSelectedArrowEnt(short start);
void GetControllingFillData(RGB8* colour, unsigned char* pattern, short* fromDefault,
                            unsigned* mixed);

// Writes the named keys of the default pen and fill ("PenColor", "FillPattern", ...) to the
// preferences.
void PEN_WriteDefaults(std::initializer_list<const char*> keys);

// The colour and pattern palettes: their menu ids, their making at start-up (null when the
// window could not be made) and their repaint after a selection change (sync also moves the
// colour palettes' current items to the given colours).
inline constexpr short kFillColorPalette = 250, kPenColorPalette = 251, kPatternPalette = 252;
PopUpClass* pen_CreateColorPopup(short menuId, const char* name);
PopUpClass* pen_CreatePatternPopup();
void PEN_SyncPalettes(short sync, const RGB8& penColor, const RGB8& fillColor);
