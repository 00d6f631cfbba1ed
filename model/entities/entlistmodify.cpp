#include "model/entities/entlistmodify.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/entedithooks.h"
#include "foundation/base/kvolist.h"
#include "foundation/base/quickbarhooks.h"
#include "foundation/base/toolwait.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "model/annotations/bom.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/dcmsolve.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/group.h"
#include "model/annotations/pict.h"
#include "model/annotations/text.h"
#include "model/dialogs/drawsize.h"
#include "model/dimensions/ndim.h"
#include "model/drafting/auxview.h"
#include "model/entities/cplane.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistedit.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entselect.h"
#include "model/entities/entsnap.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/entities/stringtext.h"
#include "model/globals/globals.h"
#include "model/globals/palettehooks.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_move_faces.h"
#include "model/preferences/prefs.h"
#include "model/render/renderutils.h"
#include "model/solids/solid.h"
#include "model/solids/tapersolid.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/kvorect.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

int32_t extendSelect = 0;
int16_t gCopyFlag = 0;
unsigned char dragFlag = 0;

namespace {

constexpr unsigned kChildText1 = kStr885_ThisObjectIsMade;
constexpr unsigned kChildText2 = kStr886_ChangeObjectsItIs;
constexpr unsigned kChildTitle = kStr4479_DependentObject;
constexpr unsigned kMoveName = kStr888_Move;
constexpr unsigned kUnsolvable = kStr5137_SketchCannotBeSolved;
constexpr unsigned kCopyMessage = kStr890_CopyingSelection;
constexpr unsigned kExtendMessage = kStr891_ClickOrDragTo;
constexpr unsigned kModifyPrompt = kStr892_SelectObjectsToMove;
constexpr unsigned kDeepSelectPrompt = kStr5831_SelectFacesEdgesOr;
constexpr unsigned kLargeMoveText = kStr5389_SelectionMovesFarBeyond;
constexpr unsigned kLargeMoveTitle = kStr25_Warning;

constexpr unsigned char kSubClipPlane = 10;
constexpr unsigned char kSubSolidPlain = 16;
constexpr unsigned char kSubSolidHistoryCopy = 220;
constexpr unsigned char kSubNurbsSurface = 225;
constexpr unsigned char kSubSurfaceCopy = 22;
constexpr unsigned char kSubSurface57 = 57;
constexpr unsigned char kSubTextOnScreen = 4;
constexpr short kPageOriginCursor = 20;
constexpr short kTextCursor = 10;
constexpr long kSolidCopyModeLine = 1499;
constexpr long kSurfaceCopyModeLine = 1517;

// Whether a move's undo command is open: modifyselects opens it on the first step, and only
// ModifyCleanUp of that move closes it. A drag that never moved opens none, so nothing else is
// closed or undone.
bool g_moveOpen = false;

EntData* At(kvoList const& list, long i) {
    return static_cast<EntData*>(list.Data(i));
}

bool IsSelectedOrHasSubObjects(EntData const* e) {
    return e->m_flags.selected || e->m_numSelectPIds > 0;
}

bool AutoRegen() {
    return prefs && prefs->m_general && prefs->m_general->m_autoRegen;
}

// The undo state of an entity about to be moved for the first time, by its class kind.
void RecordMoveUndo(EntData* e) {
    if (!undo) return;
    const unsigned char sub = e->m_flags.subtype;
    const bool hasPts = e->AllocatedPts() && e->NumDefPts > 0;
    enum class Kind { Pts, Misc, Whole } kind = Kind::Pts;
    switch (e->ClassType()) {
    case ENT_SURF:
    case ENT_SOLID:
        if (e->ClassType() == ENT_SURF && sub == kSubClipPlane)
            e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (sub == kSubSolidHistoryCopy)
            kind = Kind::Whole;
        else if (sub == kSubSolidPlain)
            kind = Kind::Misc;
        else
            kind = hasPts ? Kind::Pts : Kind::Whole;
        break;
    case ENT_DIMEN:
        kind = Kind::Misc;
        break;
    case ENT_ASURF:
        if (sub == kSubNurbsSurface)
            kind = e->m_numSelectPIds > 0 ? Kind::Pts : Kind::Whole;
        else if (sub == kSubSurfaceCopy || sub == kSubSurface57)
            kind = Kind::Whole;
        else
            kind = hasPts ? Kind::Pts : Kind::Whole;
        break;
    case ENT_GROUP:
        kind = Kind::Whole;
        break;
    default:
        break;
    }
    switch (kind) {
    case Kind::Whole:
        undo->SavePtr(e);
        break;
    case Kind::Misc:
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        break;
    case Kind::Pts:
        e->Undo(UNDO_PTS, UNDO_FLG_NONE);
        break;
    }
    if (e->HasBBox()) e->Undo(UNDO_BBOX, UNDO_FLG_NONE);
}

// The copy of one entity of the modify list for a copy-drag, by the copy mode of its kind.
void CopyForDrag(EntData* e, long mode, long line, kvoList* copies) {
    switch (mode) {
    case 0:
    case 1:
        SimpleCopy(e, copies);
        break;
    case 2:
        CopyAsInstance(e, copies);
        break;
    default:
        // A mode the file should not hold: the drag still copies, independently.
        MSGLOG_AddErrorMsg("CopyDragList: undefined CopyMode", __FILE__, static_cast<int>(line));
        SimpleCopy(e, copies);
        break;
    }
}

// On the first point of a copy-drag: the copies that the drag moves instead of the originals.
void MakeDragCopies(kvoList const& list, kvoList* copies) {
    for (long i = 0; i < list.Qty(); ++i) {
        EntData* e = At(list, i);
        if (!e) continue;
        if (!e->m_flags.selected) {
            copies->Add(e); // only its selected sub-objects move
            continue;
        }
        const int32_t type = e->m_flags.type;
        if (type == ENT_SOLID)
            CopyForDrag(e, prefs && prefs->m_copying ? prefs->m_copying->m_solidDragCopyMode : 0,
                        kSolidCopyModeLine, copies);
        else if (type == ENT_ASURF)
            CopyForDrag(e, prefs && prefs->m_copying ? prefs->m_copying->m_surfaceDragCopyMode : 0,
                        kSurfaceCopyModeLine, copies);
        else
            SimpleCopy(e, copies);
        ENTSEL_Current()->DeSelectOne(e, 1, 1, 0);
    }
}

// The one selected line with exactly one selected end point gets guides through its fixed end.
void AddLineEndGuides() {
    if (ENTSEL_Current()->Count() != 1) return;
    EntData* e = ENTSEL_Current()->First();
    if (!e || e->m_flags.type != ENT_LINE || !e->m_pts || e->NumDefPts < 2) return;
    if (e->m_numSelectPIds != 1 || e->SelectPIds()[0].kind != ENT_PID_POINT) return;
    const int32_t moving = e->SelectPIds()[0].id, last = e->NumDefPts - 1;
    if (moving != 0 && moving != last) return;
    const Pt3D fixed = e->m_pts[moving == 0 ? last : 0];
    const Pt3D direction = (e->m_pts[last] - e->m_pts[0]).normal();
    const Pt3D normal = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
    ENTSNAP_Engine()->AddPerpTangents(fixed, direction, direction ^ normal);
}

// How far, in pixels, the pointer may go between press and release for a click.
constexpr int kClickPlay = 4;

bool Moved(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) > 1e-4 || std::fabs(a.y - b.y) > 1e-4 ||
           std::fabs(a.z - b.z) > 1e-4;
}

