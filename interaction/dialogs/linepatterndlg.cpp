// The Line Pattern dialog.

#include "interaction/dialogs/linepatterndlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/pendlgs.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/annotations/linefonts.h"
#include "platform/system/sys_toolkit.h"

#include <cstdio>
#include <cstring>

namespace {
// Lets the user pick a line font and a pattern scale. DLG_LineFontMgr copies the caller's values
// into the dialog, whose DispatchEvent changes only these working copies, and writes them back
// after OK. The list is filled from the line-font table in table order, so a row number is also
// the font number. The scale field and the slider update each other, with m_sliderSetting stopping
// a slider move from coming back as typing.
constexpr double kMinScale = 0.1;
} // namespace

std::vector<std::string> DLG_LinePatternRows() {
    int width = 0;
    char name[32] = {}, description[19] = {};
    // A first pass finds the longest name, because no row can be padded before all names are
    // known. Numbers run from 0 until LFM_GetInfo fails.
    for (long n = 0; LFM_GetInfo(n, name, description); ++n)
        width = std::max(width, int(std::strlen(name)));
    std::vector<std::string> rows;
    for (long n = 0; LFM_GetInfo(n, name, description); ++n) {
        char row[64];
        // A negative width left-aligns the name. With a longest name of 6, a 4-letter name gets 2
        // blanks of padding and then the separating one.
        std::snprintf(row, sizeof row, "%*s %s", -width, name, description);
        rows.emplace_back(row);
    }
    return rows;
}

kvoLinePatternDlgC::kvoLinePatternDlgC(short lineFont, double scale, unsigned mode, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2727_LinePattern).c_str(), kvoRect(0, 0, 278, 239), flags,
                mode, "Line Pattern"),
      m_lineFont(lineFont), m_scale(scale) {
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoGroupControl(this, unsigned(-1), 0, SS_Text(kStr2234_Pattern).c_str(),
                                   kvoRect(5, 4, 273, 150)));
    m_list = new kvoListControl(this, kStyles, 0, kvoRect(12, 22, 266, 143), 0);
    AddControl(m_list);
    AddControl(new kvoGroupControl(this, unsigned(-1), 0, SS_Text(kStr873_Scale).c_str(),
                                   kvoRect(5, 154, 273, 200)));
    m_field = new kvoFloatControl(this, kScale, 0, scale, kvoRect(12, 170, 80, 191));
    AddControl(m_field);
    m_slider = new kvoSliderControl(this, kSlider, 0, kvoRect(90, 172, 266, 190));
    AddControl(m_slider);
    // The range of 9.9 over 99 comes to 0.1, which matches the step increment below.
    m_slider->SetMinMax(kMinScale, 10.0, 99);
    m_slider->SetStepIncr(0.1);
    m_slider->SetPageIncr(0.5);
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(190, 208, 266, 231)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(105, 208, 181, 231)));
    m_built = true;
}

kvoLinePatternDlgC::~kvoLinePatternDlgC() {
    SavePosition();
}

short kvoLinePatternDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!m_built) return kvoDialog::DispatchEvent(id, event);
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    if (id == kvoIdDialog && reason == 257) {
        // Emptying the list first keeps the rows from doubling if the opening event comes again.
        m_list->Reset();
        for (const std::string& row : DLG_LinePatternRows())
            m_list->AddItem(row.c_str(), 0);
        m_list->SetTopItem(unsigned(m_lineFont));
        m_list->SetCurItem(unsigned(m_lineFont));
        m_field->kvoUserObj::SetText(m_scale, short(16), short(0));
    } else if (id == kStyles && reason == kEvSelChange) {
        unsigned row = 0;
        char text[64] = {};
        // The row is taken as the font number, so the list must stay unsorted and unfiltered. With
        // no current item the font stays as it was.
        if (m_list->GetCurItem(&row, text, sizeof text)) m_lineFont = short(row);
    } else if (id == kScale && reason == kEvTextChange) {
        // This change came from the slider writing the field. It is swallowed once, so that the
        // formatted text does not replace the slider's exact value.
        if (m_sliderSetting) {
            m_sliderSetting = 0;
        } else {
            double v = 0;
            // A typed 0.05 counts as 0.1, while 25 is kept although the slider ends at 10. Text
            // that does not parse leaves the scale alone.
            if (GetControlText(kScale, &v)) m_scale = v < kMinScale ? kMinScale : v;
            m_slider->SetValue(m_scale);
        }
    } else if (id == kSlider && reason >= 0x900 && reason <= 0x905) {
        auto* slider = dynamic_cast<kvoEventSlider*>(&event);
        // Must be set before SetText, which may report the text change at once.
        m_sliderSetting = 1;
        m_scale = slider ? slider->m_dValue : m_scale;
        m_field->kvoUserObj::SetText(m_scale, short(16), short(0));
    } else if (reason == kEvPushClick && (id == kvoIdOK || id == kvoIdCancel)) {
        Terminate(id == kvoIdOK ? 1 : 0);
    } else {
        return kvoDialog::DispatchEvent(id, event);
    }
    event.SetHandled();
    return 1;
}

// Either pointer may be null for the dialog, which then starts from font 0 or scale 1 and skips
// that result. A responder is asked only when both are given.
short DLG_LineFontMgr(short* font, double* scale, const char* title) {
    if (auto& answer = DLG_PenDialogResponders().lineFontMgr)
        return font && scale ? answer(font, scale, title) : 0;
    kvoLinePatternDlgC d(font ? *font : short(0), scale ? *scale : 1.0, 0, kvoFlagModal);
    if (title) d.SetTitle(title);
    if (d.Manage() != 1) return 0;
    if (font) *font = d.LineFont();
    if (scale) *scale = d.Scale();
    return 1;
}
