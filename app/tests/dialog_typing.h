#pragma once
// Typing into a field of a shown dialog as the user does: the text changes and the dialog hears
// of it.

#include "interaction/ui/dialogc.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/uobj.h"

inline void TypeInto(kvoDialog& d, unsigned id, const char* text) {
    kvoControl* c = d.FindCtl(id);
    if (!c) return;
    c->SetText(text);
    c->ClrAPISetText();
    kvoEventEdit typed(0x800, c);
    kvoDialog::SysDispatchEvent(&d, id, typed);
}
