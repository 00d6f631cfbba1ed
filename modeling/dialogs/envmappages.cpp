// The environment-map editor's pages and what each writes into the map when it commits.

#include "modeling/dialogs/envmappages.h"

#include "modeling/base/istring/istring.h"
#include "modeling/base/strutil.h"
#include "modeling/dialogs/envmapdlg.h"
#include "modeling/dialogs/filesdropdown.h"
#include "modeling/display/envmap.h"
#include "modeling/display/rgbtable.h"
#include "modeling/macfiles/sys_alert.h"
#include "modeling/macfiles/sys_controls.h"
#include "modeling/macfiles/sys_cursor.h"
#include "modeling/macfiles/sys_draw2d.h"
#include "modeling/ui/ctrlbtn.h"
#include "modeling/ui/ctrledit.h"
#include "modeling/ui/ctrllist.h"
#include "modeling/ui/ctrlslider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

constexpr unsigned kControlStyle = 0x10000000u;

// Tests group and reason but no control id, so the branch that uses it takes a paint event
// whatever id it arrives with.
bool IsPaint(const kvoEvent& event) {
    return event.Group() == 1 && event.Reason() == 260;
}

// Both ends are included, and so is 0x906, the report on which the pages commit. Callers therefore
// have to single that one out themselves.
bool IsSlider(short reason) {
    return reason >= 0x900 && reason <= 0x908;
}

} // namespace

// ---- the family ----

kvoCtrlEMPage::kvoCtrlEMPage(kvoEnvMapDlg* dlg, unsigned id, const char* tag, unsigned userData)
    : kvoCtlPage(dlg, id, tag, userData), m_dlg(dlg) {}

// A null name is stored as the empty string, and the copy is bounded by the size of the member
// array.
void kvoCtrlEMPage::SetArgName(const char* name) {
    STR_NZCopy(m_argName, name ? name : "", sizeof m_argName);
}

// Hands out the dialog's own map by reference, so whatever a page writes in its commit lands in
// the map being edited.
EnvMap& kvoCtrlEMPage::Map() const {
    return m_dlg->Map();
}

// ---- two values ----

kvoFloatCtrlEMPage::kvoFloatCtrlEMPage(kvoEnvMapDlg* dlg) : kvoCtrlEMPage(dlg, 2, "Float", 0) {
    // Registered with the page, which adds them to the dialog, hidden.
    auto add = [this](kvoControl* c) { AddControl(c, 0); };
    // The ids pair up: field 1023 goes with slider 1024 and field 1025 with slider 1026.
    // DispatchEvent relies on this pairing to find the partner of the control that reported.
    add(new kvoTextControl(m_dlg, 1060, 0, "U", kvoRect(313, 50, 323, 69)));
    add(new kvoFloatControl(m_dlg, 1023, 0, 0.0, kvoRect(328, 46, 452, 69)));
    add(m_sliders[0] = new kvoSliderControl(m_dlg, 1024, kControlStyle, kvoRect(313, 74, 452, 98)));
    add(new kvoTextControl(m_dlg, 1061, 0, "V", kvoRect(313, 104, 323, 123)));
    add(new kvoFloatControl(m_dlg, 1025, 0, 0.0, kvoRect(328, 100, 452, 123)));
    add(m_sliders[1] =
            new kvoSliderControl(m_dlg, 1026, kControlStyle, kvoRect(313, 128, 452, 152)));
}

// An open end discards the value passed for it and uses -1000 or 1000 instead. This happens before
// the increments are worked out, because they are fractions of the final span: 0 to 10 gives a
// step of 0.5 and a page of 2.
void kvoFloatCtrlEMPage::SetMinMaxRange(double minimum, short openMin, double maximum,
                                        short openMax) {
    if (!m_sliders[0]) return;
    if (openMin) minimum = -1000;
    if (openMax) maximum = 1000;
    m_sliders[0]->SetMinMax(minimum, maximum, 140);
    m_sliders[0]->SetStepIncr((maximum - minimum) / 20);
    m_sliders[0]->SetPageIncr((maximum - minimum) / 5);
}

