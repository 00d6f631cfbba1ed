#pragma once
// The language choice: a small modal dialog listing "Auto" and the installed languages, which
// stores the choice as "Language" of section "IString" of "Strings.ini" for the next start.

#include "interaction/ui/ctrllist.h"

class kvoLanguageSelectDlgC : public kvoDialog {
public:
    static constexpr unsigned kLanguageList = 123;

    kvoLanguageSelectDlgC(unsigned flags, unsigned userValue);
    ~kvoLanguageSelectDlgC() override = default;

    short DispatchEvent(unsigned controlId, kvoEvent& event) override;
    short evtSYS_OID_OK(unsigned controlId, kvoEvent& event);
    kvoDropDownControl* LanguageList() const { return m_languages; }

private:
    kvoDropDownControl* m_languages;
};
