// The environment-map editor's pages and what each writes into the map when it commits.

#include "interaction/dialogs/envmappages.h"

#include "foundation/base/strutil.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/envmapdlg.h"
#include "interaction/dialogs/filesdropdown.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/views/envmap.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_toolkit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

constexpr unsigned kControlStyle = 0x10000000u;

// The same test as in the dialog's DispatchEvent, which forwards such events to the current page.
bool IsPaint(const kvoEvent& event) {
    return event.Group() == 1 && event.Reason() == 260;
}

// Both ends belong to the range, nine reasons in all.
bool IsSlider(short reason) {
    return reason >= 0x900 && reason <= 0x908;
}

} // namespace

// ---- the family ----

kvoCtrlEMPage::kvoCtrlEMPage(kvoEnvMapDlg* dlg, unsigned id, const char* tag, unsigned userData)
    : kvoCtlPage(dlg, id, tag, userData), m_dlg(dlg) {}

// A null name is stored as an empty one, so ArgName always returns a terminated string.
void kvoCtrlEMPage::SetArgName(const char* name) {
    STR_NZCopy(m_argName, name ? name : "", sizeof m_argName);
}

// This is the dialog's working copy, not the opener's map: a page's writes reach the opener only
// after OK.
EnvMap& kvoCtrlEMPage::Map() const {
    return m_dlg->Map();
}

// ---- two values ----

kvoFloatCtrlEMPage::kvoFloatCtrlEMPage(kvoEnvMapDlg* dlg) : kvoCtrlEMPage(dlg, 2, "Float", 0) {
    // Registered with the page, which adds them to the dialog, hidden.
    auto add = [this](kvoControl* c) { AddControl(c, 0); };
    add(new kvoTextControl(m_dlg, 1060, 0, "U", kvoRect(313, 50, 323, 69)));
    add(new kvoFloatControl(m_dlg, 1023, 0, 0.0, kvoRect(328, 46, 452, 69)));
    add(m_sliders[0] = new kvoSliderControl(m_dlg, 1024, kControlStyle, kvoRect(313, 74, 452, 98)));
    add(new kvoTextControl(m_dlg, 1061, 0, "V", kvoRect(313, 104, 323, 123)));
    add(new kvoFloatControl(m_dlg, 1025, 0, 0.0, kvoRect(328, 100, 452, 123)));
    add(m_sliders[1] =
            new kvoSliderControl(m_dlg, 1026, kControlStyle, kvoRect(313, 128, 452, 152)));
}

void kvoFloatCtrlEMPage::SetMinMaxRange(double minimum, short openMin, double maximum,
                                        short openMax) {
    SHPAGE_SetFloatSliderRange(m_sliders[0], minimum, openMin, maximum, openMax);
}