short kvoFloatCtrlEMPage::DispatchEvent(unsigned id, kvoEvent& event) {
    const short reason = event.Reason();
    if ((id == 1023 || id == 1025) && reason == 0x800) {
        kvoControl* edit = m_dlg->FindCtl(id);
        // Only text that was not set by the program counts as typing. Without this test, the text
        // that the slider branch writes below would come back here, move the slider again and
        // commit in the middle of a drag.
        if (edit && !edit->QryAPISetText()) {
            // The slider takes only a value that could be read and is finite, so infinity and NaN
            // do not reach it.
            double v = 0;
            if (m_dlg->GetControlText(id, &v) && std::isfinite(v))
                m_sliders[id == 1023 ? 0 : 1]->SetValue(v);
            CommitChange();
        }
        event.SetHandled();
        return 1;
    }
    // Has to come before the general slider branch, whose range also covers 0x906; otherwise the
    // end of a slider change would only refresh the text and not commit.
    if ((id == 1024 || id == 1026) && reason == 0x906) {
        CommitChange();
        return 0;
    }
    // The remaining slider reports just mirror the position into the paired field. The map is left
    // alone until 0x906 arrives.
    if ((id == 1024 || id == 1026) && IsSlider(reason) && reason != 0x900) {
        double v = 0;
        m_sliders[id == 1024 ? 0 : 1]->GetValue(v);
        m_dlg->SetControlText(id == 1024 ? 1023 : 1025, v, 3, 0);
        event.SetHandled();
        return 1;
    }
    return 0;
}

// ---- plain colour ----

kvoColorCtrlEMPage::kvoColorCtrlEMPage(kvoEnvMapDlg* dlg)
    : kvoCtrlEMPage(dlg, 3, "Color", 0),
      m_colour(dlg->Map().red, dlg->Map().green, dlg->Map().blue) {
    // Registered with the page, which adds them to the dialog, hidden.
    auto add = [this](kvoControl* c) { AddControl(c, 0); };
    add(m_names = new kvoDropDownControl(m_dlg, kNames, kControlStyle, kvoRect(313, 46, 452, 212)));
    const unsigned labels[3] = {2860, 2861, 2862};
    for (int k = 0; k < 3; ++k) {
        const short top = short(71 + 25 * k);
        // Ids go in threes around the field: label one below, slider one above. For k = 1 the
        // field is kRed + 3, its label kRed + 2, its slider kRed + 4, and the row starts at 71 +
        // 25 = 96.
        const unsigned edit = kRed + 3u * unsigned(k);
        add(new kvoTextControl(m_dlg, edit - 1, 0, SS_Text(labels[k]).c_str(),
                               kvoRect(313, short(top + 3), 326, short(top + 16))));
        add(new kvoEditControl(m_dlg, edit, 0, "", kvoRect(329, top, 361, short(top + 21))));
        kvoSliderControl* s = new kvoSliderControl(m_dlg, edit + 1, kControlStyle,
                                                   kvoRect(362, top, 452, short(top + 23)));
        // The range is that of one colour byte. The casts keep these calls on the unsigned short
        // form of the slider functions, where the two-value page works in doubles.
        s->SetMinMax(static_cast<unsigned short>(0), static_cast<unsigned short>(255));
        s->SetStepIncr(static_cast<unsigned short>(4));
        s->SetPageIncr(static_cast<unsigned short>(32));
        add(m_sliders[k] = s);
    }
    for (int k = 0; k < 3; ++k) {
        m_sliders[k]->SetValue(static_cast<unsigned short>(Component(k)));
        // Written by the program: the field's change is not typing.
        m_echo[k] = 1;
        m_dlg->SetControlText(kRed + 3u * unsigned(k), static_cast<unsigned>(Component(k)));
        // DispatchEvent clears the flag only if a change report actually arrives. One left
        // standing would swallow the user's first edit of this field.
        m_echo[k] = 0;
    }
    // m_order maps a row of the drop-down to an index in the colour table. It starts as the
    // identity and is then sorted by name, so if row 0 shows entry 17, m_order[0] is 17. Rows must
    // be added in this same order, or picking a name would give another colour.
    for (int i = 0; i < 256; ++i)
        m_order[i] = i;
    if (rgbTable)
        std::sort(m_order, m_order + 256, [](int a, int b) {
            return std::strcmp(rgbTable->entries[a].name, rgbTable->entries[b].name) < 0;
        });
    // Redrawing is off while the 256 rows go in and the current one is selected.
    m_names->SetRedraw(0);
    for (int i : m_order)
        m_names->AddItem(rgbTable ? rgbTable->entries[i].name : "", 0);
    _SyncDropDown();
    InvalidateSwatch(0);
    m_names->SetRedraw(1);
}

