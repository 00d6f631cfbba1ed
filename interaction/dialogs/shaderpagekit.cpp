// The parts the shader editors share.

#include "interaction/dialogs/shaderpagekit.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_toolkit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

// ---- the countdown ----

PreviewCountdown::PreviewCountdown(std::function<void(unsigned)> show)
    : kvoTimer(nullptr, 0), m_show(std::move(show)) {
    // The timer fires once per Enable, so Trigger has to arm it again for the next tick.
    oneShot = 1;
}

// Shows the full count at once, before the first tick has passed. The interval is left as it is;
// Restart sets it to one tenth before coming here.
void PreviewCountdown::StartIt() {
    m_countdown = 10;
    if (m_show) m_show(10);
    Enable(1);
}

// Passing 0 to the callback asks for the plain caption (see SHPAGE_UpdateCaption). m_countdown
// keeps its last value, so Countdown() does not tell whether the timer is running.
void PreviewCountdown::StopIt() {
    if (m_show) m_show(0);
    Disable();
}

void PreviewCountdown::Restart() {
    Disable();
    Tenths(1);
    StartIt();
}

void PreviewCountdown::AutoUpdateSwitched(bool on, bool pending) {
    if (!on)
        StopIt();
    else if (pending)
        Restart();
}

// From 10, nine ticks show 9 down to 1 and arm the timer again; the tenth finds 1, stops and
// expires.
void PreviewCountdown::Trigger(unsigned event) {
    if (event != 2) return;
    const int32_t was = m_countdown--;
    if (was == 1) {
        // Stopping comes before Expired, so an override may start a new count without having it
        // disabled on return.
        StopIt();
        Expired();
        return;
    }
    // A tick that arrives with the count already at 0 takes it to -1; it is put back to 0 and the
    // timer is not armed again.
    if (m_countdown < 0) m_countdown = 0;
    if (m_countdown == 0) return;
    Enable(1);
    if (m_show) m_show(unsigned(m_countdown));
}

// ---- texts ----

std::string SHPAGE_HelpText(const char* text, const char* hint) {
    // Starts zeroed, so the result is an empty string when neither part is given. Null and empty
    // arguments count alike.
    char line[512] = {};
    const bool hasText = text && *text, hasHint = hint && *hint;
    const std::string label = SS_Text(kStr2851_Range);
    if (hasText && hasHint)
        std::snprintf(line, sizeof line, "%s: %s - %s: %s", label.c_str(), text, "Hint", hint);
    else if (hasText)
        std::snprintf(line, sizeof line, "%s: %s", label.c_str(), text);
    else if (hasHint)
        std::snprintf(line, sizeof line, "%s: %s", "Hint", hint);
    return line;
}

std::string SHPAGE_UpdateCaption(unsigned tenths) {
    const std::string label = SS_Text(kStr2837_Update);
    if (tenths == 0) return label;
    char text[128] = {};
    // Tenths become seconds with one decimal: 7 gives "0.7" after the label, 10 gives "1.0".
    std::snprintf(text, sizeof text, "%s %2.1lf", label.c_str(), tenths / 10.0);
    return text;
}

void SHPAGE_SetFloatSliderRange(kvoSliderControl* slider, double minimum, short minOpen,
                                double maximum, short maxOpen) {
    if (!slider) return;
    // An open side replaces the value passed in, and the increments below follow from the replaced
    // ends. A minimum of 0 with an open maximum gives 0 to 1000, a step of 50 and a page of 200.
    if (minOpen) minimum = -1000;
    if (maxOpen) maximum = 1000;
    slider->SetMinMax(minimum, maximum, 140);
    slider->SetStepIncr((maximum - minimum) / 20);
    slider->SetPageIncr((maximum - minimum) / 5);
}

// ---- the colour rows ----

ColourRows::ColourRows(kvoDialog* dialog, kvoCtlPage& page, unsigned names, unsigned labelStyle)
    : m_dialog(dialog), m_names(names) {
    constexpr unsigned kStyle = 0x10000000u;
    m_namesList = new kvoDropDownControl(dialog, names, kStyle, kvoRect(313, 46, 452, 212));
    page.AddControl(m_namesList, 0);
    const unsigned labels[3] = {2860, 2861, 2862};
    for (int k = 0; k < 3; ++k) {
        const short top = short(71 + 25 * k);
        // With names = 200 the red field is 202, its label 201 and its slider 203; green's field
        // is 205 and blue's 208. ChannelEvent relies on the slider being the field's id plus one.
        const unsigned edit = Field(k);
        page.AddControl(new kvoTextControl(dialog, edit - 1, labelStyle, SS_Text(labels[k]).c_str(),
                                           kvoRect(313, short(top + 3), 326, short(top + 16))),
                        0);
        page.AddControl(
            new kvoEditControl(dialog, edit, 0, "", kvoRect(329, top, 361, short(top + 21))), 0);
        auto* s =
            new kvoSliderControl(dialog, edit + 1, kStyle, kvoRect(362, top, 452, short(top + 23)));
        s->SetMinMax(static_cast<unsigned short>(0), static_cast<unsigned short>(255));
        s->SetStepIncr(static_cast<unsigned short>(4));
        s->SetPageIncr(static_cast<unsigned short>(32));
        page.AddControl(m_sliders[k] = s, 0);
    }
    // Maps list items to table indexes; without a colour table it stays the identity.
    for (int i = 0; i < 256; ++i)
        m_sorted[i] = i;
    if (rgbTable)
        std::sort(m_sorted, m_sorted + 256, [](int a, int b) {
            return std::strcmp(rgbTable->entries[a].name, rgbTable->entries[b].name) < 0;
        });
    m_namesList->SetRedraw(0);
    // All 256 items are added even without a table, so item numbers and m_sorted stay in step.
    for (int i : m_sorted)
        m_namesList->AddItem(rgbTable ? rgbTable->entries[i].name : "", 0);
    m_namesList->SetRedraw(1);
}

