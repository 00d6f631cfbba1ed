#pragma once
// The pen dialogs. The pen style dialog and the pen-style drop-down are toolkit dialogs
// (pendlgs.cpp); the arrowhead sizes have theirs (arrowsizedlg.h), the text size and weight
// theirs (fontsizedlg.h), the line pattern its own (linepatterndlg.h). A test's responder
// answers the size and line-font dialogs in place of the user when one is set. The line-font
// command over the dialog is LFM_DialogMgr.

#include "foundation/strings/istring.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/dialogc.h"
#include "model/annotations/penstyles.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistedit.h"
#include "model/entities/entutil.h"
#include "model/globals/globals.h"

#include <functional>
#include <string>

// A drop-down of the pen styles ("No Style" 0, "Style 1" 1, then the manager's styles by name
// under their numbers from 2), refilled when its dialog is shown; a choice is written into the
// bound variable.
class kvoPenStyleDropDownControl : public kvoDropDownControl {
public:
    kvoPenStyleDropDownControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect,
                               unsigned* value, const char* fontName = nullptr, short fontSize = 0,
                               short fontStyle = 0);
    ~kvoPenStyleDropDownControl() override;
    void Update();

protected:
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override;
};

// The modal pen style dialog: a new user style (styleIndex 0) or user style n changed.
class kvoPenStylesDlgC : public kvoDialog {
public:
    enum : unsigned {
        kName = 101,
        kColour = 102,
        kWeight = 103,
        kPattern = 104,
        kScaleLabel = 105,
        kScale = 106,
        kApply = 107,
    };
    kvoPenStylesDlgC(unsigned styleIndex, unsigned flags);
    ~kvoPenStylesDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    // The dialog into the style manager; 1 when a style was added or changed.
    short _Commit();

private:
    void Prefill(classStyle const& style);

    unsigned char m_styleIndex = 0;
    kvoDropDownControl* m_colour = nullptr;
    kvoDropDownControl* m_weight = nullptr;
    kvoDropDownControl* m_pattern = nullptr;
    kvoFloatControl* m_scale = nullptr;
    char m_styleName[64] = {};
};

// The weight of entry index of the dialog's weight list (negative: inches); -0.01 outside it.
float PENSTYLESDLG_Weight(int index, bool metric);
inline constexpr int kPenStyleWeights = 12;

// The pen style dialog on user style n (0 a new style); 1 after OK.
short DLG_PenStyles(short n);

struct PenDialogResponders {
    // A size with the unit's symbol and the title; non-zero on OK with *value set.
    std::function<short(float* value, const char* symbol, const char* title)> fontSize;
    // The line-font dialog on a font and a pattern scale, with its title; non-zero on OK with
    // both set.
    std::function<short(short* font, double* scale, const char* title)> lineFontMgr;
};
inline PenDialogResponders& DLG_PenDialogResponders() {
    static PenDialogResponders r;
    return r;
}

// The size dialog on a signed size (v >= 0 points, v < 0 inches) with the caller's unit text
// and a title: 1 after OK with *value set, 0 otherwise.
short DLG_FontSize(float* value, const char* symbol, const char* title);
// The line pattern dialog on a line font (0 when null) and a pattern scale (1 when null), with
// its title: 1 after OK with both written back where given, 0 after Cancel.
short DLG_LineFontMgr(short* font, double* scale, const char* title);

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