// Returns a reference so that callers can also write the channel. Any k other than 0 or 1 means
// blue.
unsigned char& kvoColorCtrlEMPage::Component(int k) {
    return k == 0 ? m_colour.red : k == 1 ? m_colour.green : m_colour.blue;
}

// Does nothing while the dialog has no system object, so the constructor may call it as well.
void kvoColorCtrlEMPage::InvalidateSwatch(short erase) const {
    if (m_dlg->GetSysObj()) SYS_InvalidateRect(m_dlg->GetSysObj(), m_swatch, erase);
}

// Finds the row by the name of the current colour, ignoring case, rather than by table index. If
// names repeat, the first in sorted order wins. When nothing matches, the position is set to
// 0xFFFFFFFF. Needs the rows to be filled already.
void kvoColorCtrlEMPage::_SyncDropDown() {
    if (!rgbTable) return;
    char name[80] = {};
    rgbTable->RGBToName(m_colour, name, sizeof name, 0);
    for (int i = 0; i < 256; ++i)
        if (strcasecmp(rgbTable->entries[m_order[i]].name, name) == 0) {
            m_names->SetCurItem(unsigned(i));
            return;
        }
    m_names->SetCurItem(0xFFFFFFFFu);
}

// Leaves m_echo unset, so a change report from these writes is treated like typing: it updates the
// slider and commits.
void kvoColorCtrlEMPage::ShowComponents() {
    for (int k = 0; k < 3; ++k)
        m_dlg->SetControlText(kRed + 3u * unsigned(k), static_cast<unsigned>(Component(k)));
}

short kvoColorCtrlEMPage::Activate(short show, short focus) {
    kvoCtlPage::Activate(show, focus);
    m_dlg->SetHelpText("Color. Range: [0, 0, 0] to [255, 255, 255]");
    ShowComponents();
    // On hiding, the swatch area is invalidated with erase. The paint branch draws nothing for an
    // inactive page, so the old colour would otherwise stay on screen.
    InvalidateSwatch(show ? 0 : 1);
    return 1;
}

short kvoColorCtrlEMPage::DispatchEvent(unsigned id, kvoEvent& event) {
    const short reason = event.Reason();
    if (IsPaint(event)) {
        if (IsActive()) {
            G2D_setRGBcolor(m_colour);
            G2D_rect(2, m_swatch.left, m_swatch.top, m_swatch.right, m_swatch.bottom, 0);
            G2D_setRGBcolor(RGB8(0, 0, 0));
            G2D_rect(5, m_swatch.left, m_swatch.top, m_swatch.right, m_swatch.bottom, 0);
        }
        event.SetHandled();
        return 1;
    }
    if (id == kNames && reason == short(0xE00)) {
        unsigned at = 0;
        // The bound on the row protects the lookup in m_order. A row that yields no colour leaves
        // the current one as it was.
        if (m_names->GetCurItem(&at, nullptr, 0) && at < 256 && rgbTable) {
            short ok = 0;
            const RGB8 c = rgbTable->IndexToRGB(m_order[at], &ok);
            if (ok) {
                // The whole colour is replaced before any field is written, so even the commit
                // caused by the first field already carries all three new channels.
                m_colour = c;
                // Each field's change report commits.
                ShowComponents();
                InvalidateSwatch(0);
            }
        }
        event.SetHandled();
        return 1;
    }
    for (int k = 0; k < 3; ++k) {
        const unsigned edit = kRed + 3u * unsigned(k);
        if (id == edit && reason == 0x800) {
            // A set flag marks a change written by the program. It is used up here, and the next
            // report counts as typing again.
            if (m_echo[k]) {
                m_echo[k] = 0;
            } else {
                unsigned v = 0;
                // Text that cannot be read as a number makes the channel 0 instead of keeping its
                // last value.
                if (!m_dlg->GetControlText(edit, &v)) v = 0;
                // A channel holds 0 to 255: more is the brightest, not its low eight bits.
                Component(k) = static_cast<unsigned char>(std::min(v, 255u));
                m_sliders[k]->SetValue(static_cast<unsigned short>(Component(k)));
                InvalidateSwatch(0);
                // Must precede the commit, which stores the drop-down's current row as the map's
                // colour choice.
                _SyncDropDown();
                CommitChange();
            }
            event.SetHandled();
            return 1;
        }
        if (id == edit + 1 && IsSlider(reason)) {
            // The drop-down is matched and the map written only on this report; moves before it
            // change just the page's colour, the field and the swatch.
            if (reason == 0x906) {
                _SyncDropDown();
                CommitChange();
                return 0;
            }
            unsigned short v = 0;
            m_sliders[k]->GetValue(v);
            // Set before the text is written, so that the field's report neither moves the slider
            // back nor commits during the drag.
            m_echo[k] = 1;
            Component(k) = static_cast<unsigned char>(std::min<unsigned>(v, 255u));
            m_dlg->SetControlText(edit, static_cast<unsigned>(Component(k)));
            event.SetHandled();
            InvalidateSwatch(0);
            return 1;
        }
    }
    return 0;
}

