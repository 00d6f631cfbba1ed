// The point tools: single points at clicked or typed positions, a number of points spread along
// each selected curve (kept as a group that follows the curve), and hot-button points; the
// point palette and the quick bar of a selected point.
#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/hotbutton.h"
#include "model/curves/point.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "platform/system/sys_eventsource.h"
#include "tools/curves/curvetoolkit.h"

#include <cmath>
#include <cstdio>
#include <vector>

// Places points through four input loops: single clicks, a row along selected curves, a grid on
// selected surfaces and hot-button clicks. POINT_uio runs the loop chosen by LastPointSelect until
// NewOption stays set; each loop loads the quick-bar fields, installs a handler for typed values
// and removes it at its end. Rows and grids hang on a hidden group point, with links of type 42
// from the curve or surface to the group and from the group to its points. CrvList, gNumPts and
// gLastDistribution hand the last row to QBPointsAlongCurve, which can redo it with a new count.
short gNumPts = 5;
kvoList CrvList;

namespace {

PopUpClass* point_popup = nullptr;
// The command the last distribution along curves recorded: a typed count replaces it only
// while it is still the command Edit > Undo would take back.
UndoCmd* gLastDistribution = nullptr;
// Compared together with the pointer, because a later command may be allocated at the address of a
// freed one; the pointer alone would then match the wrong command.
short gLastDistributionId = -1;

constexpr short kPointLabels[3] = {134, 135, 136};
constexpr unsigned char kPointTypes[3] = {QB_POINT_X, QB_POINT_Y, QB_POINT_Z};
constexpr unsigned char kPointSubHotButton = 51;

void Prompt1(short id) {
    PROMPT_Message(1, 0, CURVETOOL_Text(id).c_str());
}

Pt3D WorkLoc() {
    return cp ? cp->CurLoc() : Pt3D(0, 0, 0);
}

// Null types fall back to the plain x, y, z types. point_QBCreate passes on the types it was
// called with, so its reload keeps them.
void LoadPointFields(Pt3D const& p, unsigned char const* types) {
    char labels[3][255];
    CURVETOOL_Labels(labels, kPointLabels, 3);
    const double v[3] = {p.x, p.y, p.z};
    QBAR_Load(3, labels, v, types ? types : kPointTypes);
}

void QB_LoadPoint(EntData* point) {
    if (point && point->m_pts) LoadPointFields(point->m_pts[0], nullptr);
}

// Opens and closes an undo list of its own, so each call is one undo step. MakePtsOnCrv wants a
// single step for many points and therefore calls Undo directly inside its own list.
void RecordNew(EntData* e, short label) {
    if (!undo || !e) return;
    undo->InitList(CURVETOOL_Text(label).c_str(), 1);
    e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    undo->CloseList();
}

void SetOptionHook(short (*hook)(short)) {
    if (globals) globals->SetExecuteWhenOptionHit(hook);
}

bool Dry() {
    return SYS_EventSource() && SYS_EventSource()->Exhausted();
}

// One point of a click, subtype sub, with its undo command; the new point.
PointClass* PlacePoint(Pt3D const& p, unsigned char sub, short label) {
    if (!thelist) return nullptr;
    auto* point = new (std::nothrow) PointClass();
    if (!point) return nullptr;
    // Zero leaves the subtype as the constructor set it, which is how POINT_dopoint asks for a
    // plain point.
    if (sub) point->m_flags.subtype = sub;
    thelist->Insert(point);
    point->AssignPts(&p, 1);
    point->Regen();
    point->DrawAllWindows(kDrawNormal);
    QB_LoadPoint(point);
    QBAR_Hilite(point);
    RecordNew(point, label);
    return point;
}

void POINT_dopoint() {
    LoadPointFields(WorkLoc(), nullptr);
    QBAR_Activate(point_QBCreate, 1);
    SetOptionHook(PointSymbolDefaults);
    while (!NewOption) {
        Prompt1(331);
        long n = 1;
        Pt3D p;
        short button = 0;
        const short got = EVT_GetModelPts(&n, &p, 1, &button, 0, nullptr);
        // The input call can also end because another tool was chosen, so NewOption is tested
        // before the point is used.
        if (NewOption) break;
        if (got && n > 0)
            PlacePoint(p, 0, 332);
        else if (Dry())
            continue;
    }
    SetOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
}

// Works like POINT_dopoint, but typed values go to HOTBTN_QBCreate and no option hook is set, so
// none has to be cleared at the end.
void POINT_HotButton() {
    LoadPointFields(WorkLoc(), nullptr);
    QBAR_Activate(HOTBTN_QBCreate, 1);
    while (!NewOption) {
        Prompt1(333);
        long n = 1;
        Pt3D p;
        short button = 0;
        const short got = EVT_GetModelPts(&n, &p, 1, &button, 0, nullptr);
        if (NewOption) break;
        if (got && n > 0) PlacePoint(p, kPointSubHotButton, 334);
    }
    QBAR_Activate(nullptr, 1);
}

void LoadCountField(unsigned char const* types) {
    char labels[1][255];
    const short id = 337;
    CURVETOOL_Labels(labels, &id, 1);
    // Holds the count to 1..255 before it is shown: MakePtsOnCrv stores it in one byte of the
    // group point, where 256 would turn into 0.
    if (gNumPts < 1) gNumPts = 1;
    if (gNumPts > 255) gNumPts = 255;
    const double v = gNumPts;
    const unsigned char type = QB_INTEGER;
    QBAR_Load(1, labels, &v, types ? types : &type);
}

// The selected entities of the request that pass their flag check and that type keeps.
void SelectedOf(SelectStruct& request, kvoList* out, bool (*keep)(EntData*)) {
    kvoList all;
    ENTSel_MakeQList(&request, 0, &all);
    // Emptied first, so the list holds this selection alone even when the caller reuses it, as
    // POINT_AlongCurves does with CrvList.
    out->Reset(1, 0);
    for (long i = 0; i < all.Qty(); ++i)
        if (auto* e = static_cast<EntData*>(all.Data(i)); e && keep(e)) out->Add(e, nullptr);
}

// Points belong to the curve class as well, hence the second test on the type.
bool IsCurve(EntData* e) {
    return e->ClassType() == ENT_CLASS_CURVE && e->m_flags.type != ENT_POINT;
}
bool IsSurface(EntData* e) {
    return e->m_flags.type == ENT_ASURF;
}

void DeselectAll() {
    if (gSelect) gSelect->DeSelect(1);
}

void POINT_AlongCurves() {
    // Curves only, points left out.
    SelectStruct mask = ENTSEL_Filter();
    ENTSEL_SetMask(mask.typeMask, 1, 3);
    ENTSEL_SetMask(mask.typeMask, ENT_POINT, 2);
    SetOptionHook(PointSymbolDefaults);
    LoadCountField(nullptr);
    QBAR_Activate(QBPointsAlongCurve, 1);
    CrvList.Reset(1, 0);
    while (!NewOption) {
        Prompt1(339);
        if (!gSelect || !gSelect->GetSelect(mask, 1, false)) continue;
        SelectedOf(mask, &CrvList, IsCurve);
        // The curves are already copied to CrvList, and MakePtsOnCrv selects the new points, so
        // the old selection has to go in between.
        DeselectAll();
        MakePtsOnCrv(&CrvList, gNumPts, nullptr);
    }
    DeselectAll();
    // With the list empty, QBPointsAlongCurve has nothing to redo once this loop has ended.
    CrvList.Reset(1, 0);
    QBAR_Activate(nullptr, 1);
    SetOptionHook(nullptr);
}

void LoadGridFields(unsigned char const* types) {
    char labels[2][255];
    const short ids[2] = {340, 341};
    CURVETOOL_Labels(labels, ids, 2);
    const double v[2] = {M, N};
    const unsigned char t[2] = {QB_INTEGER, QB_INTEGER};
    QBAR_Load(2, labels, v, types ? types : t);
}

void POINT_OnSurfaces() {
    SelectStruct mask = ENTSEL_Filter();
    ENTSEL_SetMask(mask.typeMask, 2, 3);
    ENTSEL_SetMask(mask.typeMask, ENT_ASURF, 1);
    SetOptionHook(PointSymbolDefaults);
    LoadGridFields(nullptr);
    QBAR_Activate(QBPointsOnSurface, 1);
    while (!NewOption) {
        Prompt1(342);
        if (!gSelect || !gSelect->GetSelect(mask, 1, false)) continue;
        kvoList picked;
        SelectedOf(mask, &picked, IsSurface);
        std::vector<EntData*> surfaces;
        for (long i = 0; i < picked.Qty(); ++i)
            surfaces.push_back(static_cast<EntData*>(picked.Data(i)));
        POINT_PlaceOnSurfaces(surfaces);
        DeselectAll();
        LoadGridFields(nullptr);
    }
    QBAR_Activate(nullptr, 1);
    SetOptionHook(nullptr);
}

// The mode numbers follow the order of the palette items in POINT_menu, from 0 for single points
// to 3 for hot buttons; keep the two in step.
bool RunPointMode(unsigned char mode) {
    switch (mode) {
    case 0:
        POINT_dopoint();
        return true;
    case 1:
        POINT_AlongCurves();
        return true;
    case 2:
        POINT_OnSurfaces();
        return true;
    case 3:
        POINT_HotButton();
        return true;
    default:
        EVT_NotImplementedYet();
        return true;
    }
}

} // namespace