// Keeps each number field and its slider in step, in both directions: field 1023 with slider 1024,
// field 1025 with slider 1026.
short kvoFloatCtrlEMPage::DispatchEvent(unsigned id, kvoEvent& event) {
    const short reason = event.Reason();
    if ((id == 1023 || id == 1025) && reason == kEvTextChange) {
        kvoControl* edit = m_dlg->FindCtl(id);
        // Text set by the program is skipped. Otherwise a slider's write into its field would come
        // back here and move the slider again.
        if (edit && !edit->QryAPISetText()) {
            // Text that does not read as a finite number leaves the slider where it was.
            double v = 0;
            if (m_dlg->GetControlText(id, &v) && std::isfinite(v))
                m_sliders[id == 1023 ? 0 : 1]->SetValue(v);
            CommitChange();
        }
        event.SetHandled();
        return 1;
    }
    if ((id == 1024 || id == 1026) && reason == kEvPageValDrop) {
        CommitChange();
        // Returning 0 without marking the event leaves it open to further handling, and the dialog
        // still sees the drop as an edit.
        return 0;
    }
    if ((id == 1024 || id == 1026) && IsSlider(reason) && reason != kEvValChange) {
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
      m_colour(dlg->Map().red, dlg->Map().green, dlg->Map().blue), m_rows(dlg, *this, kNames, 0) {
    // Field ids are three apart, so k = 0, 1, 2 gives 1029, 1032 and 1035, the values of kRed,
    // kGreen and kBlue.
    for (int k = 0; k < 3; ++k) {
        m_rows.Slider(k)->SetValue(static_cast<unsigned short>(Component(k)));
        // Written by the program: the field's change is not typing.
        m_echo[k] = 1;
        m_dlg->SetControlText(kRed + 3u * unsigned(k), static_cast<unsigned>(Component(k)));
        m_echo[k] = 0;
    }
    m_rows.Names()->SetRedraw(0);
    _SyncDropDown();
    InvalidateSwatch(0);
    m_rows.Names()->SetRedraw(1);
}

// Returns a reference into m_colour, so writing through it changes the page's colour. k runs from
// 0 for red to 2 for blue.
unsigned char& kvoColorCtrlEMPage::Component(int k) {
    return SHPAGE_Channel(m_colour, k);
}

void kvoColorCtrlEMPage::InvalidateSwatch(short erase) const {
    m_rows.InvalidateSwatch(erase);
}

void kvoColorCtrlEMPage::_SyncDropDown() {
    m_rows.SyncNames(m_colour);
}

// Leaves m_echo clear, unlike the constructor, so the fields' change reports are taken as typing
// and lead to a commit.
void kvoColorCtrlEMPage::ShowComponents() {
    for (int k = 0; k < 3; ++k)
        m_dlg->SetControlText(kRed + 3u * unsigned(k), static_cast<unsigned>(Component(k)));
}

short kvoColorCtrlEMPage::Activate(short show, short focus) {
    kvoCtlPage::Activate(show, focus);
    m_dlg->SetHelpText("Color. Range: [0, 0, 0] to [255, 255, 255]");
    ShowComponents();
    // When the page is being hidden the swatch is erased as well.
    InvalidateSwatch(show ? 0 : 1);
    return 1;
}

short kvoColorCtrlEMPage::DispatchEvent(unsigned id, kvoEvent& event) {
    const short reason = event.Reason();
    if (IsPaint(event)) {
        // An inactive page draws nothing, yet the paint event still counts as handled.
        if (IsActive()) m_rows.PaintSwatch(m_colour);
        event.SetHandled();
        return 1;
    }
    if (id == kNames && reason == short(kEvSelChange)) {
        if (m_rows.SelectedColour(m_colour)) {
            // Each field's change report commits.
            ShowComponents();
            InvalidateSwatch(0);
        }
        event.SetHandled();
        return 1;
    }
    // A negative result means the event was not for a channel's field or slider. The commit is
    // handed over as a callback, to run once m_colour has its new value.
    const short channel = m_rows.ChannelEvent(
        id, event, m_colour, m_echo, ColourRows::Typed::kClamp, [this] { CommitChange(); });
    if (channel >= 0) return channel;
    return 0;
}

void kvoColorCtrlEMPage::CommitChange() {
    EnvMap& map = Map();
    map.red = m_colour.red;
    map.green = m_colour.green;
    map.blue = m_colour.blue;
    // The picture is made from the map's colour, so the three channels must be stored first.
    map.LoadColour();
    unsigned at = 0xFFFFFFFFu;
    // Without a selected name the index is all ones, which is stored as a colorChoice of -1.
    if (!m_rows.Names()->GetCurItem(&at, nullptr, 0)) at = 0xFFFFFFFFu;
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
    // Hiding needs no more than the base call; the help text and the selection matter only on
    // show.
    if (!show) return 1;
    m_dlg->SetHelpText(SS_Text(kStr2878_PictureReflectedBySurfaces).c_str());
    // By name when the file is listed: files added since the map was saved move the positions.
    const std::string& name = Map().fileName;
    // An empty or unlisted name falls back to the saved position, with a negative one raised to 0.
    if (name.empty() || !m_files->SetCurItem(name.c_str()))
        m_files->SetCurItem(unsigned(std::max<int32_t>(Map().fileChoice, 0)));
    return 1;
}

short kvoStringCtrlEMPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kFiles && event.Reason() == short(kEvSelChange)) {
        // The 0 returned below does not lose the edit: the dialog goes by the selection reason and
        // marks the preview itself.
        CommitChange();
        return 0;
    }
    return 0;
}

