// The status window's widgets and its layer pop-up.
#include "display/windows/statuswin.h"

#include "display/windows/window.h"
#include "foundation/base/quickbarhooks.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/windows/freemem.h"
#include "model/dialogs/layerdlgs.h"
#include "model/dialogs/modeless.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/btnface.h"
#include "platform/ui/menubar.h"

#include <string>

namespace {

constexpr short kLayerMenu = 139;
// Sizes the id array and caps the list. The two fixed items sit just above it, so they never
// collide with a layer's number and still fit in one byte.
constexpr short kMaxLayerItems = 250;
// The items after the layers: a new layer, the layers page.
constexpr short kNewLayerItem = 251, kLayersItem = 252;

StatusWidgets gWidgets;

// Neighbouring boxes overlap by a pixel column so that their borders coincide. Only the bottom
// edge follows the window height h.
void Place(short h) {
    gWidgets.memory = kvoRect(0, 24, 70, h);
    gWidgets.previous = kvoRect(69, 24, 86, h);
    gWidgets.layer = kvoRect(85, 24, 285, h);
    gWidgets.next = kvoRect(284, 24, 300, h);
}

void DrawButton(const kvoRect& r, short style) {
    POPUP_DrawButton(r.left, r.top, r.right, r.bottom, style);
}

bool LayersShown() {
    return layerlist && !(globals && globals->m_symbolMode);
}

// The edges do not count as inside, so the column two boxes share never belongs to both: x = 85 is
// still the previous arrow, 86 is the layer box.
bool Inside(const kvoRect& r, short x, short y) {
    return x > r.left && x < r.right && y > r.top && y < r.bottom;
}

// Gives the drawing port back to the current drawing window. The functions here that select the
// status window to paint end with this, so that later drawing calls do not land in the status
// window.
void CurrentDrawing() {
    if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
}

void LayerPopup(short x, short y) {
    DELayerPage* page = DEDLG_GetCtlPageLayerMgr(0);
    if (!page || !layerlist) return;
    // The click arrives in window coordinates, while the menu is placed in screen coordinates.
    SYS_LocalToGlobal(StatusWindowId, &x, &y);
    kvoPopupMenu menu(kLayerMenu);
    short count = 0;
    unsigned short ids[kMaxLayerItems] = {};
    // Starts at the layer manager page's display root and uses its filter, so the menu offers the
    // same branch of layers as that page is set to.
    BuildSubLayers(menu, 0, &count, page->displayRoot, static_cast<unsigned char>(page->filter),
                   ids);
    if (count) menu.AddSeparator(0);
    menu.AddItem(kNewLayerItem, SS_Text(kStr3466_NewLayer).c_str());
    menu.AddItem(kLayersItem, "Layers");
    const short chosen = WINDOW_layerMenuChooser
                             ? WINDOW_layerMenuChooser(menu)
                             : static_cast<short>(menu.Manage(StatusWindowId, x, y, 0, nullptr));
    if (chosen == kLayersItem) {
        DLG_DesExplorer(1, 2);
    } else if (chosen == kNewLayerItem) {
        // The new layer goes below the displayed root and takes its type; at the top level (root
        // 0) it becomes a user layer. If AddLayer answers LAYER_NONE the work layer stays as it
        // was.
        const unsigned short root = page->displayRoot;
        const unsigned char type = root ? layerlist->GetType(root) : LAYER_TYPE_USER;
        const unsigned short made = layerlist->AddLayer(
            type, layerlist->MakeUniqueNameUser("Layer", 1, root), root, 0, 0, nullptr, 0);
        if (made != LAYER_NONE) {
            layerlist->SetWork(made);
            DELayerMgr_Update(1);
            LAYER_NotifyChange(1, 0);
        }
    } else if (chosen >= 1 && chosen <= count) {
        // Items are numbered 1 to n: a pop-up answers only an item number's low byte, so the
        // layer ids themselves cannot be the numbers.
        const unsigned short id = ids[chosen - 1];
        // The ids were collected before the menu ran, so the layer is looked up again before it
        // becomes the work layer.
        if (layerlist->LayerExists(id)) {
            layerlist->SetWork(id);
            LAYER_NotifyChange(8, 0);
            DELayerMgr_Update(1);
        }
    }
    SYS_SetCurrentWindow(StatusWindowId, 0);
}

// Uses the rectangle that Place last set and does not compute it, so DrawPopups calls Place first.
void ShowFreeMemory() {
    if (StatusWindowId <= 0 || !SYS_WindowOfId(StatusWindowId)) return;
    // While a page prints, every drawing call goes onto the paper: the box waits for the next
    // update of its window.
    if (globals && globals->m_printing) return;
    SYS_SetCurrentWindow(StatusWindowId, 0);
    DrawButton(gWidgets.memory, 0);
    CurrentDrawing();
}

void DrawPopups() {
    if (StatusWindowId <= 0 || !SYS_WindowOfId(StatusWindowId)) return;
    short w = 0, h = 0;
    SYS_GetWinWidthHeight(StatusWindowId, &w, &h);
    Place(h);
    WINDOW_ShowFreeMemory();
    // Needed again here because ShowFreeMemory, reached through the hook, ends by selecting the
    // drawing window; without it the buttons would be drawn there.
    SYS_SetCurrentWindow(StatusWindowId, 0);
    DrawButton(gWidgets.previous, 3);
    DrawButton(gWidgets.next, 4);
    DrawButton(gWidgets.layer, 2);
    if (LayersShown()) {
        char name[256] = {};
        layerlist->GetName(layerlist->GetWork(), name, sizeof name);
        std::string text(name);
        // Keeps a long layer name within its 200-pixel box by cutting it to 22 characters.
        if (text.size() > 22) text.resize(22);
        RGB8 shade;
        G2D_GetShadeColor(3, &shade);
        G2D_setRGBcolor(shade);
        // The window's own font, whatever the progress text drawn into it last left there.
        SYS_SetFont(0, 12, 0);
        G2D_writes(static_cast<short>(gWidgets.layer.left + 3), static_cast<short>(h - 4),
                   text.c_str());
    }
    // The quick bar's icons share the window: a repaint draws them again.
    QBAR_Draw(0);
    if (globals && globals->m_curWindow > 0) SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
    CurrentDrawing();
}

} // namespace

