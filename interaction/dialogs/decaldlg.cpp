// The new-decal dialog of the render library.

#include "interaction/dialogs/decaldlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/filesdropdown.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/render/renderlibitem.h"
#include "model/render/renderlibrary.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_toolkit.h"

#include <cstdio>
#include <strings.h>

namespace {

// Lays out the new-decal dialog and keeps its result fields in step with the controls. The
// constructor adds the controls, the opening event sets the text limits and the first visibility,
// and from then on DispatchEvent copies each change into a field. The mask and logo modes decide
// which of the controls sharing a row are shown, and the colour swatch is painted by hand rather
// than being a control. Handled events end in one common step that enables OK only when name and
// category are filled in. OK then checks the pair against the library before the dialog closes.
constexpr short kTextures = 12;

// Asks the installed getter on each call, so nothing is cached here. The result is null both when
// no getter is installed and when the getter has no library, and callers must test for it.
kvoRenderSpecDB* Library() {
    return DLG_DecalLibrarySlot() ? DLG_DecalLibrarySlot()() : nullptr;
}

} // namespace

// The function-local static is built on first use, so a getter can be installed even during static
// initialisation. Installing means assigning through the returned reference.
DLG_DecalLibraryGetter& DLG_DecalLibrarySlot() {
    static DLG_DecalLibraryGetter getter;
    return getter;
}

DLG_DecalScript& DLG_DecalScriptSlot() {
    static DLG_DecalScript script;
    return script;
}

// Several controls share one row: the stencil list and the factor slider, and likewise the two
// logo image lists and the colour button. They are all added here, and the opening event then
// hides those that do not fit the modes.
kvoDecalDlgC::kvoDecalDlgC(unsigned int userValue, unsigned int flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr5815_NewDecal).c_str(), kvoRect(0, 0, 250, 210), flags,
                userValue, "DecalDlg") {
    RestorePosition(0x10000000u, 0);
    AddControl(
        new kvoTextControl(this, 101, 4, SS_Text(kStr5816_Name).c_str(), kvoRect(4, 14, 60, 27)));
    AddControl(new kvoEditControl(this, kName, 0, "", kvoRect(65, 10, 240, 31)));
    AddControl(new kvoTextControl(this, 103, 4, SS_Text(kStr5817_Category).c_str(),
                                  kvoRect(4, 36, 60, 49)));
    AddControl(new kvoEditControl(this, kCategory, 0, "", kvoRect(65, 32, 148, 53)));
    auto* categories = new kvoDropDownControl(this, kCategories, 0, kvoRect(150, 32, 240, 162));
    AddControl(categories);
    // Without a library the category list simply stays empty; a category can still be typed.
    if (kvoRenderSpecDB* db = Library())
        for (const std::string& c : db->Categories())
            categories->AddItem(c.c_str(), 0);
    AddControl(
        new kvoTextControl(this, 106, 4, SS_Text(kStr2392_Mask).c_str(), kvoRect(4, 70, 60, 83)));
    auto* mask = new kvoDropDownControl(this, kMaskMode, 0, kvoRect(65, 66, 240, 196));
    AddControl(mask);
    // The order is the meaning: DispatchEvent stores the item's index as maskMode, so 0 is the
    // stencil, 1 the factor and 2 the logo image's own mask. Reordering the ids would change the
    // results.
    for (unsigned id : {2393u, 2395u, 5820u})
        mask->AddItem(SS_Text(id).c_str(), id);
    mask->SetCurItem(0u);
    AddControl(new kvoTextControl(this, kStencilLabel, 4, SS_Text(kStr2393_Stencil).c_str(),
                                  kvoRect(4, 92, 60, 105)));
    m_stencil = new kvoFilesDropDownControl(this, kStencil, 0, kvoRect(65, 88, 240, 218), nullptr,
                                            0, 0, kTextures, "");
    AddControl(m_stencil);
    AddControl(new kvoTextControl(this, kFactorLabel, 4, SS_Text(kStr2395_Factor).c_str(),
                                  kvoRect(4, 92, 60, 105)));
    auto* factor = new kvoSliderControl(this, kFactor, 0, kvoRect(65, 92, 240, 110));
    AddControl(factor);
    factor->SetMinMax(0.0, 1.0, 100);
    factor->SetStepIncr(0.01);
    factor->SetPageIncr(0.05);
    factor->SetValue(maskFactor);
    AddControl(
        new kvoTextControl(this, 113, 4, SS_Text(kStr2396_Logo).c_str(), kvoRect(4, 126, 60, 139)));
    auto* logo = new kvoDropDownControl(this, kLogoMode, 0, kvoRect(65, 122, 240, 252));
    AddControl(logo);
    // Here too the index becomes the mode: 0 is a plain colour, 1 an image.
    for (unsigned id : {5819u, 5820u})
        logo->AddItem(SS_Text(id).c_str(), id);
    logo->SetCurItem(0u);
    AddControl(new kvoTextControl(this, kLogoImageLabel, 4, SS_Text(kStr2397_Image).c_str(),
                                  kvoRect(4, 148, 60, 161)));
    m_logo = new kvoFilesDropDownControl(this, kLogoImage, 0, kvoRect(65, 144, 240, 274), nullptr,
                                         0, 0, kTextures, "");
    AddControl(m_logo);
    // Lies exactly over the plain logo list but offers just the listed file kinds. It replaces
    // that list while the mask comes from the logo.
    m_logoMasked =
        new kvoFilesDropDownControl(this, kLogoImageMasked, 0, kvoRect(65, 144, 240, 274), nullptr,
                                    0, 0, kTextures, "bmp;gif;ico;png;tga;tif;psd;");
    AddControl(m_logoMasked);
    AddControl(new kvoPushBtnControl(this, kColourButton, 0, SS_Text(kStr2597_Color).c_str(),
                                     kvoRect(63, 148, 117, 167)));
    AddControl(new kvoTextControl(this, kColourName, 0, "", kvoRect(148, 152, 240, 165)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(47, 182, 122, 205)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(132, 182, 207, 205)));
}

