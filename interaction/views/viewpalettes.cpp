// The view tools and hide/show palettes: built once at start-up, their picks run the tools.
#include "interaction/views/viewpalettes.h"

#include "display/views/hideshow.h"
#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/popup.h"
#include "interaction/views/viewtools.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/views/renderoptions.h"

namespace {

// One row per button: a picture id, two string ids that SS_Text turns into label and help text,
// and a literal name passed to AddItemPict untranslated.
struct PictItem {
    short picture, label, help;
    const char* name;
};

// Row order is the item numbering, because VIEWUIO_InitMenu adds the rows in sequence while the
// rest of the code addresses items by VIEWTOOL_ index. The drag tools must stay ahead of
// VIEWTOOL_WIREFRAME, and the render buttons must run unbroken up to VIEWTOOL_PERSPECTIVE.
constexpr PictItem kViewItems[10] = {
    {192, 588, 589, "Zoom Up"},       {190, 592, 593, "Dyn Pan"},
    {191, 594, 595, "Dyn Zoom"},      {194, 596, 597, "Dyn Rotate"},
    {278, 4464, 4469, "Wireframe"},   {280, 4465, 4470, "Hidden with Dimmed"},
    {279, 4466, 4471, "Hidden"},      {281, 4467, 4472, "Shaded"},
    {6148, 5534, 5534, "Use EnvMap"}, {282, 4468, 4473, "Perspective"},
};

struct TextItem {
    short label, name, help;
    const char* key;
};

constexpr TextItem kBlankItems[7] = {
    {522, 528, 529, "Hide"},
    {523, 530, 531, "Show"},
    {524, 532, 533, "Show ALL"},
    {525, 534, 535, "Invert"},
    {526, 536, 537, "Show Only"},
    {3329, 3329, 4654, "Hide Parents"},
    {3330, 3330, 4655, "Show Parents"},
};

// Looks the palette up by menu id on each call instead of keeping a pointer, so callers must
// handle null when the lookup fails.
PopUpClass* ViewPalette() {
    PopUpClass* p = nullptr;
    return POPUP_GetPopup(kViewToolsMenu, &p) ? p : nullptr;
}

// The hidden-line modes are neither wireframe nor shaded.
bool IsShaded(unsigned char mode) {
    // Shaded is the fallback: a mode that is not wireframe, 7 or 8 counts as shaded.
    return !RENDER_IsWireframe(mode) && mode != 7 && mode != 8;
}

// A hide/show pick is the pending command: the dispatcher runs its action, then the select
// tool is back.
long BlankSelect(PopUpClass* palette, short chosen) {
    if (!chosen || !palette) return 0;
    const short item = palette->GetCurSel();
    // A selection of -1 or one past the last item yields 0, so no command is reported.
    return item >= 0 && item < palette->GetNumItems() ? 1 : 0;
}

} // namespace

// Sets button values without drawing, so callers redraw afterwards. On an early return the
// previous values stay.
void UpdateHiliteValues() {
    PopUpClass* p = ViewPalette();
    // Only the perspective button depends on the view; the others come from the global
    // RenderOptions.
    ViewClass* v = curDrawView ? curDrawView : curview;
    if (!p || !RenderOptionsExist || !v) return;
    const unsigned char mode = RenderOptions.staticMode;
    const bool env = RenderOptions.useEnvironmentMap;
    p->SetValue(VIEWTOOL_WIREFRAME, RENDER_IsWireframe(mode) ? 1 : 0);
    p->SetValue(VIEWTOOL_HIDDEN_DIMMED, mode == 8 ? 1 : 0);
    p->SetValue(VIEWTOOL_HIDDEN, mode == 7 ? 1 : 0);
    // Shaded and Use EnvMap are never lit together: a shaded mode with the map on gives 0 here and
    // 1 on the next button. In mode 7 both are 0, whatever the map setting.
    p->SetValue(VIEWTOOL_SHADED, IsShaded(mode) && !env ? 1 : 0);
    p->SetValue(VIEWTOOL_ENVMAP, IsShaded(mode) && env ? 1 : 0);
    p->SetValue(VIEWTOOL_PERSPECTIVE, v->Perspective() ? 1 : 0);
}