Pt3D Scaled(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}

Matrix4 Translation(Pt3D const& d) {
    Matrix4 m;
    m.translate(d.x, d.y, d.z);
    return m;
}

// The drag loop proper, for a modify list without driving constraints.
void DragList(kvoList& list, Pt3D const& start) {
    kvoList copies;
    ENTSEL_NotifySelect(1);
    // What is dragged must not snap onto its own points.
    const unsigned char filterWas = ENTSNAP_Engine()->entFilter;
    ENTSNAP_Engine()->entFilter = 1;
    Pt3D previous = start;
    TOOLWAIT_CheckKey(-1);
    const short snapsWere = ENTSNAP_Engine()->SnapsEnabled(0);

    // A single clipping plane is dragged by one of its handles.
    SurfClass* plane = nullptr;
    bool planeSelected = false, pushed = false;
    if (list.Qty() == 1 && At(list, 0) && At(list, 0)->m_flags.type == ENT_SURF &&
        At(list, 0)->m_flags.subtype == kSubClipPlane)
        plane = dynamic_cast<SurfClass*>(At(list, 0));
    if (plane) {
        ENTSNAP_Engine()->EnableSnaps(0, 0);
        long handle = plane->m_numSelectPIds > 0 && plane->SelectPIds()[0].id != -1
                          ? plane->SelectPIds()[0].id
                          : plane->activeHandle;
        plane->activeHandle = handle < 0 ? -1 : int32_t(handle);
        if (plane->m_flags.selected) {
            planeSelected = true;
            plane->m_flags.selected = 2;
        }
        if (plane->activeHandle == 0) {
            ENTSNAP_Engine()->EnableSnaps(0, snapsWere);
            ENTSNAP_Engine()->pushFilterSettings();
            pushed = true;
        }
    }

    short moveState = 1;
    bool copied = false;
    // Nothing moves until the pointer leaves the press by more than a click's play: the press
    // snapped onto the object, the drag snaps past it, and a click must not move it by that.
    kvoPoint press;
    SYS_GetMousePos(press, nullptr, nullptr);
    // A clipping plane follows its handle from the first step.
    bool dragging = plane != nullptr;
    for (short buttonDown = 1; buttonDown && !NewOption;) {
        // One pass: the slot follows the pointer while the button is held.
        long count = 1;
        Pt3D p;
        TOOLWAIT_GetModelPts(&count, &p, 0, &buttonDown, 0, nullptr);
        if (NewOption) break;
        if (!dragging) {
            kvoPoint now;
            SYS_GetMousePos(now, nullptr, nullptr);
            if (std::abs(now.x - press.x) <= kClickPlay && std::abs(now.y - press.y) <= kClickPlay)
                continue;
            dragging = true;
        }
        if (gCopyFlag && !copied) {
            copied = true;
            MakeDragCopies(list, &copies);
            moveState = 2;
        }
        if (!Moved(p, previous)) continue;
        // Once a copy-drag has begun, only its copies move: when none could be made, the
        // originals stay where the user left them.
        kvoList* moving = copied ? &copies : &list;
        if (moving->Qty() == 0) continue;
        if (moveState) AddLineEndGuides();
        Pt3D current = p;
        modifyselects(moving, Translation(p - previous), &moveState, 0, &current, start);
        previous = p;
        ENTLIST_AssignObjectUpdate(1);
    }

    ActivateQB();
    ModifyCleanUp(list);
    ENTSNAP_Engine()->InitCursor(0);
    ENTSNAP_Engine()->entFilter = filterWas;
    ENTSEL_NotifySelect(2);
    ENTSNAP_Engine()->EnableSnaps(0, snapsWere);
    if (plane) {
        if (pushed) ENTSNAP_Engine()->popFilterSettings();
        SURF_EndHandleDrag(plane);
        if (planeSelected) plane->m_flags.selected = 1;
        if (curDrawView) curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
    }
    copies.Reset();
}

