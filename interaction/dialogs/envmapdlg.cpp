// The Environment Map Settings dialog: property types, attributes, their pages and the preview
// button's countdown.

#include "interaction/dialogs/envmapdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/envmappages.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_toolkit.h"

#include <string>

namespace {

// Set while a page is shown and filled by the program: what that changes is no edit.
short ActivatingCtlPage = 0;

// Text ids in the order of the map's shaderType: the list position picked by the user is stored as
// the type and selects the row again on opening, so a new order here would change what an existing
// map's type means.
constexpr unsigned kTypeTexts[3] = {5520, 5521, 5522};

std::string Text(unsigned id) {
    return SS_Text(id);
}

// The cast is unchecked, so the id must belong to a list control. _Selected also tests the result
// for null; the other callers rely on the constructor having added the list.
kvoListControl* List(kvoDialog* d, unsigned id) {
    return static_cast<kvoListControl*>(d->FindCtl(id));
}

kvoCheckBtnControl* Box(kvoDialog* d, unsigned id) {
    return static_cast<kvoCheckBtnControl*>(d->FindCtl(id));
}

} // namespace

// ---- the countdown ----

UpdateTimerEM::UpdateTimerEM(kvoEnvMapDlg* dlg)
    : PreviewCountdown([dlg](unsigned tenths) { dlg->SyncUpdateBtnText(tenths); }) {}

// ---- the dialog ----

kvoEnvMapDlg::kvoEnvMapDlg(EnvMap& map, kvoDialog* parent, unsigned userValue, unsigned flags)
    // The title's usual string id names another text in our string file.
    : kvoDialog(parent, 1000, "Environment Map Settings", kvoRect(0, 0, 620, 256), flags, userValue,
                "Environment Map Settings"),
      m_map(map), m_timer(this) {
    RestorePosition(0x10000000u, 0);
    auto add = [this](kvoControl* c) { AddControl(c); };
    add(new kvoTextControl(this, 1003, 4, Text(kStr2839_Source).c_str(), kvoRect(8, 11, 80, 24)));
    add(new kvoDropDownControl(this, kSource, 0x10000000, kvoRect(85, 7, 300, 120)));
    add(new kvoCheckBtnControl(this, kUseObjColor, 0x10000000,
                               Text(kStr4803_UseObjectColor).c_str(), kvoRect(320, 9, 500, 25),
                               nullptr));
    Box(this, kUseObjColor)->SetChecked(m_map.useObjectColor ? 1 : 0);
    HideControl(kUseObjColor);
    add(new kvoGroupControl(this, 1006, 0, Text(kStr2840_PropertyType).c_str(),
                            kvoRect(5, 34, 105, 220)));
    add(new kvoListControl(this, kTypes, 0, kvoRect(10, 52, 100, 214), 0));
    add(new kvoListControl(this, kAttributes, 0, kvoRect(115, 52, 300, 214), 0));
    add(new kvoGroupControl(this, kAttrGroup, 0, Text(kStr2841_Attribute).c_str(),
                            kvoRect(110, 34, 305, 220)));
    add(new kvoGroupControl(this, kPageGroup, 0, Text(kStr2842_Value).c_str(),
                            kvoRect(308, 34, 457, 220)));
    add(new kvoGroupControl(this, 1012, 0, Text(kStr2843_Preview).c_str(),
                            kvoRect(462, 34, 615, 220)));
    kvoDropDownControl* geometry =
        new kvoDropDownControl(this, kPreviewGeom, 0x10000000, kvoRect(467, 52, 610, 180));
    add(geometry);
    for (unsigned id : {2844u, 2845u, 2846u, 5261u, 2848u, 2849u})
        geometry->AddItem(Text(id).c_str(), 0);
    add(new kvoCheckBtnControl(this, kAutoUpdate, 0x10000000, Text(kStr2850_Auto).c_str(),
                               kvoRect(467, 190, 540, 208), nullptr));
    add(new kvoPushBtnControl(this, kUpdate, 0, Text(kStr2837_Update).c_str(),
                              kvoRect(543, 187, 610, 210)));
    add(new kvoTextControl(this, kHelp, 4, "Help text goes here", kvoRect(8, 230, 440, 246)));
    add(new kvoPushBtnControl(this, kvoIdOK, 0x20000001, Text(kStr128_OK).c_str(),
                              kvoRect(455, 226, 530, 249)));
    add(new kvoPushBtnControl(this, kvoIdCancel, 0, Text(kStr129_Cancel).c_str(),
                              kvoRect(540, 226, 615, 249)));
    SwapBounds(kvoIdOK, kvoIdCancel);

    auto* source = static_cast<kvoDropDownControl*>(FindCtl(kSource));
    source->Reset();
    source->AddItem(Text(kStr5537_EnvironmentMap).c_str(), 0);

    // The pages read the dialog's map copy and add their controls to the dialog while they are
    // built, so they come after both. The dialog owns all three; m_page merely points at one of
    // them.
    m_image = new kvoStringCtrlEMPage(this);
    m_color = new kvoColorCtrlEMPage(this);
    m_stripes = new kvoThicknessCtrlEMPage(this);
    m_page = m_image;

    kvoListControl* types = List(this, kTypes);
    types->Reset();
    types->SetRedraw(0);
    for (unsigned id : kTypeTexts)
        types->AddItem(Text(id).c_str(), 0);
    types->SetRedraw(1);
    // A type outside 0 to 2 selects no row. _FillAttributes then leaves the attribute list
    // disabled and the switch below ends in _SwitchToPage(-1).
    if (m_map.shaderType >= 0 && m_map.shaderType <= 2)
        types->SetCurItem(unsigned(m_map.shaderType));
    _FillAttributes();
    // No page has been activated yet; with m_page still set, _SwitchToPage would first deactivate
    // a page that was never shown.
    m_page = nullptr;
    _SwitchToSelectedAttribute();
}