// ---- The palette and the mode loop

void POINT_menu() {
    static constexpr CurvePaletteItem kItems[] = {{147, 345, 346, "XYZ"},
                                                  {148, 347, 348, "Along Curve"},
                                                  {149, 349, 350, "On Surface"},
                                                  {204, 351, 352, "HOT Button"}};
    point_popup = CURVETOOL_Palette(POPUP_PICTS, 0, kItems, 4);
    if (point_popup) {
        point_popup->SetName(CURVETOOL_Text(kStr344_Points));
        point_popup->SetKeyName("Point:");
    }
}

void POINT_uio() {
    if (Prompt) {
        Prompt->Open();
        Prompt->selected = LastPointSelect;
        Prompt->Add(kPromptMode, 0, 1, 257, 0, "", CURVETOOL_Text(kStr353_SinglePoints).c_str());
        Prompt->Add(kPromptMode, 1, 1, 148, 0, "",
                    CURVETOOL_Text(kStr354_PointsAlongCurves).c_str());
        Prompt->selected = LastPointSelect;
        Prompt->Close();
        Prompt->Draw();
    }
    gToolLoopRunning = 1;
    // A mode function returns once NewOption is set. The bar's choice is then copied to
    // LastPointSelect; if CheckNewOption leaves NewOption at zero, the next turn starts the chosen
    // mode.
    while (!NewOption) {
        RunPointMode(LastPointSelect);
        if (Prompt) LastPointSelect = Prompt->selected;
        PromptMenuClass::CheckNewOption();
    }
    gToolLoopRunning = 0;
    if (Prompt) Prompt->Remove();
}

