#pragma once
// LEAST FORM of the pen dialogs, until the drafting dialogs are built: the pen styles dialog,
// the line weight and arrowhead size dialogs and the line-font dialog. Each is answered by a
// test's responder when one is set; otherwise it is cancelled and nothing changes. The line-font
// command over the dialog (LFM_DialogMgr) is the real one.

#include "modeling/base/globals/globals.h"
#include "modeling/base/istring/istring.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/entlistedit.h"
#include "modeling/cad_entities/core/entutil.h"
#include "modeling/misc/entsel.h"

#include <functional>
#include <string>

struct PenDialogResponders {
    // The pen styles dialog on user style n (0 the table); non-zero on OK.
    std::function<short(short n)> penStyles;
    // A size with the unit's symbol and the title; non-zero on OK with *value set.
    std::function<short(float* value, const char* symbol, const char* title)> fontSize;
    // The arrowhead length and width; non-zero on OK with both set.
    std::function<short(float* length, float* width, const char* title)> arrowSize;
    // The line-font dialog on a font and a pattern scale, with its title; non-zero on OK with
    // both set.
    std::function<short(short* font, double* scale, const char* title)> lineFontMgr;
};
inline PenDialogResponders& DLG_PenDialogResponders() {
    static PenDialogResponders r;
    return r;
}

inline short DLG_PenStyles(short n) {
    auto& f = DLG_PenDialogResponders().penStyles;
    return f ? f(n) : 0;
}
inline short DLG_FontSize(float* value, const char* symbol, const char* title) {
    auto& f = DLG_PenDialogResponders().fontSize;
    return f && value ? f(value, symbol, title) : 0;
}
inline short DLG_ArrowSize(float* length, float* width, const char* title) {
    auto& f = DLG_PenDialogResponders().arrowSize;
    return f && length && width ? f(length, width, title) : 0;
}
inline short DLG_LineFontMgr(short* font, double* scale, const char* title) {
    auto& f = DLG_PenDialogResponders().lineFontMgr;
    return f && font && scale ? f(font, scale, title) : 0;
}

// The line-font command: the font and pattern scale of the last selected entity (else of the
// default pen), shown at the drawing view's scale, go to the selected entities, or to the
// default pen when nothing is selected. 0 when cancelled; *changed 1 when the default pen took
// them.
inline short LFM_DialogMgr(short* changed) {
    if (changed) *changed = 0;
    if (!globals) return 0;
    pwLineFont& pen = globals->m_linePen;
    const pwLineFont saved = pen;
    const pwLineFont* from = &pen;
    const bool selection = gSelect && gSelect->Count() > 0;
    if (selection && thelist)
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && e->m_flags.IsSelected(255)) from = &e->m_flags.pen;
    const double viewScale = ENTU_CalcBaseScale(nullptr);
    short font = from->GetLineStyle();
    double scale = from->GetScale() * viewScale;
    const std::string title = SS_Text(selection ? 3431u : 3432u);
    if (!DLG_LineFontMgr(&font, &scale, title.c_str())) return 0;
    pen.SetLineStyle(static_cast<unsigned char>(font));
    pen.SetScale(static_cast<float>(viewScale > 1e-12 ? scale / viewScale : scale));
    if (!selection) {
        if (changed) *changed = 1;
        return 1;
    }
    short which[3] = {1, 0, 1};
    if (ENTLIST_ChangeField(2, which)) {
        pen = saved;
        if (changed) *changed = 0;
    } else if (changed) {
        *changed = 1;
    }
    return 1;
}