// A curve of the list that a constraint drives: a child of link kind 25, or a measured curve of
// a sketch's driving dimension.
bool HasDrivingConstraint(kvoList const& list) {
    for (long i = 0; i < list.Qty(); ++i) {
        EntData* e = At(list, i);
        if (!e || e->ClassType() != ENT_CLASS_CURVE) continue;
        EntData* constraint = nullptr;
        if (LINK_GetCLink(e->m_links, LINK_CONSTRAINTS, 1, &constraint)) return true;
        for (SmartStruct const* s = e->m_links; s; s = s->next)
            if (s->direction == LINK_DIR_CHILD &&
                (s->kind == LINK_DIMENSION || s->kind == LINK_DIM_TEXT) &&
                DIMEN_IsSketchDimension(s->target) && !s->target->m_flags.deleted)
                return true;
    }
    return false;
}

// The entity under the pointer at (x, y) that a press drags: the snap entity, else the first
// selected text, symbol, picture or dimension text hit there.
// Whether e's own pick test takes a click at (x, y) with the selection's pick box.
bool HitsPixel(EntData* e, short x, short y) {
    short rect[4];
    ENTSEL_ClickRect(x, y, rect);
    double box[4] = {0, 0, 0, 0};
    ENTSEL_MakePickBox(rect, box);
    SelectInfoStruct hit;
    if (!ENTSEL_NewRecord(&hit)) return false;
    hit.singlePick = 1;
    const bool taken = e->EntSelect(ENTSEL_Filter(), box, &hit) != 0;
    ENTSEL_FreeRecord(&hit);
    return taken;
}

EntData* EntityUnderPointer(EntData* snapped, short x, short y) {
    if (snapped) return snapped;
    if (!thelist) return nullptr;
    // Every pass of the tool asks, input or not: only what lies near the pointer is looked at,
    // so that a still pointer costs the same over any drawing.
    std::vector<EntData*> near;
    ENTSEL_ClickCandidates(x, y, near);
    for (EntData* e : near) {
        if (!e || !e->m_flags.selected || !e->CheckFlags()) continue;
        switch (e->m_flags.type) {
        case ENT_SYMBOL:
        case ENT_TEXT:
            if (ObjInExtents(e, x, y)) return e;
            break;
        case ENT_PICT:
            if (PictInExtents(e, x, y)) return e;
            break;
        case ENT_DIMEN:
            if (auto* dim = dynamic_cast<DimenClass*>(e))
                for (short part = 0; part < kDimTextSlots; ++part)
                    if (TextClass* text = dim->GetTextPtr(part)) {
                        text->CalcExtents(17);
                        if (ObjInExtents(text, x, y)) return e;
                    }
            break;
        default:
            // What offers no snap point is still taken by its pick test.
            if (HitsPixel(e, x, y)) return e;
            break;
        }
    }
    return nullptr;
}

// Whether (x, y) lies within 3 pixels of the shown page origin.
bool NearPageOrigin(short x, short y) {
    DrawSizeProps const* page = globals ? globals->m_pageProps : nullptr;
    if (!page || !page->showBorder || !curview) return false;
    short ox = 0, oy = 0;
    curview->ViewToWin(page->origin.x, page->origin.y, 0.0, &ox, &oy);
    return std::abs(x - ox) <= 3 && std::abs(y - oy) <= 3;
}