// ---- Points on surfaces

short POINT_PlaceOnSurfaces(std::vector<EntData*> const& surfaces) {
    // The result is the number of surfaces that got a grid. Null entries and other entity types
    // are skipped and not counted.
    if (!thelist) return 0;
    // Fractions are cut off, so 4.7 counts as 4. Both counts have to lie in 2..254, otherwise the
    // loop skips each surface and the result is 0.
    const long m = static_cast<long>(M), n = static_cast<long>(N);
    short made = 0;
    if (undo) undo->InitList(CURVETOOL_Text(kStr343_PointsOnSurface).c_str(), 1);
    for (EntData* surface : surfaces) {
        if (!surface || surface->m_flags.type != ENT_ASURF || m > 254 || n > 254 || m < 2 || n < 2)
            continue;
        auto* group = new (std::nothrow) PointClass();
        // The extra byte holds the second count. On failure the group is not in the entity list
        // yet, so it is deleted here; grids already made stay, and the undo list is still closed
        // below.
        if (!group || !group->AllocateMiscData(1)) {
            delete group;
            break;
        }
        // The grid's counts live with the group point, so its regeneration can place them again.
        group->m_flags.auxByte = static_cast<unsigned char>(m);
        group->MiscBytes()[0] = static_cast<unsigned char>(n);
        group->m_flags.subtype = POINT_SUB_SURFACE_GRID;
        group->m_flags.shown = 0;
        const Pt3D origin;
        group->AssignPts(&origin, 1);
        group->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        thelist->Insert(group);
        // The counts, the subtype and this link have to be in place before Regen, because Regen is
        // what creates the grid's points from them.
        LINK_AddPCLink(surface, group, 42, 0, 1);
        group->Regen();
        EntData* child = nullptr;
        // Child links are numbered from 1, and the loop ends when LINK_GetCLink finds no more.
        // Recording each point lets one undo remove the grid together with its group.
        for (long k = 1; LINK_GetCLink(group->m_links, 42, k, &child); ++k)
            if (child) child->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        ++made;
    }
    if (undo) undo->CloseList();
    return made;
}

