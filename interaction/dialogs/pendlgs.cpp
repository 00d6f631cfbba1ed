// The pen style dialog and the pen-style drop-down.

#include "interaction/dialogs/pendlgs.h"

#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/penuio.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// ---- the drop-down

kvoPenStyleDropDownControl::kvoPenStyleDropDownControl(kvoDialog* dialog, unsigned id,
                                                       unsigned flags, const kvoRect& rect,
                                                       unsigned* value, const char* fontName,
                                                       short fontSize, short fontStyle)
    : kvoDropDownControl(dialog, id, flags | 0x4u, rect, fontName, fontSize, fontStyle) {
    // A null value leaves the control without outside storage for the chosen style number.
    if (value) SetCurUserDataPtr(value);
}

kvoPenStyleDropDownControl::~kvoPenStyleDropDownControl() = default;

// Refills the list from StyleManager and keeps the choice by style number, not by position, since
// positions shift when styles are added or removed. Each item's user data is its style number,
// with 0 for no style.
void kvoPenStyleDropDownControl::Update() {
    unsigned keep = 0, at = 0;
    // With nothing selected the lookup fails, and keep goes back to 0 so that the no-style item is
    // chosen below.
    if (!GetCurItemUserData(keep, at)) keep = 0;
    Reset();
    AddItem(SS_Text(kStr4776_NoStyle).c_str(), 0);
    AddItem(SS_Text(kStr5800_Style1).c_str(), 1);
    // Without a StyleManager the loop does not run and the list holds just the two fixed items
    // above. Number 256 is an example of one that is skipped, its low byte being 0.
    for (long n = 2; StyleManager && n <= StyleManager->Qty(); ++n) {
        // A pen holds its style in a byte: numbers whose low byte is 0 would read as none.
        if ((n & 0xFF) == 0) continue;
        AddItem(StyleManager->GetStyle(n)->name, unsigned(n));
    }
    // A style that has gone from the list since the last fill falls back to the first item, no
    // style.
    if (!SetCurItemByUserData(keep, at)) SetCurItem(0u);
}

// The refill comes before the base handling, so the list is already current when the base class
// works on the same event.
short kvoPenStyleDropDownControl::_HandleEvent(kvoDialog* dialog, kvoEvent& event) {
    if (event.m_group == 1 && event.m_reason == kEvDlgOver) Update();
    return kvoBaseListControl::_HandleEvent(dialog, event);
}

// ---- the dialog

namespace {

// Both tables run in parallel by index. The inch values are already negative, while the millimetre
// values become negative in PENSTYLESDLG_Weight; positive widths are left for the point sizes.
constexpr double kMetricWeights[8] = {0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0}; // mm
constexpr float kInchWeights[8] = {-0.002f, -0.005f, -0.01f, -0.016f,
                                   -0.02f,  -0.032f, -0.04f, -0.05f};

// The index of the weight list that shows weight.
int WeightIndex(float weight, bool metric) {
    // Metric weights pass through a unit conversion and a narrowing to float, so they are compared
    // with a tolerance. The inch weights are the table's own floats and are compared exactly.
    for (int i = 0; i < 8; ++i)
        if (metric ? std::fabs(PENSTYLESDLG_Weight(i, true) - weight) < 0.0001
                   : kInchWeights[i] == weight)
            return i;
    // Point widths start at index 8: a weight of 3 is found at index 10, as 10 - 7 = 3.
    for (int i = 8; i < kPenStyleWeights; ++i)
        if (weight == float(i - 7)) return i;
    // A weight that matches no entry is shown as index 8, the width of 1 point.
    return 8;
}

} // namespace

// The inverse of WeightIndex, turning a list index into the width a style stores. Index 3 gives
// 0.5 mm converted and negated, or -0.016 in inches; index 9 gives 2 points in either system. An
// index outside the list gives -0.01.
float PENSTYLESDLG_Weight(int index, bool metric) {
    if (index < 0 || index >= kPenStyleWeights) return -0.01f;
    if (index >= 8) return float(index - 7);
    return metric ? -static_cast<float>(UNIT_ConvertFrom(kMetricWeights[index], 4))
                  : kInchWeights[index];
}

