#pragma once
// The Cross Hatch palette's entries as the entity list, the menu bar, the selection and the
// section views reach them: the hatch library (interaction/dialogs/xhatchdlg.h) installs them
// (XHATCHDLG_Install); without it there is no palette and the calls do nothing.

class EntData;
class kvoList;

struct XHATCHDLG_HookSet {
    short (*menuAction)(unsigned a, unsigned b) = nullptr;
    void (*setMenuFromSelects)(short mode) = nullptr;
    short (*update)() = nullptr;
    // Offers to mark the open ends of curves that do not close; the solid tools' own offer,
    // installed by the shell since those tools stand above the dialogs.
    short (*askShowCurveGaps)(kvoList* curves) = nullptr;
    // A hatch of the palette's default pattern bounded by curves, inserted but neither drawn
    // nor recorded: a section view's cut faces.
    EntData* (*createCurvesHatch)(kvoList* curves, unsigned char subtype, double scale) = nullptr;
};
inline XHATCHDLG_HookSet& XHATCHDLG_Hooks() {
    static XHATCHDLG_HookSet hooks;
    return hooks;
}

// The Pen menu's items: (0, 0) shows the palette, (1, 0) hatches the selection with the default
// hatch; (99, 99) destroys the palette at shut-down. 1.
inline short XHATCHDLG_MenuAction(unsigned a, unsigned b) {
    auto* f = XHATCHDLG_Hooks().menuAction;
    return f ? f(a, b) : 1;
}
// Pen item 13 is enabled only while the selection holds something hatchable (mode 1).
inline void XHATCHDLG_SetMenuFromSelects(short mode) {
    if (auto* f = XHATCHDLG_Hooks().setMenuFromSelects) f(mode);
}
// Null while the hatch library is not installed.
inline EntData* XHATCHDLG_CurvesHatch(kvoList* curves, unsigned char subtype, double scale) {
    auto* f = XHATCHDLG_Hooks().createCurvesHatch;
    return f ? f(curves, subtype, scale) : nullptr;
}
// The palette follows the selection.
inline short XHATCHDLG_Update() {
    auto* f = XHATCHDLG_Hooks().update;
    return f ? f() : 0;
}