// Loads the selected file into the map and records its name and position. With nothing selected
// the picture is dropped; with a name that finds no file the map keeps what it had.
void kvoStringCtrlEMPage::CommitChange() {
    EnvMap& map = Map();
    char text[256] = {};
    if (!m_files->GetCurItem(text, sizeof text)) {
        map.DropPicture();
        map.fileChoice = 0;
        map.fileName = "None";
        return;
    }
    if (ENVMAP_FindFile(text).empty()) return;
    const short cursor = SYS_LastCursor();
    SYS_SetCursor(15);
    const bool loaded = map.LoadFile(text);
    // A negative value means there is no earlier cursor to put back.
    if (cursor >= 0) SYS_SetCursor(cursor);
    if (!loaded) {
        DLG_MessageBox(SS_Text(kStr5555_ImageCouldNotBe).c_str(), "Error", 1);
        unsigned at = 0;
        // A file that fails to load is taken off the list so that it cannot be picked again. The
        // first two rows, 0 and 1, are never deleted here.
        if (m_files->GetCurItem(&at, nullptr, 0) && at >= 2) m_files->DeleteItem(at);
        m_files->SetCurItem(0u);
        map.fileChoice = 0;
        map.fileName = SS_Text(kStr1877_None).substr(0, 4);
        return;
    }
    unsigned at = 0;
    m_files->GetCurItem(&at, nullptr, 0);
    map.fileChoice = int32_t(at);
    map.fileName = text;
}

// ---- stripes ----

kvoThicknessCtrlEMPage::kvoThicknessCtrlEMPage(kvoEnvMapDlg* dlg)
    : kvoCtrlEMPage(dlg, 9, "THIKNESS", 0), m_mode(dlg->Map().attribute),
      m_thickness(dlg->Map().thickness), m_orientation(dlg->Map().orientation) {
    // Buttons 1053 to 1057 are the five thicknesses, 1058 and 1059 the orientations; their text
    // ids run in the same order. Button i = 5 gets row 0 and so the top edge 46, the same place as
    // i = 0. The two sets overlap, so Activate must show just one of them.
    for (unsigned i = 0; i < 7; ++i) {
        // The two orientation buttons stand where the first two thickness buttons are.
        const short row = short(i < 5 ? i : i - 5);
        kvoRadioBtnControl* b = new kvoRadioBtnControl(
            m_dlg, kThinnest + i, kControlStyle, SS_Text(kStr5527_Thinnest + i).c_str(),
            kvoRect(313, short(46 + 20 * row), 452, short(66 + 20 * row)));
        AddControl(b, 0);
    }
}

// Does not call the base version, because which buttons appear depends on the mode. SetMode has to
// come first.
short kvoThicknessCtrlEMPage::Activate(short show, short) {
    auto button = [this](unsigned id) {
        return static_cast<kvoRadioBtnControl*>(m_dlg->FindCtl(id));
    };
    if (!show) {
        for (unsigned id = kThinnest; id <= kVertical; ++id)
            m_dlg->HideControl(id);
        return 1;
    }
    // Clears all seven, since a click in the other mode may have left a button checked.
    for (unsigned id = kThinnest; id <= kVertical; ++id)
        button(id)->SetChecked(0);
    if (m_mode == 0) {
        m_dlg->SetHelpText(SS_Text(kStr5536_WidthOfStripes).c_str());
        for (unsigned id = kThinnest; id <= kVertical; ++id)
            m_dlg->ShowControl(id, id < kHorizontal);
        // An unset thickness of -1 becomes 2, the middle button, 1055. The dialog commits right
        // after activation, so this default can reach the map without a click.
        if (m_thickness == -1) m_thickness = 2;
        if (m_thickness >= 0 && m_thickness <= 4)
            button(kThinnest + unsigned(m_thickness))->SetChecked(1);
    } else if (m_mode == 1) {
        for (unsigned id = kThinnest; id <= kVertical; ++id)
            m_dlg->ShowControl(id, id >= kHorizontal);
        m_dlg->SetHelpText(SS_Text(kStr5538_DirectionOfStripes).c_str());
        // An unset orientation becomes 1, horizontal; 0 is vertical.
        if (m_orientation == -1) m_orientation = 1;
        if (m_orientation == 1) button(kHorizontal)->SetChecked(1);
        if (m_orientation == 0) button(kVertical)->SetChecked(1);
    }
    return 1;
}

short kvoThicknessCtrlEMPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (event.Reason() != kEvRadioClick || id < kThinnest || id > kVertical) return 0;
    // Thickness is the distance from the first button: id 1056 gives 3. The orientation ids run
    // the other way, 1058 storing 1 and 1059 storing 0.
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

// One file stands for a thickness and an orientation together, so the page keeps both values
// whichever one is being edited. If the pair has no file name, or the file is not found, the map
// stays entirely unchanged.
void kvoThicknessCtrlEMPage::CommitChange() {
    const char* name = ENVMAP_StripeFile(m_thickness, m_orientation);
    if (!name || ENVMAP_FindFile(name).empty()) return;
    EnvMap& map = Map();
    map.LoadFile(name);
    map.thickness = m_thickness;
    map.attribute = m_mode;
    map.orientation = m_orientation;
}
