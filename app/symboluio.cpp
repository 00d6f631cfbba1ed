/*
 * Puts the symbols tool behind its palette, menu options, view hooks and file saving.
 * SYMBOL_Install hands the callbacks over, and SYMBOL_uio then turns an option into a placement,
 * an edit or a deletion. An edit runs from BeginEditing to EndEditing: the first swaps the undo
 * list, work layer, layer visibility and display type filter and keeps the old values in
 * file-level variables, the second puts them back. globals->m_symbolMode marks the edit as open,
 * so a second one cannot start over it and EndEditing returns at once when there is none. Between
 * edits a definition and its members stay on the storage layer.
 */
#include "app/symboluio.h"

#include "display/views/docwindow.h"
#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/geomu.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/delayermgr.h"
#include "interaction/dialogs/symmanagerdlg.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "model/annotations/draftpalettes.h"
#include "model/annotations/symbol.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/native_reader.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace {

// Ids for SS_Text. As named constants they can be followed by the string reference scan; an id
// computed at run time could not.
constexpr unsigned kPromptEditing = 600;
constexpr unsigned kPromptOnePoint = 689;
constexpr unsigned kPromptTwoPoints = 690;
constexpr unsigned kPromptPlaceEnd = 691;
constexpr unsigned kNotIntoItself = 692;
constexpr unsigned kSymbolsTitle = 693;
constexpr unsigned kUndoPlace = 694;
constexpr unsigned kNoDefinition = 695;
constexpr unsigned kDeleteWithInstances = 698;
constexpr unsigned kDeleteTitle = 699;
constexpr unsigned kUndoDeleteSymbol = 697;
constexpr unsigned kPromptManager = 688;

// State of the open edit, set in BeginEditing and used up in EndEditing. It holds one edit only,
// so edits cannot nest.
EntData* pCurEditSymbol = nullptr;
UndoList* pUndoSave = nullptr;
UndoList* pUndoSymbol = nullptr;
// The work layer from before the edit, not the layer SYMBOL_ConLayer returns.
unsigned short SaveConLayer = 0;
std::vector<unsigned short> SaveLayerOn;
unsigned TypeFilterSave = 0;

// Layout's layer commands (items 1 to 4) would break the layers the editing keeps.
void SymbolLayerMenuItems(unsigned char enable) {
    if (!menuBar) return;
    for (short item = 1; item <= 4; ++item)
        menuBar->EnableItem(kLayoutMenu, item, enable);
}

// Draws with m applied in front of the current view matrix. The matrix and the render mode are
// shared state, so both are put back before returning; otherwise whatever is drawn next would be
// shifted and in wireframe.
void DrawThrough(Matrix4 const& m, void (*draw)(void*), void* context) {
    if (!curview) return;
    const Matrix4 saved = curview->ViewMatrix();
    curview->SetViewMatrix(m * saved);
    // The members draw as wireframe through the matrix.
    const unsigned char mode = RenderOptions.renderMode;
    RenderOptions.renderMode = 1;
    draw(context);
    RenderOptions.renderMode = mode;
    curview->SetViewMatrix(saved);
}

// An instance is hit when the pick box's centre lies in its extents' screen rectangle.
short InstanceHit(SymbolClass* s, SelectStruct const& request, double* box,
                  SelectInfoStruct* info) {
    // A definition point inside the box wins; the extents test below is only the fallback. For a
    // box of 100, 40, 110, 50 that test uses the centre (105, 45).
    if (ENTSEL_CheckDefPtInBox(s, request, box, info)) return 1;
    if (!s->m_extents || !box || !curview) return 0;
    Pt3D corners[8];
    GEOMU_ExtentsToBox(s->m_extents->modelMin, s->m_extents->modelMax, corners);
    curview->ModToView(8, corners, 0);
    // The eight corners are now in view coordinates and may be rotated, so a new minimum and
    // maximum are taken from them. The result is the upright rectangle around the turned box,
    // which can be larger than the symbol looks.
    Pt3D lo, hi;
    GEOMU_BoxToExtents(corners, &lo, &hi);
    const double cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
    if (cx < lo.x || cx > hi.x || cy < lo.y || cy > hi.y) return 0;
    if (info) {
        // Resetting the count makes this pick replace whatever the failed point check may have
        // left in info.
        info->pickCount = 0;
        ENTSEL_AddPId(info, s, 0, s->m_extents->modelMin, nullptr, 3);
    }
    return 1;
}