// A click or marquee on empty space selects. Both start where the button went down: the
// snapped point of the press may be a grid point pixels away from what was clicked.
void SelectFromPress(bool deep) {
    ENTSEL_NotifySelect(1);
    const short window = globals ? globals->m_curWindow : -1;
    const Point press = SYS_LastEventPosition();
    short x = press.h, y = press.v;
    SYS_GlobalToLocal(window, &x, &y);
    SYS_SelectCurrentWindow(window, 0);
    short x2 = x, y2 = y;
    G2D_TrackMarquee(x, y, &x2, &y2);
    short rect[4] = {std::min(x, x2), std::min(y, y2), std::max(x, x2), std::max(y, y2)};
    const short pointPick = rect[2] - rect[0] > 3 || rect[3] - rect[1] > 3 ? 0 : 1;
    if (pointPick) ENTSEL_ClickRect(x, y, rect);
    SelectStruct settings = ENTSEL_Current()->filter;
    settings.testPoints = 1;
    settings.testSegments = 1;
    settings.countWanted = 0;
    settings.allPicks = 1;
    settings.pickFlags = deep ? 4 : 8;
    if (deep) ENTSEL_SetMask(settings.typeMask, 4, 3);
    if (extendSelect == 0) {
        ENTSNAP_Engine()->showGlyph = 0;
        ENTSEL_Current()->DeSelect(1);
        ENTSNAP_Engine()->showGlyph = 1;
    }
    ENTSEL_Current()->GetSelect(settings, rect, pointPick, 1, nullptr, std::string());
    ActivateQB();
    ENTLIST_SetMenus(1);
    GROUP_UpdateSelectFlags(1, 1);
    ENTSEL_NotifySelect(2);
}

// The second click of a double click has been handled: a click (not a drag) runs the tool's
// double-click hook (the Edit Object palette on what is selected).
void DoubleClickDone(bool click) {
    EntEditHooks& hooks = DLG_EntEditHooks();
    if (!hooks.doubleClickPending) return;
    hooks.doubleClickPending = 0;
    if (click && globals) globals->CallExecuteWinDblClick(globals->m_curWindow);
}

// The loop of both forms of the tool.
void RunModify(unsigned prompt, bool deep) {
    if (!globals || !thelist) return;
    ENTSEL_Current()->selectActive = 1;
    extendSelect = 0;
    gCopyFlag = 0;
    lastOptionID = -1;
    globals->SetExecuteWhenShiftHit(ExtendSelectOptions);
    globals->SetExecuteWinDblClick(VerifyInfoDoubleClick);
    ENTLIST_SetMenus(1);
    GROUP_UpdateSelectFlags(1, 1);
    PROMPT_Message(1, 0, ENTU_StringText(prompt).c_str());
    if (deep) ENTSEL_Current()->DeSelect(1);
    QBAR_EnableDeSelect(0);
    dragFlag = 0;

    while (!NewOption) {
        char key = '~';
        Pt3D point;
        const short what = ModifyProcessEvent(&key, &point);
        if (NewOption) break;
        switch (what) {
        case 2:
            ModifyKeyHit(key);
            break;
        case 3:
            SelectFromPress(deep);
            DoubleClickDone(true);
            break;
        case 4: {
            // A press on an object drags it; one that ends where it began is a click.
            kvoPoint from;
            SYS_GetMousePos(from, nullptr, nullptr);
            ModifyDrag(point);
            kvoPoint to;
            SYS_GetMousePos(to, nullptr, nullptr);
            DoubleClickDone(std::abs(to.x - from.x) <= kClickPlay &&
                            std::abs(to.y - from.y) <= kClickPlay);
            break;
        }
        case 6:
            ModifyFace();
            break;
        default:
            break;
        }
    }

    QBAR_EnableDeSelect(1);
    GROUP_UpdateSelectFlags(1, 0);
    TOOLWAIT_SetCursor(2, 0, globals->m_curWindow);
    globals->SetExecuteWhenShiftHit(nullptr);
    globals->SetExecuteWhenOptionHit(nullptr);
    globals->SetExecuteWinDblClick(nullptr);
    ENTSEL_Current()->selectActive = 0;
    QBAR_Activate(nullptr, 1);
}

} // namespace

void ENTLIST_Modify() {
    RunModify(kModifyPrompt, false);
}

void ENTLIST_ModifyDeepSelect() {
    RunModify(kDeepSelectPrompt, true);
}

