// The drawing view tool: its palette, the loop that runs the palette's options, the quick-bar
// fields that name and scale the view made last, and "Regen Views".
#include "interaction/drawingviews/auxviewtools.h"

#include "display/views/viewrepaint.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "interaction/drawingviews/drawwiz.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/smartpop.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/solids/solidpalettes.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "platform/views/renderoptions.h"

#include <cstdio>
#include <cstring>
#include <new>

// A borrowed pointer: the entity list can drop the view while this still holds its address. Code
// here passes it through AUXVIEW_IsLiveView before using it, and the tool loop resets it before
// each option.
AuxViewClass* lastAuxView = nullptr;
char gSectionStr[kSectionStrSize] = "A";
double gDetailScale = 2.0;

namespace {

// Stays null until AUXVIEW_BuildMenu succeeds, so users of the palette test it first.
PopUpClass* AVpopup = nullptr;

constexpr unsigned kStrPaletteName = 4557, kStrSelectModel = 4575, kStrNothingToRegen = 4553,
                   kStrRegenTitle = 4554, kStrRegenerating = 4555, kStrViewsToRegen = 4556,
                   kStrLabel = 3418, kStrDetailScale = 4961, kStrAuxLabel = 5103;

void Repaint() {
    if (curDrawView) curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
}

// The label typed into a field, cut to the label's buffer.
void TakeLabel(const char* text) {
    // A null text gives an empty label. With the 80-byte buffer, at most 79 characters are kept.
    std::snprintf(gSectionStr, sizeof gSectionStr, "%s", text ? text : "");
}

// The label dimension is a parent of the view, not a child, so it is looked up through the view's
// parents. The first one not deleted wins; null means the view has no label.
DimenClass* LabelDimension(AuxViewClass* view) {
    kvoList parents;
    view->GetParents(LINK_AUXVIEW_DIMENSION, &parents);
    for (long i = 0; i < parents.Qty(); ++i) {
        auto* e = static_cast<EntData*>(parents.Data(i));
        if (e && !e->m_flags.deleted && e->m_flags.type == ENT_DIMEN)
            return static_cast<DimenClass*>(e);
    }
    return nullptr;
}

// The field array holds the captions first and the label text right after them, so the text sits
// at index 1 for one field and at index 2 for two. The scale travels separately, in values[1].
void LoadField(unsigned label, unsigned char count, double scale) {
    char fields[4][255] = {};
    std::snprintf(fields[0], 255, "%s", SS_Text(label).c_str());
    unsigned char types[2] = {QB_TEXT, QB_NUMBER};
    double values[2] = {0, scale};
    if (count == 2) {
        std::snprintf(fields[1], 255, "%s", SS_Text(kStrDetailScale).c_str());
        std::snprintf(fields[2], 255, "%s", gSectionStr);
    } else {
        std::snprintf(fields[1], 255, "%s", gSectionStr);
    }
    QBAR_Load(count, fields, values, types);
}

// Applies gSectionStr to the view and to the dimension that marks it in its parent. bothTexts also
// sets the dimension's second text, which section and auxiliary labels use and detail labels do
// not. A view that is no longer live is forgotten.
void RenameLast(short bothTexts) {
    if (!AUXVIEW_IsLiveView(lastAuxView)) {
        lastAuxView = nullptr;
        return;
    }
    lastAuxView->AutoName(gSectionStr);
    if (DimenClass* label = LabelDimension(lastAuxView)) {
        label->SetTextStr(0, gSectionStr);
        if (bothTexts) label->SetTextStr(1, gSectionStr);
        label->Regen();
        label->DrawAllWindows(kDrawNormal);
    }
}

// The section option with its three mode buttons: a click on another one restarts it in that
// mode, which is remembered for the next time.
void SectionOption() {
    if (Prompt) {
        Prompt->Open();
        Prompt->selected = LastSectionSelect;
        static constexpr struct {
            double picture;
            unsigned help;
        } kModes[] = {{5041, 3427}, {173, 3428}, {174, 3429}};
        for (unsigned char i = 0; i < 3; ++i)
            Prompt->Add(kPromptMode, i, 1, kModes[i].picture, 0, "",
                        SS_Text(kModes[i].help).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    // The section tool runs at least once. After each run the button chosen in the prompt becomes
    // the mode for the next run, but only if it is one of the three modes, 0 to 2.
    do {
        AUXVIEW_SectionView(LastSectionSelect);
        if (Prompt && Prompt->selected <= 2) LastSectionSelect = Prompt->selected;
        PromptMenuClass::CheckNewOption();
    } while (!NewOption);
    if (Prompt) Prompt->Remove();
}

// The number is the palette item's position, so these cases must keep the order of kItems in
// AUXVIEW_BuildMenu.
void RunOption(short option) {
    switch (option) {
    case 0:
        if (ENTSEL_GetFlagCount(1) == 0) {
            // The wizard lays out the selected model: with none selected the user picks it.
            PROMPT_Message(1, 0, SS_Text(kStrSelectModel).c_str());
            SelectStruct request = ENTSEL_Filter();
            request.countWanted = 1;
            request.deselectAtEnd = 0;
            if (!gSelect || !gSelect->GetSelect(request, 1, false)) return;
        }
        // The selection step may have ended because another tool was chosen. This test has to come
        // first, as DRAWWIZ_uio resets NewOption itself and would swallow that choice.
        if (!NewOption) DRAWWIZ_uio();
        break;
    case 1:
        AUXVIEW_NewView();
        break;
    case 2:
        AUXVIEW_AuxView();
        break;
    case 3:
        SectionOption();
        break;
    case 4:
        AUXVIEW_DetailView();
        break;
    case 5:
        AuxViewManuallyRegenUIO();
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
}

} // namespace

// Looks for the address in the list and reads the view only once it is found, so a stale pointer
// is compared but not dereferenced. A view still listed but marked deleted also answers false.
bool AUXVIEW_IsLiveView(AuxViewClass const* view) {
    if (!view || !thelist) return false;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (el->Data() == view) return !view->m_flags.deleted;
    return false;
}

void AUXVIEW_BuildMenu() {
    TakeLabel("A");
    auto* p = new (std::nothrow) PopUpClass(3, POPUP_SKINS, TOOLTYPE_STANDARD, 1, 132, 100);
    if (!p) return;
    p->SetGeometry1D(MONO_COLUMN, 30, 24);
    p->SetMenuID(kDrawingViewToolsMenu);
    static constexpr struct {
        short picture;
        unsigned label, help;
        const char* name;
    } kItems[] = {{304, 4558, 4561, "Model To Sheet"}, {166, 4559, 4562, "Drawing"},
                  {165, 4025, 4573, "Auxiliary"},      {135, 4024, 4574, "Section"},
                  {171, 4023, 4572, "Detail"},         {172, 4560, 4563, "Regen Views"}};
    for (auto const& item : kItems)
        p->AddItemPict(item.picture, SS_Text(item.label), SS_Text(item.help), item.name);
    p->SetName(SS_Text(kStrPaletteName));
    p->SetKeyName("AuxView");
    // On failure the popup is deleted and AVpopup keeps its former value, so a palette that was
    // not created is not published.
    if (!p->Create(0)) {
        delete p;
        return;
    }
    AVpopup = p;
    // The window is registered under its input slot and then hidden; building the menu does not
    // show the palette.
    if (globals) {
        globals->SetInputWinId(kDrawingViewsSlot, p->GetWindowID());
        globals->HideInputWin(kDrawingViewsSlot);
    }
}

// The palette is asked again on each round, so a new item picked there takes effect when the
// running option returns. With no palette the option stays 0, the wizard.
void AUXVIEW_uio() {
    while (!NewOption) {
        short option = 0, sub = 0;
        if (AVpopup) AVpopup->GetCurOption(&option, &sub);
        lastAuxView = nullptr;
        RunOption(option);
        if (option == 0 || option == 5) {
            // These two run once per choice.
            MENU_SetArrowTool();
            return;
        }
        if (AVpopup) AVpopup->CheckNewOption();
    }
}

void AuxViewManuallyRegenUIO() {
    if (!thelist) return;
    // manualRegen holds two facts: 1.0 or more means the user regenerates the view by hand, and
    // above 1.0 means it is also out of date. An automatic view qualifies through regenDue alone.
    auto due = [](AuxViewClass* v) {
        return v && !v->m_flags.deleted && (v->Data().manualRegen > 1.0 || v->m_flags.regenDue);
    };
    int count = 0;
    // A first pass only counts, so the user can be told the number and decline before anything is
    // regenerated.
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (due(AUXVIEW_Cast(el->Data()))) ++count;
    if (count == 0) {
        SYS_AlertDialog(1, SS_Text(kStrNothingToRegen).c_str(), SS_Text(kStrRegenTitle).c_str());
        return;
    }
    char message[300];
    std::snprintf(message, sizeof message, "%d %s", count, SS_Text(kStrViewsToRegen).c_str());
    if (!SYS_AlertDialog(2, message, SS_Text(kStrRegenTitle).c_str())) return;
    PROMPT_Message(1, 0, SS_Text(kStrRegenerating).c_str());
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        AuxViewClass* v = AUXVIEW_Cast(el->Data());
        if (!due(v)) continue;
        // An automatic view regenerated because it was due stays automatic.
        const bool manual = v->Data().manualRegen >= 1.0;
        // The mode is zero during the regeneration and restored afterwards as exactly 1.0 or 0. A
        // view at 1.5 comes back as 1.0: still manual, but no longer due. The manual flag must
        // therefore be read before this line.
        v->Data().manualRegen = 0;
        v->Regen();
        v->Data().manualRegen = manual ? 1.0 : 0.0;
        LINK_SetDueMark(v, 0);
        kvoList children;
        v->GetChildren(LINK_AUXVIEW_VIEWDEPEND, &children);
        // Dependents marked due are regenerated after the view, because they follow its new
        // contents.
        for (long i = 0; i < children.Qty(); ++i)
            if (auto* c = static_cast<EntData*>(children.Data(i)); c && c->m_flags.regenDue)
                c->Regen();
        v->DrawAllWindows(kDrawNormal);
    }
}

void QBLoadDetail() {
    LoadField(kStrLabel, 2, gDetailScale);
    QBAR_Activate(&QBDetailScale, 0);
}
void QBLoadDimension() {
    LoadField(kStrLabel, 1, 0);
}
void QBLoadAuxView() {
    LoadField(kStrAuxLabel, 1, 0);
    QBAR_Activate(&QBAuxView, 0);
}

// The label is taken even when the scale is unusable. The scale must be a complete number above
// 1e-6: "2.5" converts one item and passes, "2.5x" converts two and is refused, and so is an empty
// text. While typing, only the globals change; Return also updates the last view.
void QBDetailScale(char values[][255], unsigned char const*, unsigned char, short how) {
    TakeLabel(values[0]);
    double scale = 0;
    char tail = 0;
    if (std::sscanf(values[1], "%lf %c", &scale, &tail) != 1 || !(scale > 1e-6) ||
        !std::isfinite(scale))
        return;
    gDetailScale = scale;
    if (how == 1) return;
    if (!AUXVIEW_IsLiveView(lastAuxView)) {
        lastAuxView = nullptr;
    } else {
        // The erase has to use the old scale and contents, so it comes before Scale() and Regen().
        lastAuxView->DrawAllWindows(kDrawErase);
        lastAuxView->Scale(gDetailScale);
        lastAuxView->Regen();
        lastAuxView->DrawAllWindows(kDrawNormal);
        RenameLast(0);
    }
    Repaint();
}

// While typing, only gSectionStr changes. Return renames the last view and both texts of its
// label.
void QBSection(char values[][255], unsigned char const*, unsigned char, short how) {
    TakeLabel(values[0]);
    if (how == 1) return;
    RenameLast(1);
    Repaint();
}

void QBAuxView(char values[][255], unsigned char const* types, unsigned char field, short how) {
    QBSection(values, types, field, how);
}

// Assigns function pointers only, so it can run before any drawing or palette exists.
void AUXVIEWTOOLS_Install() {
    AUXVIEW_MenuProc = &AUXVIEW_BuildMenu;
    AuxViewToolHooks& hooks = AUXVIEW_ToolHooks();
    hooks.activate = &AUXVIEW_ActivateView;
    hooks.pasteLink = &AUXVIEW_PasteLinks;
    hooks.moveOrigin = &DRAW_MoveOriginDrag;
    // The repaint draws the drawing views over the sheet.
    VIEW_SetDrawingViewsHook([](short) {
        AUXVIEW_DrawAll(30);
        AUXVIEW_DrawAll(31);
    });
    // While a view is edited a right click on nothing is the view's: its menu inside it,
    // nothing outside.
    SMARTPOP_drawingViewPopUp = [](short gx, short gy) -> short {
        AuxViewClass* edited = globals ? globals->m_activeAuxView : nullptr;
        if (!AUXVIEW_IsLiveView(edited)) return 0;
        // The click is handed on with its x negated, 240 as -240. For a gx of 1 or less no menu
        // opens, yet the answer is still 1, so the caller sees the click as handled.
        if (gx > 1) AUXVIEW_CheckAuxViewPopUp(edited, short(-gx), gy);
        return 1;
    };
}
