// What every curve tool family shares: the palette builder, the family loop, the discard of a
// preview, the same-point test and the unit-dependent defaults.
#include "foundation/entities/drawmodes.h"
#include "tools/curves/curvetoolkit.h"

#include "display/windows/window.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/entities/cplane.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_mouse.h"

#include <cmath>
#include <cstdio>

// Gives the curve families their common control flow: FamilyLoop keeps running the palette's
// option, and CopyOptions and AbortCopy together form a copy mode driven by the option-key hook.
// The two hooks share a CurveCopyMode and swap places: the copy callback installs the abort
// callback while it runs and restores itself at the end. The remaining helpers wrap the undo list,
// string table, work plane and preferences, with fallbacks for when those globals are null.
unsigned char gToolLoopRunning = 0;

// Compares each axis separately, not the distance: points 0.9e-6 apart on all three axes still
// match, although they are about 1.56e-6 apart.
bool CURVETOOL_Same(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

double CURVETOOL_UnitDefault(double inches, double metricMm, double metricCm) {
    // Missing preferences count as unit 1, which ends in the inch default. Units 4 and 5 select
    // the millimetre and centimetre values.
    const short unit = prefs && prefs->m_units ? prefs->m_units->m_unitType : 1;
    if (unit == 4) return UNIT_ConvertFrom(metricMm, 4);
    if (unit == 5) return UNIT_ConvertFrom(metricCm, 5);
    return inches;
}

// Takes ownership, so it must not be given a curve already in the entity list, which would keep a
// dangling pointer. The erase has to come first, as it needs the curve.
void AbortCurve(EntData* curve) {
    if (!curve) return;
    if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    curve->DrawAllWindows(kDrawEraseOutline);
    delete curve;
}

void CURVETOOL_FamilyLoop(PopUpClass* palette, bool (*run)(short option)) {
    if (gSelect) gSelect->DeSelect(1);
    gToolLoopRunning = 1;
    while (!NewOption) {
        // Option 0 runs when there is no palette.
        short option = 0, sub = 0;
        if (palette) palette->GetCurOption(&option, &sub);
        if (!run(option)) EVT_NotImplementedYet();
        // A finished option normally leaves NewOption set. The palette is consulted before the
        // loop tests it again, so choosing another option of the same family can continue here.
        if (palette) palette->CheckNewOption();
    }
    gToolLoopRunning = 0;
}

PopUpClass* CURVETOOL_Palette(short kind, short parentItem, CurvePaletteItem const* items,
                              short count) {
    auto* p = new PopUpClass(2, static_cast<EPopUpKind>(kind), TOOLTYPE_STANDARD, 1, 100, 100);
    p->SetGeometry1D(MONO_ROW, 30, 24);
    if (parentItem > 0) {
        PopUpClass* parent = nullptr;
        // Attaches the palette only if the parent has that item and no child is there yet, so an
        // existing child palette is not displaced.
        if (POPUP_GetPopup(100, &parent) && parentItem < parent->GetNumItems() &&
            parent->GetChildID(parentItem) == -1)
            p->SetMenuHierarchy(100, parentItem, parentItem);
    }
    for (short i = 0; i < count; ++i)
        p->AddItemPict(items[i].picture, SS_Text(items[i].label), SS_Text(items[i].help),
                       items[i].name);
    // The parent's child entry is cleared before the palette is freed, so the parent is not left
    // referring to a deleted palette.
    if (!p->Create(0)) {
        PopUpClass* parent = nullptr;
        if (parentItem > 0 && POPUP_GetPopup(100, &parent)) parent->ClearChild(parentItem);
        delete p;
        return nullptr;
    }
    return p;
}

std::string CURVETOOL_Text(short id) {
    return SS_Text(static_cast<unsigned>(id));
}

void CURVETOOL_Labels(char labels[][255], short const* ids, short n) {
    // Each label is cut to 254 characters plus the terminator to fit its slot.
    for (short i = 0; i < n; ++i)
        std::snprintf(labels[i], 255, "%s", CURVETOOL_Text(ids[i]).c_str());
}

// Only the leading number counts: "2.5in" gives 2.5 and "1/2" gives 1, while "abc", an empty field
// or null gives the fallback.
double CURVETOOL_Parse(const char* text, double fallback) {
    double v = fallback;
    if (!text || std::sscanf(text, "%lf", &v) != 1) return fallback;
    return v;
}

void CURVETOOL_RecordNew(EntData* e, short label) {
    if (!undo || !e) return;
    undo->InitList(CURVETOOL_Text(label).c_str(), 1);
    e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    undo->CloseList();
}

// Call this before altering the entity; called afterwards, it would record the new data and undo
// would bring nothing back.
void CURVETOOL_RecordChange(EntData* e, short label) {
    if (!undo || !e) return;
    undo->InitList(CURVETOOL_Text(label).c_str(), 1);
    e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    undo->CloseList();
}

int32_t CURVETOOL_OptionState() {
    return globals ? globals->m_optionKey : 0;
}

void CURVETOOL_SetOptionHook(short (*hook)(short)) {
    if (globals) globals->SetExecuteWhenOptionHit(hook);
}

void CURVETOOL_Prompt(short kind, short id) {
    PROMPT_Message(kind, 0, CURVETOOL_Text(id).c_str());
}

bool CURVETOOL_Dry() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

Pt3D CURVETOOL_WorkNormal() {
    return cp ? cp->CurNormal() : Pt3D(0, 0, 1);
}
Pt3D CURVETOOL_WorkX() {
    return cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
}
Pt3D CURVETOOL_WorkY() {
    return cp ? cp->CurYAxis() : Pt3D(0, 1, 0);
}
Pt3D CURVETOOL_WorkLoc() {
    return cp ? cp->CurLoc() : Pt3D(0, 0, 0);
}

short CURVETOOL_CopyOptions(CurveCopyMode& m, EntData*& source) {
    const int32_t state = CURVETOOL_OptionState();
    if (state == -1) {
        PROMPT_Message(5, 0, "");
        return 0;
    }
    // The state identifies one key press, so a press already handled does not start copying again:
    // the first call with 4711 goes on, a second with 4711 returns 0.
    if (state == 0 || state == m.lastCopyID) return 0;
    m.lastCopyID = state;
    // The press has been noted by now, so it stays used up even though there was nothing to copy.
    if (m.quietWithoutSource && !source) return 1;
    CURVETOOL_SetOptionHook(nullptr);
    CURVETOOL_Prompt(4, m.message);
    // While copying, the hook must watch for the key's release instead of starting a second copy
    // loop inside this one.
    CURVETOOL_SetOptionHook(m.abortHook);
    // -2 stands for no press seen yet, so the abort callback treats the first held state as new.
    m.lastAbortID = -2;
    m.abort = 0;
    while (!NewOption && !m.abort) {
        long n = 1;
        Pt3D p;
        short button = 0;
        const short got = EVT_GetModelPts(&n, &p, 1, &button, 0, nullptr);
        // Both flags can change while waiting for the click, so they are tested again before
        // anything is placed.
        if (NewOption || m.abort) break;
        if (got && n > 0 && source && source->m_pts && thelist) {
            // The offset runs from the source's first defining point to the snapped position: from
            // (1, 1, 0) to a snap at (4, 3, 0) the copy moves by (3, 2, 0).
            const Pt3D d = EVT_Snap().GetCurSnap() - source->m_pts[0];
            EntData* copy = source->Copy(Matrix4().translate(d.x, d.y, d.z));
            if (copy) {
                if (m.penWidth && globals)
                    copy->m_flags.pen.SetWidth(globals->m_linePen.GetWidth());
                if (layerlist) copy->ChangeLayer(layerlist->GetWork(), nullptr);
                thelist->Insert(copy);
                copy->Regen();
                copy->DrawAllWindows(kDrawNormal);
                QBAR_Hilite(static_cast<EntData*>(nullptr));
                if (m.load) m.load(copy);
                QBAR_Hilite(copy);
                CURVETOOL_RecordNew(copy, m.undoLabel);
                // source is a reference, so the caller's pointer moves on to the copy as well.
                if (m.copyBecomesSource) source = copy;
            }
        }
        // Waits for the button to come up, so one click places one copy.
        while (!NewOption && SYS_MouseStillDown()) {
        }
        // With a script that has run out, no click or key release could end the loop.
        if (CURVETOOL_Dry()) break;
    }
    // Puts the family's copy callback back, so the next press can start copying again.
    CURVETOOL_SetOptionHook(m.self);
    return 1;
}

short CURVETOOL_AbortCopy(CurveCopyMode& m) {
    const int32_t state = CURVETOOL_OptionState();
    // Key up or just released ends the copy loop through m.abort; a new press clears the flag once
    // and is then remembered.
    if (state == 0 || state == -1) {
        PROMPT_Message(5, 0, "");
        m.abort = 1;
    } else if (state != m.lastAbortID) {
        m.lastAbortID = state;
        m.abort = 0;
    }
    return 1;
}

bool CURVETOOL_RunFamily(short item) {
    switch (item) {
    case 1:
        LINE_uio();
        return true;
    case 2:
        ARC_uio();
        return true;
    case 3:
        CIRCLE_uio();
        return true;
    case 4:
        CONIC_uio();
        return true;
    case 6:
        SPLINE_uio();
        return true;
    case 10:
        TRIM_uio();
        return true;
    case 11:
        OFFSET_uio();
        return true;
    default:
        return false;
    }
}