// ---- Typed positions

void point_QBCreate(char values[][255], unsigned char const* types, unsigned char, short live) {
    // Ignores live calls, so a half-typed coordinate neither moves nor creates a point.
    if (!values || live || !thelist) return;
    const Pt3D p(CURVETOOL_Parse(values[0], 0), CURVETOOL_Parse(values[1], 0),
                 CURVETOOL_Parse(values[2], 0));
    EntData* target = QBAR_ModifyEnt(1);
    if (target && target->m_flags.type == ENT_POINT) {
        target->DrawAllWindows(kDrawEraseOutline);
        if (undo) {
            undo->InitList(CURVETOOL_Text(kStr329_ChangePoint).c_str(), 1);
            // The old position has to be recorded here, before AssignPts below overwrites it.
            target->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            undo->CloseList();
        }
    } else {
        target = new (std::nothrow) PointClass();
        if (!target) return;
        thelist->Insert(target);
        RecordNew(target, 330);
    }
    target->AssignPts(&p, 1);
    target->Regen();
    target->DrawAllWindows(kDrawNormal);
    LoadPointFields(p, types);
}

// Shows an existing point in the bar with the same handler as the click tool; point_QBCreate
// changes that point when QBAR_ModifyEnt returns it, and adds a new one otherwise.
void POINT_Quickbar(EntData* e) {
    QB_LoadPoint(e);
    QBAR_Activate(point_QBCreate, 1);
    QBAR_SetCurrentEdit(0);
    QBAR_Hilite(e);
}

// ---- Points along curves

