#pragma once
// A user's acts on a shown dialog as the toolkit reports them: typing into a field, pressing a
// button, clicking a box or a radio, choosing a list item.

#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/uobj.h"

#include <initializer_list>
#include <string>

namespace dlgev {

inline void Type(kvoDialog& d, unsigned id, const char* text) {
    kvoControl* c = d.FindCtl(id);
    if (!c) return;
    c->SetText(text);
    c->ClrAPISetText();
    kvoEventEdit typed(0x800, c);
    kvoDialog::SysDispatchEvent(&d, id, typed);
}

inline void Press(kvoDialog& d, unsigned id) {
    kvoEventPushBtn e(0x500, d.FindCtl(id));
    kvoDialog::SysDispatchEvent(&d, id, e);
}

// A click on a check box: unchecked and mixed become checked, checked becomes unchecked.
inline void ClickBox(kvoDialog& d, unsigned id) {
    auto* b = dynamic_cast<kvoCheckBtnControl*>(d.FindCtl(id));
    if (!b) return;
    b->SetChecked(b->IsChecked() ? 0 : 1);
    kvoEventCheckBtn e(0x600, b);
    kvoDialog::SysDispatchEvent(&d, id, e);
}

// A click on a radio: the others listed are cleared, as the platform clears a dialog's radios.
inline void ClickRadio(kvoDialog& d, unsigned id, std::initializer_list<unsigned> others) {
    for (unsigned o : others)
        if (auto* r = dynamic_cast<kvoRadioBtnControl*>(d.FindCtl(o))) r->SetChecked(0);
    auto* r = dynamic_cast<kvoRadioBtnControl*>(d.FindCtl(id));
    if (!r) return;
    r->SetChecked(1);
    kvoEventRadioBtn e(0x700, r);
    kvoDialog::SysDispatchEvent(&d, id, e);
}

inline void Choose(kvoDialog& d, unsigned id, unsigned index) {
    auto* list = dynamic_cast<kvoBaseListControl*>(d.FindCtl(id));
    if (!list) return;
    list->SetCurItem(index);
    kvoEventDropDown e(0xE00, list);
    kvoDialog::SysDispatchEvent(&d, id, e);
}

inline bool Checked(kvoDialog& d, unsigned id) {
    if (auto* r = dynamic_cast<kvoRadioBtnControl*>(d.FindCtl(id))) return r->IsChecked() != 0;
    if (auto* b = dynamic_cast<kvoCheckBtnControl*>(d.FindCtl(id))) return b->IsChecked() != 0;
    return false;
}

inline std::string Text(kvoDialog& d, unsigned id) {
    char text[256] = {};
    d.GetControlText(id, text, sizeof text);
    return text;
}

} // namespace dlgev