// The pages hold a pointer back to the dialog, so they go while it still exists. m_page is an
// alias of one of them and must not be deleted as well.
kvoEnvMapDlg::~kvoEnvMapDlg() {
    delete m_image;
    delete m_color;
    delete m_stripes;
    SavePosition();
}

// The selected item's position, -1 without one.
int kvoEnvMapDlg::_Selected(unsigned id) {
    unsigned index = 0xFFFFFFFFu;
    kvoListControl* l = List(this, id);
    // A missing list, a failed query and an index left at the all-ones mark all count as no
    // selection.
    if (!l || !l->GetCurItem(&index, nullptr, 0) || index == 0xFFFFFFFFu) return -1;
    return int(index);
}

// Rebuilds the attribute list for the selected type. It has to run before
// _SwitchToSelectedAttribute, which reads the selection made here. Without a type the list stays
// empty and disabled.
void kvoEnvMapDlg::_FillAttributes() {
    kvoListControl* attributes = List(this, kAttributes);
    attributes->Reset();
    const int type = _Selected(kTypes);
    const short on = type < 0 ? 0 : 1;
    EnableControl(kAttrGroup, on);
    EnableControl(kAttributes, on);
    if (!on) return;
    attributes->SetRedraw(0);
    // Picture file and plain colour have one attribute each, the stripes two.
    if (type == 0 || type == 1) {
        attributes->AddItem(Text(type == 0 ? 5523 : 5524).c_str(), 0);
        attributes->SetCurItem(0u);
    } else if (type == 2) {
        attributes->AddItem(Text(kStr5525_Thickness).c_str(), 0);
        attributes->AddItem(Text(kStr5526_Orientation).c_str(), 0);
        // _SwitchToPage records the stripe attribute shown last, so coming back to the stripes
        // reopens that one: 0 for thickness, 1 for orientation.
        attributes->SetCurItem(unsigned(m_map.attribute));
    }
    attributes->SetRedraw(1);
}