void Redraw() {
    if (curDrawView) curDrawView->Change(25);
}

bool WindowSize(short* w, short* h) {
    if (!curDrawView) return false;
    short r[4];
    curDrawView->WinRect(r);
    *w = short(r[2] - r[0]);
    *h = short(r[3] - r[1]);
    return true;
}

// Maps an instance to the definition it was placed from and returns a definition as it is. Null,
// or an entity that is not a symbol, gives null, so callers can pass pCurEditSymbol when no edit
// is open.
SymbolClass* Definition(EntData* e) {
    auto* s = dynamic_cast<SymbolClass*>(e);
    if (s && s->m_flags.subtype == kSymbolInstance) {
        SymbolClass* def = nullptr;
        return SYMBOL_GetParentFromInstance(s, &def) ? def : nullptr;
    }
    return s;
}

// The definition and its live members onto the display layer (shown) or back to storage.
void EditOneSymbol(short toDisplay) {
    SymbolClass* def = Definition(pCurEditSymbol);
    if (!def) return;
    const unsigned short layer = toDisplay ? SYMBOL_DisLayer() : kSymbolStorageLayer;
    std::vector<EntData*> all = SYMBOL_Members(def);
    // SYMBOL_Members is asked for the members alone, so the definition is added to travel with
    // them.
    all.insert(all.begin(), def);
    for (EntData* e : all) {
        e->ChangeLayer(layer, nullptr);
        // Membership is 0 while the entities are shown for editing and 1 in storage; layer and
        // flag have to change together.
        e->m_flags.membership = toDisplay ? 0 : 1;
    }
}

// Remembers the work layer and the ids of the visible user layers. It has to run before
// BeginEditing hides all layers, or the list would describe the edit's own view.
void SaveLayerMgr() {
    SaveLayerOn.clear();
    if (!layerlist) return;
    SaveConLayer = layerlist->GetWork();
    for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 1, 0); id != LAYER_NONE;
         id = layerlist->FindNext(id, LAYER_TYPE_USER, 1, 0))
        if (layerlist->IsVisible(id)) SaveLayerOn.push_back(id);
}

// Every repaint while a definition is edited ends with the exit button.
void (*gPlainRepaint)(ViewClass*, short, short, short, PictClass*) = nullptr;

void RepaintWithExit(ViewClass* v, short mode, short setWindow, short status, PictClass* p) {
    if (gPlainRepaint) gPlainRepaint(v, mode, setWindow, status, p);
    if (globals && globals->m_symbolMode) SYMBOL_ExitButton(0, 0, 1);
}

void WrapRepaint() {
    ViewServices s = VIEW_Services();
    // The wrapper stays installed after an edit, so later edits find it here. Saving it as
    // gPlainRepaint would make RepaintWithExit call itself without end.
    if (s.repaint == &RepaintWithExit) return;
    gPlainRepaint = s.repaint;
    s.repaint = &RepaintWithExit;
    VIEW_SetServices(s);
}