// Goes from colour to name to list item. The search is linear and ignores case, so it does not
// depend on the byte-wise sort order.
void ColourRows::SyncNames(const RGB8& colour) const {
    if (!rgbTable) return;
    char name[80] = {};
    rgbTable->RGBToName(colour, name, sizeof name, 0);
    for (int i = 0; i < 256; ++i)
        if (strcasecmp(rgbTable->entries[m_sorted[i]].name, name) == 0) {
            m_namesList->SetCurItem(unsigned(i));
            return;
        }
    m_namesList->SetCurItem(0xFFFFFFFFu);
}

bool ColourRows::SelectedColour(RGB8& colour) const {
    unsigned at = 0;
    // The bound check protects m_sorted from an index beyond its 256 entries. The caller's colour
    // is untouched whenever the result is false.
    if (!m_namesList->GetCurItem(&at, nullptr, 0) || at >= 256 || !rgbTable) return false;
    short ok = 0;
    const RGB8 c = rgbTable->IndexToRGB(m_sorted[at], &ok);
    if (!ok) return false;
    colour = c;
    return true;
}

void ColourRows::InvalidateSwatch(short erase) const {
    if (m_dialog->GetSysObj()) SYS_InvalidateRect(m_dialog->GetSysObj(), m_swatch, erase);
}

void ColourRows::PaintSwatch(const RGB8& colour) const {
    G2D_setRGBcolor(colour);
    G2D_rect(2, m_swatch.left, m_swatch.top, m_swatch.right, m_swatch.bottom, 0);
    // Both calls use the same rectangle, so the black one has to come second to stay visible.
    G2D_setRGBcolor(RGB8(0, 0, 0));
    G2D_rect(5, m_swatch.left, m_swatch.top, m_swatch.right, m_swatch.bottom, 0);
}

short ColourRows::ChannelEvent(unsigned id, kvoEvent& event, RGB8& colour, short echo[3],
                               Typed typed, const std::function<void()>& commit) const {
    const short reason = event.Reason();
    for (int k = 0; k < 3; ++k) {
        const unsigned edit = Field(k);
        if (id == edit && reason == kEvTextChange) {
            // The slider branch below writes the field itself, and the change report from that
            // write comes back here. Swallowing it keeps a drag from committing at every move and
            // from writing the slider back.
            if (echo[k]) {
                echo[k] = 0;
            } else {
                unsigned v = 0;
                // Typing 300 stores 44 (300 & 255) with kLowBits and 255 with kClamp; the slider
                // goes to 255 in both cases. A field that cannot be read counts as 0.
                if (typed == Typed::kLowBits) {
                    unsigned short u = 0;
                    short negative = 0;
                    auto* field = static_cast<kvoEditControl*>(m_dialog->FindCtl(edit));
                    if (!field || !field->GetText(&u, 1, &negative)) u = 0;
                    v = u;
                    SHPAGE_Channel(colour, k) = static_cast<unsigned char>(v & 0xFF);
                } else {
                    if (!m_dialog->GetControlText(edit, &v)) v = 0;
                    SHPAGE_Channel(colour, k) = static_cast<unsigned char>(std::min(v, 255u));
                }
                m_sliders[k]->SetValue(static_cast<unsigned short>(std::min(v, 255u)));
                InvalidateSwatch(0);
                SyncNames(colour);
                commit();
            }
            event.SetHandled();
            return 1;
        }
        if (id == edit + 1 && reason >= 0x900 && reason <= 0x908) {
            // The end of a drag keeps the colour the last move left, commits it and returns 0
            // without marking the event handled.
            if (reason == kEvPageValDrop) {
                SyncNames(colour);
                commit();
                return 0;
            }
            unsigned short v = 0;
            m_sliders[k]->GetValue(v);
            // Has to be set before the field is written, because the change report may arrive
            // during that call.
            echo[k] = 1;
            SHPAGE_Channel(colour, k) = static_cast<unsigned char>(std::min<unsigned>(v, 255u));
            m_dialog->SetControlText(edit, static_cast<unsigned>(SHPAGE_Channel(colour, k)));
            // A write that raised no change report leaves no echo behind.
            echo[k] = 0;
            event.SetHandled();
            InvalidateSwatch(0);
            return 1;
        }
    }
    return -1;
}