short MakePtsOnCrv(kvoList* curves, short n, const char* label) {
    // Returns 1 on success, and 0 when there is nothing to do or an allocation fails; points made
    // before a failure stay and remain undoable. n must not exceed 255, as auxByte keeps it in one
    // byte.
    if (!curves || curves->Qty() == 0 || n < 1 || !thelist) return 0;
    // Paired with the call that passes 2 at the end. The early return stands before it so that the
    // pair stays balanced.
    ENTSEL_NotifySelect(1);
    if (undo) undo->InitList(label ? label : CURVETOOL_Text(kStr336_PointsAlongCurve).c_str(), 1);
    short result = 1;
    bool first = true;
    for (long i = 0; i < curves->Qty() && result; ++i) {
        auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves->Data(i)));
        if (!curve) continue;
        auto* group = new (std::nothrow) PointClass();
        if (!group) {
            result = 0;
            break;
        }
        group->m_flags.auxByte = static_cast<unsigned char>(n);
        group->m_flags.subtype = POINT_SUB_ALONG_CURVE;
        // The group point is kept for its links alone: it is neither drawn nor picked.
        group->m_flags.shown = 0;
        const Pt3D at0 = curve->m_pts ? curve->m_pts[0] : Pt3D();
        group->AssignPts(&at0, 1);
        thelist->Insert(group);
        group->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        LINK_AddPCLink(curve, group, 42, 0, 1);
        // Both ends get a point, so n points have n - 1 gaps: length 12 with n = 5 gives 3.0 and
        // points at 0, 3, 6, 9 and 12. A single point sits at the start, and the test keeps n = 1
        // from dividing by zero.
        const double spacing = n > 1 ? curve->GetCurveLength(0.0, 1.0) / double(n - 1) : 0.0;
        for (short j = 0; j < n; ++j) {
            Pt3D p;
            curve->CalcPointAtLength(double(j) * spacing, &p, nullptr, nullptr);
            auto* point = new (std::nothrow) PointClass();
            if (!point) {
                result = 0;
                break;
            }
            point->AssignPts(&p, 1);
            thelist->Insert(point);
            LINK_AddPCLink(group, point, 42, 0, 1);
            point->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            // The flag spans the whole call, not one curve: two curves with n = 5 give one
            // QBAR_Hilite and nine SelectOne calls, so the later points join the selection.
            if (first)
                QBAR_Hilite(point);
            else if (gSelect)
                gSelect->SelectOne(point, 0, 1, 0);
            first = false;
            point->Regen();
            point->DrawAllWindows(kDrawNormal);
        }
    }
    if (undo) {
        // The list is closed before the top command is read, so that the pointer names the command
        // recorded by this call.
        undo->CloseList();
        gLastDistribution = undo->TopUndoCmd();
        gLastDistributionId = gLastDistribution ? gLastDistribution->CmdID() : -1;
    }
    ENTSEL_NotifySelect(2);
    return result;
}

void QBPointsAlongCurve(char values[][255], unsigned char const* types, unsigned char, short live) {
    if (!values) return;
    double v = 0;
    char extra = 0;
    // The %c catches trailing text: "5" converts one item and passes, "5x" converts two and is
    // refused without touching the count. "5.9" passes and is cut to 5 below.
    if (std::sscanf(values[0], "%lf %c", &v, &extra) != 1) return;
    long count = static_cast<long>(v);
    if (count > 255) {
        SYS_Beep(1);
        count = 255;
    } else if (count < 1) {
        SYS_Beep(1);
        count = 1;
    }
    gNumPts = static_cast<short>(count);
    LoadCountField(types);
    // While the user is still typing, only the count and its field follow; points are rebuilt once
    // the entry is finished.
    if (live) return;
    UndoCmd* top = undo ? undo->TopUndoCmd() : nullptr;
    // gLastDistribution may point to a command that no longer exists, so it is compared but not
    // read through; CmdID is asked of the current top command.
    const bool ours = top && top == gLastDistribution && top->CmdID() == gLastDistributionId;
    if (QBAR_ModifyEnt(1) && CrvList.Qty() > 0 && ours) {
        // Only the distribution this tool made is taken back; any later command stays.
        UNDO_UndoCmd(0);
        // The command has just been taken back, so the pointer is dropped before MakePtsOnCrv
        // records and stores a new one.
        gLastDistribution = nullptr;
        MakePtsOnCrv(&CrvList, gNumPts, CURVETOOL_Text(kStr338_PointsAlongCurve).c_str());
    } else {
        // The existing points stay as they are, and the new count applies to the next pick.
        CrvList.Reset(1, 0);
    }
}