// A styleIndex of 0 opens the dialog for a new style; another value edits that style, counted from
// 1 after the static ones. The lists are filled before Prefill runs, because it selects items by
// index.
kvoPenStylesDlgC::kvoPenStylesDlgC(unsigned styleIndex, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr5075_PenStyle).c_str(), kvoRect(200, 71, 355, 353), flags,
                styleIndex, "Pen Style") {
    RestorePosition(0x10000000u, 0);
    m_styleIndex = static_cast<unsigned char>(styleIndex);
    AddControl(new kvoGroupControl(this, unsigned(-1), 0, SS_Text(kStr5076_Name).c_str(),
                                   kvoRect(4, 4, 151, 48)));
    AddControl(new kvoGroupControl(this, unsigned(-1), 0, SS_Text(kStr5077_Color).c_str(),
                                   kvoRect(4, 50, 151, 94)));
    AddControl(new kvoGroupControl(this, unsigned(-1), 0, SS_Text(kStr5078_Weight).c_str(),
                                   kvoRect(4, 96, 151, 140)));
    AddControl(new kvoGroupControl(this, unsigned(-1), 0, SS_Text(kStr5079_Pattern).c_str(),
                                   kvoRect(4, 142, 151, 217)));
    AddControl(new kvoEditControl(this, kName, 0x20000000u, "", kvoRect(11, 21, 144, 42)));
    m_colour = new kvoDropDownControl(this, kColour, 0x10000000u, kvoRect(11, 66, 144, 216));
    AddControl(m_colour);
    m_weight = new kvoDropDownControl(this, kWeight, 0x10000000u, kvoRect(11, 112, 144, 305));
    AddControl(m_weight);
    m_pattern = new kvoDropDownControl(this, kPattern, 0x10000000u, kvoRect(11, 158, 144, 338));
    AddControl(m_pattern);
    AddControl(new kvoTextControl(this, kScaleLabel, 0, SS_Text(kStr873_Scale).c_str(),
                                  kvoRect(11, 190, 66, 207)));
    m_scale = new kvoFloatControl(this, kScale, 0x20000000u, 0.0, kvoRect(71, 187, 144, 207));
    AddControl(m_scale);
    // Apply exists just when editing, and then takes the kvoFlagModal flag that OK carries for a
    // new style.
    if (m_styleIndex)
        AddControl(new kvoPushBtnControl(this, kApply, kvoFlagModal,
                                         SS_Text(kStr2159_Apply).c_str(),
                                         kvoRect(30, 227, 120, 250)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, m_styleIndex ? 0u : unsigned(kvoFlagModal),
                                     SS_Text(kStr128_OK).c_str(), kvoRect(5, 255, 72, 278)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(83, 255, 150, 278)));
    SwapBounds(kvoIdOK, kvoIdCancel);

    m_colour->SetRedraw(0);
    char name[80];
    // Items are added in table order without skipping any, so an item's index is its colour's
    // index; Prefill and _Commit both rely on this. An entry without a name gets the text
    // RGBToName makes for its colour.
    for (int32_t i = 0; rgbTable && i < rgbTable->count; ++i) {
        const RGB_ENTRYtag& e = rgbTable->entries[i];
        m_colour->AddItem(e.name[0] ? e.name : rgbTable->RGBToName(e.color, name, sizeof name, 0),
                          0);
    }
    m_colour->SetRedraw(1);
    m_colour->SetCurItem(0u);

    // The pen menu's weights, then the widths of 1 to 4 points of its second group: one item
    // for each weight of the table, so that an item's index is its weight's (an item the menu
    // has no label for shows the value).
    const bool metric = UNIT_IsMetric(-1) != 0;
    m_weight->SetRedraw(0);
    for (short i = 0; i < kPenStyleWeights; ++i) {
        char label[64] = {};
        if (i < 8) {
            if (const char* text = PEN_PenMenuGetTxt(short(i + 1), nullptr, 0))
                std::snprintf(label, sizeof label, "%s", text);
        } else if (menuBar) {
            menuBar->GetString(189, unsigned(i + 2), label, sizeof label);
        }
        // The fallback text is the millimetre value for the first eight metric weights, such as
        // 0.18, and otherwise the width without its sign, such as 0.002 or 2.
        if (!label[0])
            std::snprintf(label, sizeof label, "%g",
                          i < 8 && metric ? kMetricWeights[i]
                                          : std::fabs(double(PENSTYLESDLG_Weight(i, false))));
        m_weight->AddItem(label, 0);
    }
    m_weight->SetRedraw(1);
    m_weight->SetCurItem(0u);

    // The eleven pattern names are read from consecutive string ids starting at kStr5080_Solid,
    // and the item index is what a style keeps as its lineStyle.
    for (unsigned i = 0; i <= 10; ++i)
        m_pattern->AddItem(SS_Text(kStr5080_Solid + i).c_str(), 0);
    m_pattern->SetCurItem(0u);
    m_scale->SetVal(1.0);

    if (!StyleManager) return;
    // A new style starts from the look of the current line pen's style, if it has one. The name
    // stays empty, so one must be typed before _Commit accepts it.
    if (m_styleIndex == 0) {
        const long own = globals ? globals->m_linePen.GetPenStyle() : 0;
        if (const classStyle* s = own ? StyleManager->GetStyle(own) : nullptr) Prefill(*s);
    } else if (const classStyle* s =
                   StyleManager->GetStyle(StyleManager->Qty_Static() + m_styleIndex)) {
        SetControlText(kName, s->name);
        Prefill(*s);
    }
}