void kvoEnvMapDlg::_SwitchToSelectedAttribute() {
    const int type = _Selected(kTypes), attribute = _Selected(kAttributes);
    if (type < 0 || attribute < 0) {
        _SwitchToPage(-1);
        return;
    }
    // Types 0 and 1 map straight to their page number; stripes split by attribute, so type 2 with
    // attribute 1 gives page 3.
    _SwitchToPage(type == 0 ? 0 : type == 1 ? 1 : attribute == 0 ? 2 : 3);
}

// Hides the old page, shows the new one and commits it at once, so that the map's picture matches
// the page on view even before an edit. Any number outside 0 to 3 leaves no page.
void kvoEnvMapDlg::_SwitchToPage(int attribute) {
    if (m_page) m_page->Deactivate();
    m_page = nullptr;
    static constexpr unsigned kAttributeTexts[4] = {5523, 5524, 5525, 5526};
    if (attribute >= 0 && attribute <= 3) {
        if (attribute == 0) {
            m_page = m_image;
        } else if (attribute == 1) {
            m_page = m_color;
        } else {
            // Both stripe attributes share one page object, so the mode must be set before
            // Activate, which picks the buttons to show by it. Attribute 3 gives mode 1, the
            // orientation.
            m_stripes->SetMode(attribute - 2);
            m_map.attribute = attribute - 2;
            m_page = m_stripes;
        }
        ActivatingCtlPage = 1;
        m_page->SetArgName(Text(kAttributeTexts[attribute]).c_str());
        m_page->Activate(1, 1);
        // The flush happens while the flag is still set, so change reports caused by filling the
        // page do not reach _SetNeedsUpdate through NotifyArgChanged.
        SYS_FlushDlgEvents(0);
        ActivatingCtlPage = 0;
    } else {
        kvoListControl* attributes = List(this, kAttributes);
        attributes->Reset();
        // This row is a placeholder and is not selected here; the loop below disables the list
        // that holds it.
        attributes->AddItem(Text(kStr2854_NoAttribute).c_str(), 0);
        SetControlText(kPageGroup, Text(kStr2842_Value).c_str());
        SetHelpText(Text(kStr2854_NoAttribute).c_str());
    }
    if (m_page) m_page->CommitChange();
    const short on = m_page ? 1 : 0;
    for (unsigned id : {unsigned(kAttrGroup), unsigned(kAttributes), unsigned(kPageGroup)})
        EnableControl(id, on);
}

// Calls made straight to _SetNeedsUpdate bypass this test, as the type change does, because there
// the user really made an edit.
void kvoEnvMapDlg::NotifyArgChanged() {
    if (!ActivatingCtlPage) _SetNeedsUpdate(1);
}

void kvoEnvMapDlg::_SetNeedsUpdate(short flag) {
    m_needsUpdate = flag;
    EnableControl(kUpdate, flag ? 1 : 0);
    // Each further change restarts the countdown, so with automatic update on it runs from the
    // latest edit.
    if (flag && Box(this, kAutoUpdate)->IsChecked() == 1) m_timer.Restart();
}

void kvoEnvMapDlg::SetHelpText(const char* text) {
    SetControlText(kHelp, text ? text : "");
}

void kvoEnvMapDlg::SetHelpText(const char* name, const char* hint) {
    SetHelpText(SHPAGE_HelpText(name, hint).c_str());
}

void kvoEnvMapDlg::SyncUpdateBtnText(unsigned tenths) {
    SetControlText(kUpdate, SHPAGE_UpdateCaption(tenths).c_str());
}