kvoDecalDlgC::~kvoDecalDlgC() {
    SavePosition();
}

// With a script installed the modal loop does not run. The opening event is therefore sent by
// hand, because text limits and first visibility are set there, and the script then drives a fully
// prepared dialog.
short kvoDecalDlgC::Manage() {
    if (!DLG_DecalScriptSlot()) return kvoDialog::Manage();
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(this, kvoIdDialog, shown);
    DLG_DecalScriptSlot()(*this);
    return Result();
}

void kvoDecalDlgC::_ShowMaskControls() {
    ShowControl(kStencilLabel, maskMode == 0 ? 1 : 0);
    ShowControl(kStencil, maskMode == 0 ? 1 : 0);
    ShowControl(kFactorLabel, maskMode == 1 ? 1 : 0);
    ShowControl(kFactor, maskMode == 1 ? 1 : 0);
    // The image the mask comes from is the logo: only the list of mask-bearing kinds shows.
    if (maskMode == 2) {
        ShowControl(kLogoImage, 0);
        ShowControl(kLogoImageMasked, 1);
    } else {
        // Leaving mask mode 2 does not reset logoMode, so the plain image list takes the place of
        // the masked one.
        ShowControl(kLogoImageMasked, 0);
        ShowControl(kLogoImage, logoMode == 1 ? 1 : 0);
    }
}

void kvoDecalDlgC::_ShowLogoControls() {
    const bool image = logoMode == 1;
    ShowControl(kLogoImageLabel, image ? 1 : 0);
    ShowControl(kLogoImage, image && maskMode != 2 ? 1 : 0);
    ShowControl(kLogoImageMasked, image && maskMode == 2 ? 1 : 0);
    ShowControl(kColourButton, image ? 0 : 1);
    ShowControl(kColourName, image ? 0 : 1);
    // The swatch has no control to show or hide; its area must be invalidated for it to appear or
    // vanish. Before the window exists there is nothing to invalidate.
    if (GetSysObj()) SYS_InvalidateRect(GetSysObj(), m_swatch, 1);
}

void kvoDecalDlgC::_UpdateColor() {
    const char* shown = rgbTable ? rgbTable->RGBToName(colour, nullptr, 0, 0) : nullptr;
    // Declared outside the branch because shown may point into it until SetControlText has run. A
    // colour without a table name is written as its parts, for example "12 200 255".
    char numbers[32];
    if (!shown) {
        std::snprintf(numbers, sizeof numbers, "%d %d %d", colour.red, colour.green, colour.blue);
        shown = numbers;
    }
    SetControlText(kColourName, shown);
    if (GetSysObj()) SYS_InvalidateRect(GetSysObj(), m_swatch, 0);
}

void kvoDecalDlgC::_Paint() {
    // In image mode the swatch's place belongs to the image list, so nothing may be painted there.
    if (logoMode != 0 || !GetSysObj()) return;
    SYS_SetCurrentDialogWindow(GetSysObj());
    G2D_setRGBcolor(colour);
    G2D_rect(2, m_swatch.left, m_swatch.top, m_swatch.right, m_swatch.bottom, 0);
    G2D_setRGBcolor(RGB8(0, 0, 0));
    G2D_rect(5, m_swatch.left, m_swatch.top, m_swatch.right, m_swatch.bottom, 0);
}

// A free name and category pair passes, as does any pair when there is no library. A
// system-defined decal is refused outright, while any other existing one is put to the user, and
// only answer 1 lets the dialog close.
bool kvoDecalDlgC::_MayClose() {
    kvoRenderSpecDB* db = Library();
    const kvoRenderSpec* spec = db ? db->FindSpec(category.c_str(), name.c_str()) : nullptr;
    if (!spec) return true;
    if (spec->IsSysDefined()) {
        DLG_MessageBox(SS_Text(kStr5822_SystemDecalHasThis).c_str(),
                       SS_Text(kStr5821_NewDecal).c_str(), 1);
        return false;
    }
    return DLG_MessageBox(SS_Text(kStr5823_DecalOfThisCategory).c_str(),
                          SS_Text(kStr5821_NewDecal).c_str(), 4) == 1;
}

short kvoDecalDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    kvoControl* c = FindCtl(id);
    bool handled = true;
    // Cuts the text to the field's limit even though the edit controls have the same limits set,
    // so the result fields never exceed 62 and 30 characters.
    auto text = [c](size_t limit) {
        char buffer[256] = {};
        c->GetText(buffer, sizeof buffer);
        std::string s = buffer;
        if (s.size() > limit) s.resize(limit);
        return s;
    };
    auto current = [this](unsigned list) {
        unsigned index = 0;
        static_cast<kvoBaseListControl*>(FindCtl(list))->GetCurItem(&index, nullptr, 0);
        return index;
    };
    if (id == kvoIdDialog && r == 257) {
        static_cast<kvoEditControl*>(FindCtl(kName))->SetTextMax(62);
        static_cast<kvoEditControl*>(FindCtl(kCategory))->SetTextMax(30);
        _ShowLogoControls();
        _ShowMaskControls();
        _UpdateColor();
    } else if (id == kvoIdDialog && r == 260) {
        _Paint();
    } else if (id == kName && r == kEvTextChange) {
        name = text(62);
    } else if (id == kCategory && r == kEvTextChange) {
        // A change flagged as made by the program is only acknowledged. The list branch below has
        // already stored the category, and handling the echo would search the list again.
        if (c->QryAPISetText()) {
            c->ClrAPISetText();
        } else {
            category = text(30);
            auto* list = static_cast<kvoDropDownControl*>(FindCtl(kCategories));
            // Typed text selects the matching list entry; empty or unknown text clears the
            // selection, so the list never shows a category other than the typed one.
            if (category.empty() || !list->SetCurItem(category.c_str()))
                SYS_SetCurDropDownItem(list->GetSysObj(), short(-1));
        }
    } else if (id == kCategories && r == kEvSelChange) {
        char chosen[32] = {};
        unsigned index = 0;
        if (static_cast<kvoDropDownControl*>(c)->GetCurItem(&index, chosen, 31) &&
            index != 0xFFFFFFFFu) {
            category = chosen;
            if (category.size() > 30) category.resize(30);
            FindCtl(kCategory)->SetText(category.c_str());
        }
    } else if (id == kMaskMode && r == kEvSelChange) {
        const unsigned index = current(kMaskMode);
        // The upper bound also drops 0xFFFFFFFF, the index for no selection, and choosing the
        // current mode again does nothing.
        if (index <= 2 && int32_t(index) != maskMode) {
            maskMode = int32_t(index);
            if (maskMode == 2) {
                // A mask taken from the logo needs an image, so the logo mode is forced to 1 and
                // its list locked. The field is set before the list, so a selection event raised
                // by SetCurItem would find no change.
                logoMode = 1;
                static_cast<kvoDropDownControl*>(FindCtl(kLogoMode))->SetCurItem(1u);
                DisableControl(kLogoMode);
            } else {
                EnableControl(kLogoMode, 1);
            }
            _ShowLogoControls();
            _ShowMaskControls();
        }
    } else if (id == kStencil && r == kEvSelChange) {
        char file[256] = {};
        maskStencilFile = m_stencil->GetCurItem(file, sizeof file) ? file : "";
    } else if (id == kFactor && r >= 0x900 && r <= 0x905) {
        double v = 0;
        if (static_cast<kvoSliderControl*>(c)->GetValue(v)) maskFactor = v;
    } else if (id == kLogoMode && r == kEvSelChange) {
        const unsigned index = current(kLogoMode);
        if (index <= 1 && int32_t(index) != logoMode) {
            logoMode = int32_t(index);
            _ShowLogoControls();
        }
    } else if ((id == kLogoImage || id == kLogoImageMasked) && r == kEvSelChange) {
        // The none entry is no file: its text is not a name.
        char file[256] = {};
        auto* list = id == kLogoImage ? m_logo : m_logoMasked;
        logoImageFile = list->GetCurItem(file, sizeof file) ? file : "";
    } else if (id == kColourButton && r == kEvPushClick) {
        short index = -1;
        // The picker works on a copy, so cancelling leaves the colour as it was.
        RGB8 picked = colour;
        if (G2D_PickColor(&index, &picked, 0, 0)) {
            colour = picked;
            _UpdateColor();
        }
    } else if (id == kvoIdOK && r == kEvPushClick) {
        // When _MayClose refuses, the dialog stays open and keeps the entries.
        if (_MayClose()) Terminate(1);
    } else if (id == kvoIdCancel && r == kEvPushClick) {
        Terminate(0);
    } else {
        handled = false;
    }
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    // Runs after each handled event, the opening one included, so OK starts disabled while both
    // fields are empty. A name without a category keeps it disabled.
    EnableControl(kvoIdOK, !name.empty() && !category.empty() ? 1 : 0);
    return 1;
}