short ModifyProcessEvent(char* key, Pt3D* point) {
    if (globals) globals->SetExecuteWhenOptionHit(CopyOptions);
    const unsigned char savedFilter = ENTSNAP_Engine()->entFilter;
    ENTSNAP_Engine()->entFilter = 2;
    ENTSNAP_Engine()->SetFilterOption(-18, 0, 0);
    short x = 0, y = 0, click = 0, window = -1;
    char typed = '~';
    TOOLWAIT_GetMouse(&x, &y, &typed, &click, 0, &window);
    ENTSNAP_Engine()->UpdateInternalMasks();
    if (NewOption) ENTSNAP_Engine()->InitCursor(0);
    if (point) *point = ENTSNAP_Engine()->GetCurSnap();
    EntData* snapped = ENTSNAP_Engine()->GetSnapEntity();
    ENTSNAP_Engine()->entFilter = savedFilter;
    if (key) *key = typed;

    if (GLOBAL_takeToolsGroupPickHook && GLOBAL_takeToolsGroupPickHook()) {
        ENTSEL_Current()->SelectAll(2, 0);
        return 5;
    }
    if (NewOption || !globals || window != globals->m_curWindow) return 0;

    EntData* under = nullptr;
    if (extendSelect) {
        TOOLWAIT_SetCursor(2, 0, window);
    } else if ((under = EntityUnderPointer(snapped, x, y)) != nullptr) {
        TOOLWAIT_SetCursor(1, static_cast<unsigned char>(under->getCursor()), window);
    }
    if (!under) {
        if (NearPageOrigin(x, y)) {
            TOOLWAIT_SetCursor(1, kPageOriginCursor, window);
        } else {
            // A click the work plane's origin or a drawing view took is used up.
            if (click && (CPUIO_DragOrigin(x, y) || AUXVIEW_Activate(x, y, window, click)))
                click = 0;
            TOOLWAIT_SetCursor(2, 0, window);
        }
    }

    if (globals->m_optionKey) CopyOptions(1);
    if (typed != '~') return 2;
    if (!click) return 1;
    if (DRAW_MoveOrigin(x, y)) return 6;
    if (under && extendSelect == 0) return 4;
    return 3;
}

void BuildModifyList(kvoList* list) {
    if (!list || !thelist) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (EntData* e = el->Data()) e->m_flags.linkCount = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags() || !IsSelectedOrHasSubObjects(e)) continue;
        if (!gCopyFlag && ENTLIST_ObjectIsChild(e, 1)) {
            list->Reset();
            return;
        }
        if (gCopyFlag || !ParentIsSelected(e)) list->Add(e);
    }
}

short ParentIsSelected(EntData* e) {
    if (!e || e->m_flags.linkCount != 0) return 0;
    if (e->m_flags.type != ENT_ASURF && e->m_flags.type != ENT_SOLID) return 0;
    e->m_flags.linkCount = 1;
    for (const SmartStruct* r = e->m_links; r; r = r->next) {
        EntData* parent = r->target;
        if (r->direction != LINK_DIR_PARENT || !parent) continue;
        if (parent->CheckFlags() && parent->m_flags.selected) return 1;
        if (parent->m_flags.groupKind != 0)
            for (const SmartStruct* g = parent->m_links; g; g = g->next)
                if (g->direction == LINK_DIR_CHILD && g->kind == LINK_GROUP && g->target &&
                    g->target->m_flags.selected)
                    return 1;
        if (ParentIsSelected(parent)) return 1;
    }
    return 0;
}

short ENTLIST_ObjectIsChild(EntData* e, short ask) {
    if (!e) return 0;
    EntData* view = nullptr;
    if (e->m_flags.ownerViewId != 0 && LINK_GetPLink(e->m_links, LINK_AUXVIEW_VIEWDEPEND, 1, &view))
        return 0;
    const short kind = e->ClassType();
    if (kind != ENT_CLASS_CURVE && kind != ENT_POLY) return 0;
    const SmartStruct* first = e->m_links;
    while (first && first->direction != LINK_DIR_PARENT)
        first = first->next;
    if (!first || !first->target || first->target->m_flags.deleted != 0) return 0;
    if (ask) {
        const std::string text = ENTU_StringText(kChildText1) + "\r" + ENTU_StringText(kChildText2);
        SYS_AlertDialog(1, text.c_str(), ENTU_StringText(kChildTitle).c_str());
    }
    return 1;
}

void ModifyDrag(Pt3D const& start) {
    if (!globals || !thelist) return;
    const unsigned char savedDisplay = globals->m_sketchDisplay;
    globals->m_sketchDisplay = 0;
    globals->SetExecuteWhenShiftHit(nullptr);
    kvoList list;
    BuildModifyList(&list);
    if (list.Qty() > 0) {
        if (HasDrivingConstraint(list))
            DCM_DynamicDragUIO(&list, start);
        else
            DragList(list, start);
    }
    list.Reset();
    globals->m_sketchDisplay = savedDisplay;
    globals->SetExecuteWhenShiftHit(ExtendSelectOptions);
}

