// The language choice dialog: "Auto" and the installed languages, the stored one preselected.

#include "interaction/dialogs/langdlg.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "model/filemgr/initable.h"
#include "platform/system/sys_toolkit.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// Offers the automatic choice and the installed languages in a drop-down and stores the pick in an
// INI file. The constructor fills the list and selects the stored name; a click on OK goes through
// DispatchEvent to evtSYS_OID_OK, which writes the selected name back. Both sides must use the
// same file, section and key, or the stored choice would not be found again.
std::string StringsIni() {
    return FILE_BuildIniFile(9, 19);
}

bool SameNoCase(const std::string& a, const std::string& b) {
    // Equal lengths let one index serve both strings. The casts below are needed because toupper
    // is undefined for negative char values.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

kvoLanguageSelectDlgC::kvoLanguageSelectDlgC(unsigned flags, unsigned userValue)
    : kvoDialog(kvoIdDialog, "Select language", kvoRect(0, 0, 200, 80), flags, userValue,
                "Select language") {
    RestorePosition(0x10000000u, 0);
    m_languages =
        new kvoDropDownControl(this, kLanguageList, 0x10000000u, kvoRect(20, 20, 180, 200));
    AddControl(m_languages);
    std::vector<std::string> names{ISTR_AutoLanguage};
    ISTR_GetAllLanguages(names);
    for (const std::string& n : names)
        m_languages->AddItem(n.c_str(), 0);
    char stored[255] = {};
    {
        IniFile ini(StringsIni(), false);
        // The automatic entry is also the default, so a file without the key selects item 0.
        ini.GetStr("IString", ISTR_GetSectionLanguage(), ISTR_AutoLanguage, stored, sizeof stored);
    }
    // The stored name is matched without regard to letter case.
    for (size_t i = 0; i < names.size(); ++i)
        if (SameNoCase(names[i], stored)) {
            // The index serves both because the items were added in the order of names; sorting
            // either one alone would select the wrong language.
            m_languages->SetCurItem(static_cast<unsigned>(i));
            break;
        }
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 1, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(50, 50, 150, 70)));
}

short kvoLanguageSelectDlgC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    return controlId == kvoIdOK ? evtSYS_OID_OK(controlId, event) : 0;
}

short kvoLanguageSelectDlgC::evtSYS_OID_OK(unsigned, kvoEvent& event) {
    if (event.m_reason != kEvPushClick) return 0;
    char choice[64] = {};
    // Without a choice nothing is written and the dialog stays open.
    if (!m_languages->GetCurItem(choice, sizeof choice) || !choice[0]) return 0;
    {
        IniFile ini(StringsIni(), true);
        ini.PutStr("IString", ISTR_GetSectionLanguage(), choice);
    }
    Terminate(1);
    event.SetHandled();
    return 1;
}