void BeginEditing(short option) {
    SymbolClass* def = nullptr;
    // Option 21 edits the current definition; option 20 creates a new one at the origin. On
    // failure nothing has been swapped yet, so returning needs no clean-up.
    const bool found = option == 21 ? SYMBOL_GetCurPtr(&def) && def
                                    : SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), nullptr) != 0;
    if (!found) {
        NewOption = 1;
        return;
    }
    // From here on, commands go to a list of the edit's own. Running this twice without EndEditing
    // would overwrite pUndoSave and lose the drawing's list, which is why SYMBOL_uio checks
    // m_symbolMode first.
    pUndoSave = undo;
    pUndoSymbol = new UndoList;
    undo = pUndoSymbol;
    pCurEditSymbol = def;
    const unsigned short con = SYMBOL_ConLayer(), dis = SYMBOL_DisLayer();
    if (option == 20) def->ChangeLayer(con, nullptr);
    SaveLayerMgr();
    if (layerlist) {
        layerlist->SetWork(con);
        // Everything is hidden first, then just the two symbol layers are shown, so the rest of
        // the drawing is out of sight during the edit.
        layerlist->SetAllVisible(0, 0xFF, 1, 0);
        layerlist->SetLayerBit(dis, 1, LAYER_VISIBLE);
        layerlist->SetLayerBit(con, 1, LAYER_VISIBLE);
    }
    TypeFilterSave = DELayerMgr_SetDisplayTypeFilter(0, 1);
    if (globals) globals->m_symbolMode = 1;
    WrapRepaint();
    if (option == 20 && globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    SymbolLayerMenuItems(0);
    if (option == 21) EditOneSymbol(1);
    if (gSelect) gSelect->DeSelect(1);
    // Definitions are edited seen from the top.
    VIEW_Change(5);
    Redraw();
}

void EndEditing() {
    if (!globals || !globals->m_symbolMode) return;
    SymbolClass* def = Definition(pCurEditSymbol);
    if (def && thelist) {
        const unsigned short con = SYMBOL_ConLayer();
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            // What was drawn during the edit is recognised by its layer alone. The definition is
            // skipped because a new one sits on that same layer and must not become its own
            // member.
            if (!e || e == def || e->m_flags.deleted || e->m_flags.layerId != con) continue;
            // An entity that already has the link keeps it, so no member is linked twice.
            if (!LINK_GetLinkFromParent(e, def, LINK_SYMBOL))
                LINK_AddPCLink(e, def, LINK_SYMBOL, 0, LINK_CLASS_LOOSE3);
        }
        // Extents are computed after the new members are linked and before the instances
        // regenerate, since both steps build on the finished definition.
        def->CalcExtents(17);
        EditOneSymbol(0);
        // The instances follow the edited members.
        kvoList instances;
        LINK_GetLinks(instances, def, LINK_DIR_CHILD, LINK_INSTANCE);
        for (long i = 0; i < instances.Qty(); ++i)
            if (auto* s = static_cast<EntData*>(instances.Data(i))) s->Regen();
    }
    if (gSelect) gSelect->DeSelect(1);
    // The edit's commands go with its list, so after leaving, undo continues with the drawing's
    // own history and cannot step back into the edit.
    delete pUndoSymbol;
    undo = pUndoSave;
    pUndoSymbol = pUndoSave = nullptr;
    // Cleared before the final Redraw, as RepaintWithExit draws the exit button for as long as
    // this is set.
    globals->m_symbolMode = 0;
    SymbolLayerMenuItems(1);
    if (layerlist) {
        layerlist->SetWork(SaveConLayer);
        // Hides all layers again and shows the remembered ones. With layers 1, 2 and 4 saved,
        // exactly these are switched on, and the two symbol layers disappear unless they were
        // visible before.
        layerlist->SetAllVisible(0, 0xFF, 1, 0);
        for (unsigned short id : SaveLayerOn)
            layerlist->SetLayerBit(id, 1, LAYER_VISIBLE);
    }
    pCurEditSymbol = nullptr;
    DELayerMgr_SetDisplayTypeFilter(TypeFilterSave, 1);
    TypeFilterSave = 0;
    WINDOW_SetFileChanged(1);
    Redraw();
}

constexpr int32_t kExitPicture = 332;

// Serves both drawing and clicking. Drawing returns 0; a click returns 1 only when it hit the
// button and ended the edit.
short ExitButton(short x, short y, short drawOnly) {
    if (drawOnly) {
        short w = 0, h = 0;
        // The picture is 50 wide and high and keeps 16 from the right and bottom edges: in an 800
        // by 600 window it spans (734, 534) to (784, 584).
        if (WindowSize(&w, &h))
            G2D_drawpicture(16, short(w - 66), short(h - 66), short(w - 16), short(h - 16),
                            kExitPicture, 0);
        return 0;
    }
    short w = 0, h = 0;
    if (!WindowSize(&w, &h) || !SYMBOL_ExitButtonHit(x, y, w, h)) return 0;
    EndEditing();
    // The click is the button's: its release starts nothing.
    while (!NewOption && SYS_MouseStillDown()) {
        // An event source that has run out would not deliver the release, so waiting on would
        // never end.
        if (SYS_EventSource() && SYS_EventSource()->Exhausted()) break;
    }
    return 1;
}