const StatusWidgets& WINDOW_StatusWidgets() {
    return gWidgets;
}

// Splits the status window by height: below y = 22 the click belongs to the widgets' strip, at or
// above it to the quick bar. The strip takes the click even where it has no effect, such as on the
// memory box or while the layers are not shown.
short WINDOW_SelectPopups(short id, short x, short y) {
    if (id != StatusWindowId || StatusWindowId <= 0) return 0;
    short w = 0, h = 0;
    SYS_GetWinWidthHeight(StatusWindowId, &w, &h);
    short result = 0;
    if (x > 0 && x < w && y > 22 && y < h) {
        // The hit test needs rectangles for the present height, which may differ from the last
        // drawing or come before the first one.
        Place(h);
        if (LayersShown()) {
            if (Inside(gWidgets.previous, x, y))
                layerlist->DecrLayer(3);
            else if (Inside(gWidgets.next, x, y))
                layerlist->IncrLayer(3);
            else if (Inside(gWidgets.layer, x, y))
                LayerPopup(x, y);
        }
        // Repaints after the click so that the box shows the name of the work layer just chosen.
        DrawPopups();
        result = 1;
    } else {
        result = QBAR_ChkCplModeXY(x, y, id);
    }
    CurrentDrawing();
    return result;
}

// Walks the layer tree depth first, so a layer is followed by its own sublayers before its next
// sibling. Only layers that pass the filter are descended into, which also leaves out whatever
// lies below a rejected one. A layerIds array needs room for kMaxLayerItems entries; null is
// accepted.
void BuildSubLayers(kvoPopupMenu& menu, short depth, short* count, unsigned short parent,
                    unsigned char filter, unsigned short* layerIds) {
    if (!layerlist || !count) return;
    for (unsigned short id = layerlist->FindFirst(filter, 0, parent);
         id != LAYER_NONE && *count < kMaxLayerItems;
         id = layerlist->FindNext(id, filter, 0, parent)) {
        char name[256] = {};
        layerlist->GetName(id, name, sizeof name);
        const std::string label = std::string(3 * static_cast<size_t>(depth), ' ') + name;
        // The counter is shared by the whole recursion, so numbers run on across levels: Outer 1,
        // its child Middle 2, Middle's child Inner 3, then Outer's sibling 4. It also makes the
        // limit hold for the whole tree, not for each level.
        ++*count;
        kvoMenuItem* item = menu.AddItem(static_cast<unsigned>(*count), label.c_str());
        if (layerIds) layerIds[*count - 1] = id;
        if (item && layerlist->GetWork() == id) item->SetChecked(1);
        BuildSubLayers(menu, static_cast<short>(depth + 1), count, id, filter, layerIds);
    }
}

// The drawing and memory functions are local to this file and are reached from outside through
// these hooks.
void WINDOW_InstallStatusWidgets() {
    WINDOW_drawPopupsHook = &DrawPopups;
    WINDOW_selectPopupsHook = &WINDOW_SelectPopups;
    WINDOW_showFreeMemoryHook = &ShowFreeMemory;
}
