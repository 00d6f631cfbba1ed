#include "interaction/dialogs/addmattolibdlg.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/renlibdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/filemgr/initable.h"
#include "model/render/renumaterialdlg.h"
#include "platform/system/sys_toolkit.h"

#include <cstring>

namespace {

constexpr char kSection[] = "AddMatToLib";

DLG_AddMatToLibScript g_script;

std::string Field(const kvoDialog& d, unsigned id, short size) {
    char text[128] = {};
    d.GetControlText(id, text, size);
    return text;
}

kvoDropDownControl* Categories(const kvoDialog& d) {
    return static_cast<kvoDropDownControl*>(d.FindCtl(kvoAddMaterialToLibDlgC::kCategories));
}

short Ask(std::string* category, std::string* name) {
    kvoAddMaterialToLibDlgC dialog(1000, 0, 1);
    if (category) dialog.MatCategory(category->c_str());
    if (name) dialog.MatName(name->c_str());
    if (dialog.Manage() != 1) return 0;
    if (category) *category = dialog.MatCategory();
    if (name) *name = dialog.MatName();
    return 1;
}

} // namespace

DLG_AddMatToLibScript& DLG_AddMatToLibScriptSlot() {
    return g_script;
}

kvoAddMaterialToLibDlgC::kvoAddMaterialToLibDlgC(unsigned, unsigned value2, unsigned value3)
    : kvoDialog(kvoIdDialog, SS_Text(kStr4765_AddMaterialToLibrary).c_str(), kvoRect(0, 0, 400, 57),
                value3, value2, kSection) {
    {
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        char text[32] = {};
        ini.GetStr(kSection, "Category", "", text, sizeof text);
        m_category = text;
    }
    RestorePosition(0x10000000, 0);
    AddControl(new kvoTextControl(this, kCategoryLabel, 4, SS_Text(kStr2590_Category).c_str(),
                                  kvoRect(4, 8, 59, 21)));
    AddControl(new kvoEditControl(this, kCategory, 0, "", kvoRect(63, 4, 178, 25)));
    auto* categories =
        new kvoDropDownControl(this, kCategories, 0x10000000, kvoRect(182, 4, 313, 134));
    AddControl(categories);
    AddControl(new kvoTextControl(this, kNameLabel, 4, SS_Text(kStr2128_Name).c_str(),
                                  kvoRect(4, 32, 59, 45)));
    AddControl(new kvoEditControl(this, kName, 0, "", kvoRect(63, 28, 313, 49)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 0, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(321, 4, 396, 27)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(321, 31, 396, 54)));
    if (kvoRenderSpecDB* db = RENLIBDLG_GetMatDB())
        for (const std::string& c : db->Categories())
            if (categories->AddItem(c.c_str(), 0)) ++m_categories;
    DisableControl(kvoIdOK);
}

kvoAddMaterialToLibDlgC::~kvoAddMaterialToLibDlgC() {
    SavePosition();
}

short kvoAddMaterialToLibDlgC::Manage() {
    if (!g_script) return kvoDialog::Manage();
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(this, kvoIdDialog, shown);
    g_script(*this);
    return Result();
}

bool kvoAddMaterialToLibDlgC::FitsFileName(const std::string& text) {
    return text.find('/') == std::string::npos && text.find("..") == std::string::npos &&
           text.find('\0') == std::string::npos;
}

bool kvoAddMaterialToLibDlgC::_DataIsValid() const {
    return m_categories > 0 && !m_category.empty() && !m_name.empty() && FitsFileName(m_category) &&
           FitsFileName(m_name) && FitsFileName(m_category + m_name);
}

short kvoAddMaterialToLibDlgC::_OnOK() {
    if (!_DataIsValid()) return 1;
    if (kvoRenderSpecDB* db = RENLIBDLG_GetMatDB())
        if (const kvoRenderSpec* found = db->FindSpec(m_category.c_str(), m_name.c_str())) {
            if (found->IsSysDefined()) {
                ShowMsgBox(1, SS_Text(kStr4766_SystemMaterialOfThis).c_str(),
                           SS_Text(kStr4767_NameTaken).c_str());
                return 1;
            }
            if (ShowMsgBox(4, SS_Text(kStr4768_MaterialOfThisName).c_str(),
                           SS_Text(kStr4769_ReplaceMaterial).c_str()) != kvoIdYes)
                return 1;
        }
    {
        IniFile ini(FILE_BuildIniFile(2, 1), true);
        ini.PutStr(kSection, "Category", m_category.c_str());
    }
    Terminate(1);
    return 1;
}

short kvoAddMaterialToLibDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    bool handled = true;
    if (id == kvoIdDialog && r == 257) {
        auto* category = static_cast<kvoEditControl*>(FindCtl(kCategory));
        auto* name = static_cast<kvoEditControl*>(FindCtl(kName));
        category->SetTextMax(31);
        SetControlText(kCategory, m_category.c_str());
        if (m_category.empty() || !Categories(*this)->SetCurItem(m_category.c_str()))
            Categories(*this)->SetCurItem(0xFFFFFFFFu);
        name->SetTextMax(63);
        SetControlText(kName, m_name.c_str());
        (m_category.empty() ? category : name)->SetFocus(true);
        static_cast<kvoEventDlg&>(event).m_focusSet = 1;
    } else if (id == kCategories && r == kEvSelChange) {
        char text[32] = {};
        Categories(*this)->GetCurItem(text, sizeof text);
        m_category = text;
        SetControlText(kCategory, text);
    } else if (id == kCategory && r == kEvTextChange) {
        kvoControl* c = FindCtl(kCategory);
        if (c && !c->QryAPISetText()) {
            m_category = Field(*this, kCategory, 32);
            if (m_category.empty() || !Categories(*this)->SetCurItem(m_category.c_str()))
                Categories(*this)->SetCurItem(0xFFFFFFFFu);
        }
    } else if (id == kName && r == kEvTextChange) {
        kvoControl* c = FindCtl(kName);
        if (c && !c->QryAPISetText()) m_name = Field(*this, kName, 64);
    } else if (id == kvoIdOK && r == kEvPushClick) {
        _OnOK();
    } else {
        handled = false;
    }
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    EnableControl(kvoIdOK, _DataIsValid() ? 1 : 0);
    return 1;
}

void DLG_InstallAddMatToLib() {
    RENU_MaterialDialogs().askNameAndCategory = &Ask;
}