void VIEWUIO_RefreshRenderButtons() {
    UpdateHiliteValues();
    PopUpClass* p = ViewPalette();
    // A hidden palette still gets its values updated above; only the drawing is skipped.
    if (!p || !p->IsShown()) return;
    for (short i = VIEWTOOL_WIREFRAME; i <= VIEWTOOL_PERSPECTIVE; ++i)
        p->DrawOneItem(0, i);
}

long ViewSelect(PopUpClass* palette, short chosen) {
    if (!chosen || !palette) return 0;
    // A drag tool is the pending command, which the dispatcher runs until another is chosen;
    // the render buttons (and a double click's options) act at once, inside any running tool.
    if (palette->GetCurSel() >= VIEWTOOL_WIREFRAME || palette->GetDblClick()) VIEWUIO_UIO(0);
    // Redrawing comes last so that it reflects any render state the call above changed.
    ViewDisplay(palette);
    return 1;
}

void ViewDisplay(PopUpClass* palette) {
    if (!palette) return;
    UpdateHiliteValues();
    if (!palette->IsShown()) return;
    const short cur = palette->GetCurSel();
    // The current selection is highlighted only while this menu owns the running command. With
    // selection 2 and the menu active, Dyn Zoom is drawn with 1 and the other drag tools with 0;
    // otherwise all four get 0.
    const bool active = globals && globals->m_menuId == kViewToolsMenu;
    for (short i = 0; i < VIEWTOOL_WIREFRAME; ++i)
        palette->DrawOneItem(active && i == cur ? 1 : 0, i);
    for (short i = VIEWTOOL_WIREFRAME; i <= VIEWTOOL_PERSPECTIVE; ++i)
        palette->DrawOneItem(0, i);
}

void VIEWUIO_InitMenu(short toolHeight) {
    VIEWUIO_InstallToolHooks();
    auto* p = new PopUpClass(2, POPUP_SKINS, TOOLTYPE_STANDARD, 1, 90,
                             static_cast<short>(toolHeight + 3));
    p->SetGeometry1D(MONO_ROW, 30, 24);
    p->SetMenuID(kViewToolsMenu);
    for (const PictItem& t : kViewItems)
        p->AddItemPict(t.picture, SS_Text(t.label), SS_Text(t.help), t.name);
    // On failure the palette is deleted before its callbacks, input slot and refresh hook are set,
    // so none of them refers to it.
    if (!p->Create(0)) {
        delete p;
        return;
    }
    p->SetCurSel(-1);
    p->SetName(SS_Text(kStr4463_ViewTools));
    p->SetKeyName("ViewTools:");
    p->SetSelectCB(&ViewSelect);
    p->SetDisplayCB(&ViewDisplay);
    if (globals) globals->SetInputWinId(kViewToolsSlot, p->GetWindowID());
    gViewToolsRefresh = &VIEWUIO_RefreshRenderButtons;
    // Needs the menu id set earlier, since the palette is found again through it.
    UpdateHiliteValues();
}

void BLANK_menu() {
    auto* p = new PopUpClass(3, POPUP_STRS, TOOLTYPE_STANDARD, 1, 100, 100);
    p->SetGeometry1D(MONO_COLUMN, 30, 24);
    // Name and label swap places between the row and the call: AddItemText takes the label first,
    // then the name after the 0.
    for (const TextItem& t : kBlankItems)
        p->AddItemText(SS_Text(t.label), 0, SS_Text(t.name), SS_Text(t.help), t.key);
    p->SetTearAwayID(BLANK_HIDE, 288);
    p->SetMenuID(kHideShowMenu);
    if (!p->Create(0)) {
        delete p;
        return;
    }
    p->SetName(SS_Text(kStr527_ShowHide));
    p->SetKeyName("Show:");
    if (WindowRef w = SYS_WindowOfId(p->GetWindowID())) WM_SetTitle(w, SS_Text(kStr538_ShowHide));
    p->SetSelectCB(&BlankSelect);
    if (globals) globals->SetInputWinId(kHideShowSlot, p->GetWindowID());
}