void DCM_DynamicDragUIO(kvoList* list, Pt3D const& start) {
    if (!list || list->Qty() == 0) return;
    DCMSketchSolve solve;
    EntData* dragged = nullptr;
    int32_t end = 0;
    if (!solve.Build(At(*list, 0)) || !solve.Nearest(*list, start, &dragged, &end)) {
        DragList(*list, start);
        return;
    }
    ENTSEL_NotifySelect(1);
    const unsigned char filterWas = ENTSNAP_Engine()->entFilter;
    ENTSNAP_Engine()->entFilter = 1;
    TOOLWAIT_CheckKey(-1);
    // The dimensions on the members are measured again by each solve: they are drawn again
    // with them, else the screen keeps them where the drag began.
    std::vector<EntData*> shown = solve.Members();
    kvoList members, dims;
    for (EntData* m : solve.Members())
        members.Add(m);
    DCM_GetDimensions(solve.Sketch(), &members, &dims);
    for (long i = 0; i < dims.Qty(); ++i)
        if (EntData* d = At(dims, i)) shown.push_back(d);
    bool first = true, failed = false;
    Pt3D previous = start;
    for (short buttonDown = 1; buttonDown && !NewOption;) {
        long count = 1;
        Pt3D p;
        TOOLWAIT_GetModelPts(&count, &p, 0, &buttonDown, 0, nullptr);
        if (NewOption) break;
        if (!Moved(p, previous)) continue;
        previous = p;
        if (first) {
            // One command for the whole drag, with every member's points as they were.
            g_moveOpen = undo && undo->InitList(ENTU_StringText(kMoveName).c_str(), 1);
            if (g_moveOpen)
                for (EntData* m : solve.Members())
                    RecordMoveUndo(m);
            first = false;
        }
        for (EntData* e : shown)
            DrawModify(e);
        const short solved = solve.Solve(dragged, end, p, false);
        for (EntData* e : shown)
            DrawModify(e);
        if (!solved && !failed) PROMPT_Message(4, 0, ENTU_StringText(kUnsolvable).c_str());
        failed = !solved;
        ENTLIST_AssignObjectUpdate(1);
    }
    // The curves' states once the drag is over.
    solve.Solve(nullptr, 0, Pt3D(), true, false);
    ActivateQB();
    ModifyCleanUp(*list);
    ENTSNAP_Engine()->InitCursor(0);
    ENTSNAP_Engine()->entFilter = filterWas;
    ENTSEL_NotifySelect(2);
}

namespace {
bool g_followsPointer = true;
} // namespace

bool ENTLIST_MoveFollowsPointer() {
    return g_followsPointer;
}

void modifyselects(kvoList* list, Matrix4 const& step, short* first, short noDraw, Pt3D* current,
                   Pt3D const& start, bool pointer) {
    if (!list || !first || !current) return;
    struct Follows {
        bool was = g_followsPointer;
        explicit Follows(bool now) { g_followsPointer = now; }
        ~Follows() { g_followsPointer = was; }
    } follows(pointer);
    if (*first) {
        g_moveOpen = undo && undo->InitList(ENTU_StringText(kMoveName).c_str(), 1);
        if (*first == 2 && g_moveOpen)
            for (long i = 0; i < list->Qty(); ++i)
                if (EntData* e = At(*list, i); e && e->m_flags.selected) {
                    e->Undo(UNDO_REMOVE, UNDO_ADD_ASIS);
                    // The material the copy was given goes and comes back with it.
                    for (SmartStruct* r = e->m_links; r; r = r->next)
                        if (r->kind == LINK_RENDER_PROPS && r->direction == LINK_DIR_CHILD &&
                            r->target)
                            r->target->Undo(UNDO_REMOVE, UNDO_ADD_ASIS);
                }
    }
    const Pt3D total = *current - start;
    if (g_moveOpen) undo->SaveXForm(Translation(total));
    dragFlag = 0;
    if (prefs && prefs->m_copying && prefs->m_copying->m_confirmMove) {
        double distance = prefs->m_copying->m_minLength;
        const short unit = UNIT_GetDefUnits();
        if (unit != 1) distance = UNIT_ConvertFrom(distance, unit);
        const double length = total.length();
        if (length > prefs->m_copying->m_movePercent / 100.0 * maxLen(*list) && length > distance)
            dragFlag = 1;
    }
    for (long i = 0; i < list->Qty(); ++i) {
        EntData* e = At(*list, i);
        if (!e) continue;
        if (*first && !noDraw) ENTSNAP_Engine()->AddEntAlignments(e);
        const unsigned char state = e->m_flags.selected;
        e->m_flags.selected = 0;
        if (!noDraw) DrawModify(e);
        EntData* moved = nullptr;
        INST_GetNewInstance(e, &moved, step, 1, 1, 0);
        if (!moved) {
            e->m_flags.selected = state;
            continue;
        }
        if (*first && g_moveOpen) RecordMoveUndo(moved);
        if (moved == e) {
            e->Modify(1, step, current);
        } else {
            if (e->m_flags.type == ENT_ASURF) MoveRenderLinks(e, moved);
            list->Set(i, moved);
        }
        moved->m_flags.selected = state;
        if (!noDraw) DrawModify(moved);
    }
    *first = 0;
}