void DeleteCurrent() {
    SymbolClass* def = nullptr;
    if (!SYMBOL_GetCurPtr(&def) || !def) return;
    // The question appears only if instances exist, and any answer but 1 leaves everything as it
    // was.
    if (SYMBOL_CountInstances(def) > 0 && SYS_AlertDialog(2, SS_Text(kDeleteWithInstances).c_str(),
                                                          SS_Text(kDeleteTitle).c_str()) != 1)
        return;
    // One undo command that marks the drawing changed.
    const bool opened = undo && undo->InitList(SS_Text(kUndoDeleteSymbol).c_str(), 1);
    // The instances are collected before anything is flagged as deleted, so the list does not
    // depend on how links treat deleted entities.
    kvoList instances;
    LINK_GetLinks(instances, def, LINK_DIR_CHILD, LINK_INSTANCE);
    for (EntData* m : SYMBOL_Members(def))
        m->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    def->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    for (long i = 0; i < instances.Qty(); ++i)
        if (auto* s = static_cast<EntData*>(instances.Data(i)); s && !s->m_flags.deleted) {
            // Erased while still undeleted, then flagged. Instances deleted earlier are skipped,
            // so undoing this command does not bring them back.
            s->DrawAllWindows(kDrawErase);
            s->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        }
    if (opened) undo->CloseList();
    WINDOW_SetFileChanged(1);
    Redraw();
}

// The symbols palette: its rows are the tool's options, the placements first, each with the
// palette item number its help text goes by.
struct PaletteRow {
    short option, label, item;
    const char* key;
};
// The palette's row number indexes this table, so row 2 gives option 20. Label 697 is also the
// undo command's name, so a new wording changes both.
constexpr PaletteRow kPaletteRows[] = {
    {0, 8620, 3, "One Point"},    {1, 8621, 6, "Two Points"},     {20, 8622, 7, "New Symbol"},
    {21, 8623, 9, "Edit Symbol"}, {22, 697, 11, "Delete Symbol"},
};

PopUpClass* pPopupSymbols = nullptr;

// A pick makes the row's option the pending command of the symbols tool.
long PaletteSelect(PopUpClass* palette, short chosen) {
    if (!chosen || !palette || !globals) return 0;
    const short row = palette->GetCurSel();
    if (row < 0 || row >= short(std::size(kPaletteRows))) return 0;
    globals->m_menuId = kSymbolToolsMenu;
    globals->m_menuItem = kPaletteRows[row].option;
    return 1;
}

void BuildPalette() {
    auto* p = new PopUpClass(3, POPUP_STRS, TOOLTYPE_STANDARD, 1, 100, 140);
    p->SetGeometry1D(MONO_COLUMN, 30, 24);
    for (const PaletteRow& r : kPaletteRows)
        p->AddItemText(SS_Text(r.label), 0, SS_Text(r.label), SS_Text(SYMBOL_GetHelpStr(r.item)),
                       r.key);
    p->SetMenuID(kSymbolToolsMenu);
    if (!p->Create(0)) {
        delete p;
        return;
    }
    p->SetName(SS_Text(kSymbolsTitle));
    p->SetKeyName("Symbols:");
    if (WindowRef w = SYS_WindowOfId(p->GetWindowID())) WM_SetTitle(w, SS_Text(kSymbolsTitle));
    p->SetSelectCB(&PaletteSelect);
    // Window's unfilled palette row shows and hides it.
    if (globals) globals->SetInputWinId(kUnfilledSlot, p->GetWindowID());
    pPopupSymbols = p;
}

bool gInManager = false;