kvoPenStylesDlgC::~kvoPenStylesDlgC() {
    SavePosition();
}

// Expects filled lists. The weight is looked up under the current unit system, as _Commit reads it
// back, and a colour the table lacks selects the first item.
void kvoPenStylesDlgC::Prefill(classStyle const& style) {
    m_pattern->SetCurItem(unsigned(style.lineStyle));
    m_scale->SetVal(double(style.scale));
    m_weight->SetCurItem(unsigned(WeightIndex(style.width, UNIT_IsMetric(-1) != 0)));
    if (rgbTable) {
        const int32_t at = rgbTable->RGBToIndex(style.color, 0, 0);
        m_colour->SetCurItem(unsigned(at < 0 ? 0 : at));
    }
}

// Returns 1 once the style is stored and 0 when the input is refused. All the input is read and
// checked before StyleManager is changed, so a refusal leaves the styles as they were.
short kvoPenStylesDlgC::_Commit() {
    GetControlText(kName, m_styleName, sizeof m_styleName);
    if (!m_styleName[0] || !StyleManager) return 0;
    unsigned colour = 0, weight = 0, pattern = 0;
    if (!m_colour->GetCurItem(&colour, nullptr, 0) || !m_weight->GetCurItem(&weight, nullptr, 0) ||
        !m_pattern->GetCurItem(&pattern, nullptr, 0))
        return 0;
    const RGB8 rgb = rgbTable ? rgbTable->IndexToRGB(int32_t(colour), nullptr) : RGB8();
    const float width = PENSTYLESDLG_Weight(int(weight), UNIT_IsMetric(-1) != 0);
    // A scale that does not evaluate is refused, as an empty name is: it would make a pattern
    // of no length.
    double scale = 1.0;
    if (!GetControlText(kScale, &scale)) return 0;
    const auto font = static_cast<unsigned char>(pattern);
    // A new style ends here, without the pen update and repaint that a changed style needs.
    if (m_styleIndex == 0)
        return StyleManager->AddStyle(m_styleName, rgb, width, font, float(scale)) ? 1 : 0;
    // ModifyStyle takes the index among the non-static styles, whereas pens and GetStyle use the
    // full number. With 3 static styles, index 2 is number 5.
    if (!StyleManager->ModifyStyle(m_styleIndex, m_styleName, rgb, width, font, float(scale)))
        return 0;
    // The pens that follow the style take it again, and the drawing shows them.
    const long s = StyleManager->Qty_Static() + m_styleIndex;
    // A pen's style number fits in a byte, so no pen can follow a higher one. Without this test
    // the cast would cut 260 down to 4, another style's number.
    if (s <= 255) {
        const auto number = static_cast<unsigned char>(s);
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (EntData* e = el->Data(); e && e->m_flags.pen.GetPenStyle() == s)
                e->m_flags.pen.SetPenStyle(e, number);
        // The current line pen belongs to no entity, hence the null; it is updated too so that
        // what is drawn next uses the changed style.
        if (globals && globals->m_linePen.GetPenStyle() == s)
            globals->m_linePen.SetPenStyle(nullptr, number);
    }
    if (globals && globals->m_curWindow >= 0) SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
    if (curDrawView) curDrawView->Repaint(RenderOptions.nowMode, 1, 1, nullptr);
    return 1;
}

// OK closes the dialog just when _Commit succeeds, while Apply leaves it open. The click counts as
// handled even when refused, so it does not go on to the base class and the user can correct the
// input.
short kvoPenStylesDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if ((id == kvoIdOK || id == kApply) && event.m_reason == kEvPushClick) {
        if (_Commit() && id == kvoIdOK) Terminate(1);
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}

// A negative n is treated as 0, a new style. The result is 1 when the dialog ended through OK;
// changes made with Apply stay in place even if Cancel then gives 0.
short DLG_PenStyles(short n) {
    kvoPenStylesDlgC dialog(unsigned(n < 0 ? 0 : n), kvoFlagModal);
    return dialog.Manage() == 1 ? 1 : 0;
}