void ModifyKeyHit(char key) {
    kvoList list;
    BuildModifyList(&list);
    if (list.Qty() == 0) return;
    short before[4];
    GetModifyExtents(&list, before);
    if (key == '~') return;
    double step = prefs && prefs->m_general ? prefs->m_general->m_nudgeDistance : 0.0;
    if (step == 0.0) return;
    if (globals && globals->m_shiftKey) step *= 10.0;
    const Pt3D x = cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
    const Pt3D y = cp ? cp->CurYAxis() : Pt3D(0, 1, 0);
    Pt3D offset;
    switch (static_cast<unsigned char>(key)) {
    case 129:
        offset = Scaled(x, step);
        break;
    case 128:
        offset = Scaled(x, -step);
        break;
    case 130:
        offset = Scaled(y, step);
        break;
    case 131:
        offset = Scaled(y, -step);
        break;
    default:
        return;
    }
    short first = 1;
    Pt3D current = offset;
    // The arrow keys move by a step, not to a place: nothing follows a pointer.
    modifyselects(&list, Translation(offset), &first, 1, &current, Pt3D(0, 0, 0), false);
    short after[4];
    GetModifyExtents(&list, after);
    if (globals && globals->m_curWindow != -1) {
        ENTSNAP_Engine()->InitCursor(0);
        const short w = globals->m_curWindow;
        SYS_InvalidRect(w, before[0], before[1], before[2], before[3]);
        SYS_InvalidRect(w, after[0], after[1], after[2], after[3]);
        SYS_ButtonHit();
    }
    ModifyCleanUp(list);
}

void ModifyCleanUp(kvoList& list) {
    if (g_moveOpen) {
        g_moveOpen = false;
        // The move's command is always closed; only a move that goes on being the current
        // command (no other tool chosen meanwhile) is regenerated and confirmed.
        const short kept = undo ? undo->CloseList() : 0;
        if (!NewOption && kept) {
            bool undone = false;
            bool linked = false;
            for (long i = 0; i < list.Qty() && !linked; ++i)
                if (EntData* e = At(list, i)) linked = e->m_links != nullptr;
            if (AutoRegen() && linked && !LINKUIO_RegenAll(0)) {
                UNDO_UndoCmd(1);
                undone = true;
            }
            if (dragFlag && !undone) {
                const std::string text = ENTU_StringText(kLargeMoveText);
                const std::string title = ENTU_StringText(kLargeMoveTitle);
                if (DLG_MessageBox(text.c_str(), title.c_str(), 4) == 0) UNDO_UndoCmd(1);
            }
        }
    }
    dragFlag = 0;
    G2D_pendrawmode(1, 1, 1);
}

void DrawModify(EntData* e) {
    if (!e) return;
    if (e->m_flags.type == ENT_GROUP) {
        e->DrawAllWindows(kDrawInvalidate);
        return;
    }
    const pwLineFont pen = e->m_flags.pen;
    e->Color(RGB8(0, 0, 0));
    e->DrawAllWindows(kDrawInvalidate);
    e->m_flags.pen = pen;
}

void GetModifyExtents(kvoList* list, short rect[4]) {
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    if (!list || !curview) return;
    for (long i = 0; i < list->Qty(); ++i)
        if (EntData* e = At(*list, i);
            e && (e->m_flags.displayBits & (ENT_SHOW_CURVATURE | ENT_SHOW_DIRECTION))) {
            curview->WinRect(rect);
            return;
        }
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    ENTLIST_ListExtents(list, 2, &x0, &y0, &z0, &x1, &y1, &z1);
    if (x0 > x1) return;
    short ax = 0, ay = 0, bx = 0, by = 0;
    curview->ViewToWin(x0, y0, z0, &ax, &ay);
    curview->ViewToWin(x1, y1, z1, &bx, &by);
    rect[0] = static_cast<short>(std::min(ax, bx) - 4);
    rect[1] = static_cast<short>(std::min(ay, by) - 4);
    rect[2] = static_cast<short>(std::max(ax, bx) + 4);
    rect[3] = static_cast<short>(std::max(ay, by) + 4);
}

namespace {

std::map<short, ENTLIST_QuickbarLoader>& QuickbarLoaders() {
    static std::map<short, ENTLIST_QuickbarLoader> loaders;
    return loaders;
}

} // namespace

void ENTLIST_SetQuickbarLoader(short type, ENTLIST_QuickbarLoader loader) {
    if (loader)
        QuickbarLoaders()[type] = loader;
    else
        QuickbarLoaders().erase(type);
}

void ActivateQB() {
    QBAR_Activate(nullptr, 1);
    if (ENTSEL_Current()->Count() != 1) return;
    EntData* e = ENTSEL_Current()->First();
    if (!e) return;
    const auto loader = QuickbarLoaders().find(e->m_flags.type);
    if (loader != QuickbarLoaders().end()) {
        loader->second(e);
        return;
    }
    switch (e->m_flags.type) {
    case ENT_TEXT:
        TEXT_Quickbar(e);
        break;
    case ENT_DIMEN:
        QBAR_ShowFields(e, ENT_DIMEN);
        break;
    case ENT_DCM:
        DCMUIO_Quickbar(e);
        break;
    default:
        break;
    }
}