// The Option key during a placement opens the Symbol Manager (once per press).
short SymbolManagerOptions(short flag) {
    // m_optionKey is cleared at once so that one press opens one dialog, and gInManager blocks a
    // second call while it is open.
    if (flag != 0 || gInManager || !globals || !globals->m_optionKey) return 0;
    globals->m_optionKey = 0;
    gInManager = true;
    globals->SetExecuteWhenOptionHit(nullptr);
    PROMPT_Message(1, 0, SS_Text(kPromptManager).c_str());
    DLG_SymbolManager();
    globals->SetExecuteWhenOptionHit(&SymbolManagerOptions);
    PROMPT_Message(1, 0, "");
    gInManager = false;
    NewOption = 1;
    return 1;
}

} // namespace

short Symbol_CreateUIO(short mode) {
    if (!thelist) return 0;
    const bool editing = globals && globals->m_symbolMode;
    // While editing, each placement first moves the current choice to the last name: with 5 names,
    // index 4.
    if (editing) SYMBOL_SetCurSelect(short(SYMBOL_CountNames() - 1));
    SymbolClass* def = nullptr;
    SYMBOL_GetCurPtr(&def);
    std::string prompt = SS_Text(editing     ? kPromptEditing
                                 : mode == 2 ? kPromptTwoPoints
                                             : kPromptOnePoint);
    if (def) prompt += std::string(" ( ") + def->m_symbolName + " ) ";
    prompt += SS_Text(kPromptPlaceEnd);
    PROMPT_Message(1, 0, prompt.c_str());
    long n = mode == 2 ? 2 : 1;
    Pt3D pts[2];
    short button = 0;
    if (globals) globals->SetExecuteWhenOptionHit(&SymbolManagerOptions);
    const short got = EVT_GetModelPts(&n, pts, 1, &button, 0, nullptr);
    // Removes the hook only if it is still this one. SymbolManagerOptions takes it out during its
    // dialog and sets it again, so the test holds after a visit there.
    if (globals && globals->GetExecuteWhenOptionHit() == &SymbolManagerOptions)
        globals->SetExecuteWhenOptionHit(nullptr);
    if (!got || n < (mode == 2 ? 2 : 1)) return 0;
    // Compares definitions, so a symbol cannot be placed into itself while it is being edited.
    // Outside an edit pCurEditSymbol is null and the test fails.
    if (def && def == Definition(pCurEditSymbol)) {
        SYS_AlertDialog(1, SS_Text(kNotIntoItself).c_str(), SS_Text(kSymbolsTitle).c_str());
        return 0;
    }
    if (!def) {
        SYS_AlertDialog(1, SS_Text(kNoDefinition).c_str(), SS_Text(kSymbolsTitle).c_str());
        return 0;
    }
    SymbolClass* s =
        SYMBOL_CreateInstance(def, mode == 2 ? 2 : 1, pts, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
    if (!s) return 0;
    // CloseList must pair with an InitList that succeeded, hence the flag.
    const bool opened = undo && undo->InitList(SS_Text(kUndoPlace).c_str(), 1);
    thelist->Insert(s);
    s->Regen();
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    s->DrawAllWindows(kDrawNormal);
    if (opened) undo->CloseList();
    return 1;
}

void SYMBOL_uio(short option) {
    if (!thelist) return;
    switch (option) {
    case 20:
    case 21:
        if (!globals || !globals->m_symbolMode) BeginEditing(option);
        break;
    case 22:
        DeleteCurrent();
        break;
    default:
        // Option 1 takes two points; option 0 and any unlisted value take one.
        Symbol_CreateUIO(option == 1 ? 2 : 1);
        break;
    }
}

void SYMBOL_EndEditing() {
    EndEditing();
}

void SYMBOL_Install() {
    // With nothrow, running out of memory gives the caller a null pointer instead of an exception.
    NATIVE_SetEntityMaker(ENT_SYMBOL, []() -> EntData* { return new (std::nothrow) SymbolClass; });
    SYMBOL_SetViewHooks(DrawThrough, InstanceHit);
    SYMBOL_SetExitHook(ExitButton);
    // A save or a close ends an edit first, so that members are never stored shown on the
    // display layer.
    FILE_SetEndEditingHook(EndEditing);
    SYMBOL_MenuProc = BuildPalette;
    SYMBOL_SetToolHook(&SYMBOL_uio);
}