void kvoColorCtrlEMPage::CommitChange() {
    EnvMap& map = Map();
    map.red = m_colour.red;
    map.green = m_colour.green;
    map.blue = m_colour.blue;
    map.LoadColour();
    // What is stored is the row in the sorted list, not the table index. With no current row the
    // value 0xFFFFFFFF becomes -1 in the signed member.
    unsigned at = 0xFFFFFFFFu;
    if (!m_names->GetCurItem(&at, nullptr, 0)) at = 0xFFFFFFFFu;
    map.colorChoice = int32_t(at);
}

// ---- picture file ----

kvoStringCtrlEMPage::kvoStringCtrlEMPage(kvoEnvMapDlg* dlg) : kvoCtrlEMPage(dlg, 8, "String", 0) {
    m_files = new kvoFilesDropDownControl(m_dlg, kFiles, kControlStyle, kvoRect(313, 46, 452, 212),
                                          nullptr, 0, 0, 29, "");
    AddControl(m_files, 0);
}

short kvoStringCtrlEMPage::Activate(short show, short focus) {
    kvoCtlPage::Activate(show, focus);
    if (!show) return 1;
    m_dlg->SetHelpText(SS_Text(2878).c_str());
    // By name when the file is listed: files added since the map was saved move the positions.
    const std::string& name = Map().fileName;
    // The saved position is used only if the name is empty or not listed. A negative one is raised
    // to 0, so -1 selects the first row.
    if (name.empty() || !m_files->SetCurItem(name.c_str()))
        m_files->SetCurItem(unsigned(std::max<int32_t>(Map().fileChoice, 0)));
    return 1;
}

short kvoStringCtrlEMPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kFiles && event.Reason() == short(0xE00)) {
        CommitChange();
        return 0;
    }
    return 0;
}

void kvoStringCtrlEMPage::CommitChange() {
    EnvMap& map = Map();
    char text[256] = {};
    // No current item means no picture: the map drops the one it has and is reset to position 0
    // and the name "None".
    if (!m_files->GetCurItem(text, sizeof text)) {
        map.DropPicture();
        map.fileChoice = 0;
        map.fileName = "None";
        return;
    }
    // A file that cannot be found ends the commit before anything in the map is touched.
    if (ENVMAP_FindFile(text).empty()) return;
    // The cursor is remembered so it can be put back after the load, whether or not that succeeds.
    // A negative value means there is none to restore.
    const short cursor = SYS_LastCursor();
    SYS_SetCursor(15);
    const bool loaded = map.LoadFile(text);
    if (cursor >= 0) SYS_SetCursor(cursor);
    if (!loaded) {
        DLG_MessageBox(SS_Text(5555).c_str(), "Error", 1);
        unsigned at = 0;
        // Takes the file that failed to load out of the list, so it cannot be picked again. The
        // first two rows are never deleted.
        if (m_files->GetCurItem(&at, nullptr, 0) && at >= 2) m_files->DeleteItem(at);
        // The u suffix selects the overload that takes a position; a plain 0 could just as well
        // convert to a null name.
        m_files->SetCurItem(0u);
        map.fileChoice = 0;
        map.fileName = SS_Text(1877).substr(0, 4);
        return;
    }
    unsigned at = 0;
    m_files->GetCurItem(&at, nullptr, 0);
    // Both position and name are kept, since Activate looks for the name first and falls back on
    // the position.
    map.fileChoice = int32_t(at);
    map.fileName = text;
}