short ExtendSelectOptions(short) {
    if (!globals) return 0;
    if (globals->m_shiftKey == -1) {
        ENTSNAP_Engine()->EnableSnaps(0, 1);
        PROMPT_Message(5, 0, "");
        extendSelect = 0;
        return 0;
    }
    if (globals->m_shiftKey != extendSelect) {
        ENTSNAP_Engine()->EnableSnaps(0, 0);
        PROMPT_Message(4, 0, ENTU_StringText(kExtendMessage).c_str());
        extendSelect = globals->m_shiftKey;
        return 2;
    }
    return 0;
}

short CopyOptions(short) {
    if (!globals) return 0;
    if (globals->m_optionKey == -1) {
        gCopyFlag = 0;
        PROMPT_Message(5, 0, "");
        return 0;
    }
    if (globals->m_optionKey != lastOptionID) {
        lastOptionID = globals->m_optionKey;
        gCopyFlag = 1;
        PROMPT_Message(4, 0, ENTU_StringText(kCopyMessage).c_str());
        return 2;
    }
    return 0;
}

short VerifyInfoDoubleClick(long) {
    if (ENTSEL_Current()->Count() == 1) {
        EntData* e = ENTSEL_Current()->First();
        if (e && e->m_flags.type == ENT_TEXT && e->m_flags.subtype == kSubTextOnScreen) {
            TOOLWAIT_SetCursor(1, kTextCursor, globals ? globals->m_curWindow : -1);
            TEXT_EditOnScreen(e);
            ENTSEL_Current()->DeSelect(1);
            return 1;
        }
    }
    return TOOLWAIT_DblClickVerify();
}

void SimpleCopy(EntData* e, kvoList* list) {
    if (!e) return;
    EntData* copy = e->Copy(Matrix4());
    if (copy) {
        BOM_CopyAttributes(e, copy, 1);
        if (e->m_flags.type == ENT_SOLID) SOLIDU_CopyPartData(e, copy, kvoBitField{15});
    }
    ENTSEL_Current()->DeSelectOne(e, 1, 1, 0);
    if (!copy) return;
    if (!thelist || !thelist->Insert(copy)) {
        delete copy;
        return;
    }
    // The material goes onto a copy that is in the drawing, so that nothing links to one that
    // was thrown away. The drag's undo command opens with its first step, which records the
    // copies and their render properties for removal.
    if (e->m_flags.type == ENT_ASURF) RENU_CopyRenderProps(e, copy, 0);
    if (list) list->Add(copy);
    ENTSEL_Current()->SelectOne(copy, 0, 1, 0);
}

void CopyAsInstance(EntData* e, kvoList* list) {
    EntData* instance = nullptr;
    if (!e || !INST_MakePCInstance(e, &instance, Matrix4()) || !instance) return;
    if (!thelist || !thelist->Insert(instance)) {
        LINK_RemoveLinks(instance, 0, 0);
        delete instance;
        return;
    }
    if (list) list->Add(instance);
    if (e->m_flags.type == ENT_SOLID) SOLIDU_CopyPartData(e, instance, kvoBitField{15});
    if (e->m_flags.type == ENT_ASURF) RENU_CopyRenderProps(e, instance, 0);
    ENTSEL_Current()->SelectOne(instance, 0, 1, 1);
}

void ModifyFace() {
    EntData* first = ENTSEL_Current()->First();
    auto* solid =
        first && first->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(first) : nullptr;
    if (!solid) return;
    // One command: the instance, the move and the hidden source are taken back together.
    const bool opened = undo && undo->InitList(ENTU_StringText(kMoveName).c_str(), 1);
    EntData* instance = nullptr;
    INST_GetNewInstance(solid, &instance, Matrix4(), 1, 1, 0);
    auto* face = instance != solid ? dynamic_cast<SolidClass*>(instance) : nullptr;
    if (!face) {
        if (opened) undo->CloseList();
        return;
    }
    // The instance becomes a move of the solid's face 6 (no reference id, value 0): a feature
    // that keeps the move when it regenerates from the solid.
    face->SetMiscClass(9, 6, 6, 0);
    face->SetMiscClass(3, 6, -1, 0);
    face->data.S4 = 3;
    face->m_flags.SetSubType(234);
    LINK_AddPCLink(solid, face, LINK_SOLID_MOVE_FACE, 0, LINK_CLASS_FEATURE);
    long count = 1;
    short buttonDown = 0;
    Pt3D pts[2];
    bool moved = false;
    TOOLWAIT_GetModelPts(&count, &pts[0], 0, &buttonDown, 0, nullptr);
    if (!NewOption) {
        while (buttonDown && !NewOption) {
            count = 1;
            TOOLWAIT_GetModelPts(&count, &pts[1], 0, &buttonDown, 0, nullptr);
            if (NewOption) break;
            face->AssignPts(pts, 2);
            face->DrawAllWindows(kDrawErase);
            if (GEI_SolidMoveFace(solid, face)) {
                moved = true;
                face->DrawAllWindows(kDrawNormal);
            }
        }
    }
    // Without a move nothing is left behind: the instance goes and the solid comes back.
    if (opened && undo->CloseList() && !moved) UNDO_UndoCmd(1);
}