// The dialog's own controls are handled in the switch. A case that breaks out leaves the event
// unhandled, and it may then still go to the current page below.
short kvoEnvMapDlg::DispatchEvent(unsigned id, kvoEvent& event) {
    const short reason = event.Reason();
    switch (id) {
    case kvoIdOK:
        if (reason != kEvPushClick) break;
        // Commits once more, so the map the opener reads holds the page's present values.
        // Terminate's 1 is what DLG_RunEnvMapEditor tests for; Cancel passes 0 and the copy is
        // dropped.
        if (m_page) m_page->CommitChange();
        Terminate(1);
        event.SetHandled();
        return 1;
    case kvoIdCancel:
        if (reason != kEvPushClick) break;
        Terminate(0);
        event.SetHandled();
        return 1;
    case 1000:
        if (event.Group() != 1) break;
        if (reason == 257) {
            static_cast<kvoDropDownControl*>(FindCtl(kSource))->SetCurItem(0u);
            static_cast<kvoDropDownControl*>(FindCtl(kPreviewGeom))->SetCurItem(0u);
            NotifyArgChanged();
            // Unlike the call above, this one marks the preview as out of date even if a page is
            // being activated.
            _SetNeedsUpdate(1);
        } else if (reason == 259) {
            // The close box is Cancel.
            Terminate(0);
            event.SetHandled();
            return 1;
        }
        break;
    case kUseObjColor:
        if (reason != kEvCheckClick) break;
        // The map's flag is toggled without reading the box. They agree because the constructor
        // set the box from the same flag.
        m_map.useObjectColor = !m_map.useObjectColor;
        _SetNeedsUpdate(1);
        event.SetHandled();
        return 1;
    case kTypes:
        if (reason != short(kEvSelChange)) break;
        {
            unsigned index = 0;
            List(this, kTypes)->GetCurItem(&index, nullptr, 0);
            m_map.shaderType = int32_t(index);
        }
        // The order matters: the new type is stored, its attributes are listed, and then the page
        // follows from both selections.
        _FillAttributes();
        _SwitchToSelectedAttribute();
        _SetNeedsUpdate(1);
        event.SetHandled();
        return 1;
    case kAttributes:
        if (reason != short(kEvSelChange)) break;
        // Choosing another attribute changes the page on view but, unlike a new type, does not ask
        // for a preview update.
        _SwitchToSelectedAttribute();
        event.SetHandled();
        return 1;
    case kAutoUpdate:
        if (reason != kEvCheckClick) break;
        m_timer.AutoUpdateSwitched(Box(this, kAutoUpdate)->IsChecked() == 1, m_needsUpdate != 0);
        event.SetHandled();
        return 1;
    case kUpdate:
        if (reason != kEvPushClick) break;
        event.SetHandled();
        return 1;
    case kPreviewGeom:
        if (reason != short(kEvSelChange)) break;
        NotifyArgChanged();
        event.SetHandled();
        return 1;
    default:
        break;
    }
    // Controls of hidden pages fail the FindControl test, so their events are not passed on. The
    // notification below depends on the reason alone: pages may return 0 after an edit and the
    // preview is still marked.
    if (!event.IsHandled() && m_page && m_page->FindControl(id)) {
        m_page->DispatchEvent(id, event);
        // A page's edit changes what the preview shows.
        if (reason == kEvRadioClick || reason == kEvTextChange || reason == short(kEvSelChange) ||
            reason == kEvPageValDrop)
            NotifyArgChanged();
    } else if (!event.IsHandled() && m_page && event.Group() == 1 && reason == 260) {
        // A paint event need not carry the id of a page control, so it is passed on separately;
        // the colour page draws its swatch on it.
        m_page->DispatchEvent(id, event);
    }
    return event.IsHandled();
}

// ---- running it ----

short DLG_RunEnvMapEditor(EnvMap& map) {
    kvoEnvMapDlg dialog(map, nullptr, 0, 0x8000001u);
    // Any result but 1 returns before the assignment, leaving the caller's map as it was.
    if (dialog.Manage() != 1) return 0;
    map = dialog.Map();
    return 1;
}

// Stores the function's address in the slot that ENVMAP_Editor returns by reference, so the model
// code can open the dialog without depending on it.
void DLG_InstallEnvMapEditor() {
    ENVMAP_Editor() = &DLG_RunEnvMapEditor;
}