// ---- stripes ----

kvoThicknessCtrlEMPage::kvoThicknessCtrlEMPage(kvoEnvMapDlg* dlg)
    : kvoCtrlEMPage(dlg, 9, "THIKNESS", 0), m_mode(dlg->Map().attribute),
      m_thickness(dlg->Map().thickness), m_orientation(dlg->Map().orientation) {
    // The ids run on from kThinnest without a gap: i = 0 to 4 are the thicknesses, 5 and 6 the
    // orientations. The loops and the id arithmetic below depend on that. Row 4 starts at 46 + 80
    // = 126, while i = 5 is back at 46.
    for (unsigned i = 0; i < 7; ++i) {
        // The two orientation buttons stand where the first two thickness buttons are.
        const short row = short(i < 5 ? i : i - 5);
        kvoRadioBtnControl* b =
            new kvoRadioBtnControl(m_dlg, kThinnest + i, kControlStyle, SS_Text(5527 + i).c_str(),
                                   kvoRect(313, short(46 + 20 * row), 452, short(66 + 20 * row)));
        AddControl(b, 0);
    }
}

// Shows and hides the buttons one by one, because each mode uses only part of them: mode 0 the
// thicknesses, mode 1 the orientations. The two groups overlap on screen and must not be visible
// together.
short kvoThicknessCtrlEMPage::Activate(short show, short) {
    auto button = [this](unsigned id) {
        return static_cast<kvoRadioBtnControl*>(m_dlg->FindCtl(id));
    };
    if (!show) {
        for (unsigned id = kThinnest; id <= kVertical; ++id)
            m_dlg->HideControl(id);
        return 1;
    }
    for (unsigned id = kThinnest; id <= kVertical; ++id)
        button(id)->SetChecked(0);
    if (m_mode == 0) {
        m_dlg->SetHelpText(SS_Text(5536).c_str());
        for (unsigned id = kThinnest; id <= kVertical; ++id)
            m_dlg->ShowControl(id, id < kHorizontal);
        // -1 stands for not chosen yet and becomes the middle thickness. Only the page's copy
        // changes; the map gets it at the next commit.
        if (m_thickness == -1) m_thickness = 2;
        if (m_thickness >= 0 && m_thickness <= 4)
            button(kThinnest + unsigned(m_thickness))->SetChecked(1);
    } else if (m_mode == 1) {
        for (unsigned id = kThinnest; id <= kVertical; ++id)
            m_dlg->ShowControl(id, id >= kHorizontal);
        m_dlg->SetHelpText(SS_Text(5538).c_str());
        // As with the thickness, -1 means not chosen and defaults here to horizontal, which is
        // stored as 1, with vertical as 0.
        if (m_orientation == -1) m_orientation = 1;
        if (m_orientation == 1) button(kHorizontal)->SetChecked(1);
        if (m_orientation == 0) button(kVertical)->SetChecked(1);
    }
    return 1;
}

short kvoThicknessCtrlEMPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (event.Reason() != 0x700 || id < kThinnest || id > kVertical) return 0;
    // The thickness is the button's distance from the first one, so kThinnest + 3 gives 3. A click
    // changes one of the two settings and leaves the other as it was.
    if (id < kHorizontal)
        m_thickness = int(id - kThinnest);
    else
        m_orientation = id == kHorizontal ? 1 : 0;
    // Only the clicked button of the group stays checked.
    for (unsigned b = kThinnest; b <= kVertical; ++b)
        if (auto* r = static_cast<kvoRadioBtnControl*>(m_dlg->FindCtl(b)))
            r->SetChecked(b == id ? 1 : 0);
    CommitChange();
    return 0;
}

void kvoThicknessCtrlEMPage::CommitChange() {
    // The picture depends on thickness and orientation together, though the page shows only one of
    // them at a time. If the pair has no file name, or the file is not found, the map keeps its
    // picture and its settings.
    const char* name = ENVMAP_StripeFile(m_thickness, m_orientation);
    if (!name || ENVMAP_FindFile(name).empty()) return;
    EnvMap& map = Map();
    map.LoadFile(name);
    map.thickness = m_thickness;
    map.attribute = m_mode;
    map.orientation = m_orientation;
}
