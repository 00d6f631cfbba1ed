// The zebra and normal plot settings dialog.
#include "interaction/dialogs/zebradlg.h"

#include "display/views/surfanal.h"
#include "display/views/zebra.h"
#include "foundation/base/kvolist.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/events/events.h"
#include "model/entities/entlistextents.h"
#include "model/globals/globals.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>

namespace {

// Edits a zebra plot's stripes, axis and two colours while the drawing stays in view. Controls
// change copies held by the dialog and set m_pending; CheckForUpdate later writes all the copies
// to the plot in one go and asks for a redraw. The handlers stop the timer while they change the
// copies, so an update does not meet a half-made change. The dialog lives on the stack of
// DLG_ZebraSettings, whose event loop runs until closing sets NewOption.
kvoNamedColorPicker::Ids PickerIds() {
    using D = kvoZebraSettingsDlgC;
    return {D::kNames,
            {111, 114, 117},
            {D::kRed, D::kGreen, D::kBlue},
            {D::kRedSlider, D::kGreenSlider, D::kBlueSlider}};
}

// Any axis other than 1 or 2 counts as X. CheckForUpdate does the reverse mapping.
unsigned DirectionOf(short axis) {
    return axis == 1   ? kvoZebraSettingsDlgC::kAxisY
           : axis == 2 ? kvoZebraSettingsDlgC::kAxisZ
                       : kvoZebraSettingsDlgC::kAxisX;
}

// A missing control, or one that is not a radio button, is ignored.
void Check(kvoDialog& d, unsigned id, short on) {
    if (auto* r = dynamic_cast<kvoRadioBtnControl*>(d.FindCtl(id))) r->SetChecked(on);
}

} // namespace

// Copies the plot's values, so nothing reaches the plot before the first update. The plot is kept
// by pointer and must outlive the dialog. In m_radii, entry 0 is the ratio and entries 1 to 3 are
// the radii for the X, Y and Z axes, all starting at the plot's own radius.
kvoZebraSettingsDlgC::kvoZebraSettingsDlgC(const char* title, CZebraPlotData& plot,
                                           kvoList* entities, unsigned flagsA, unsigned flagsB)
    : kvoUpdateTimerDlgC(kvoIdDialog, title, kvoRect(50, 50, 280, 265), 1, "ZebraNormPlotSettings",
                         flagsA, flagsB),
      m_stripes(plot.NumStripes()), m_dir(DirectionOf(plot.GetAxis(nullptr))),
      m_radius(plot.Radius()),
      m_centre(plot.centre), m_radii{plot.Ratio(), plot.Radius(), plot.Radius(), plot.Radius()},
      m_stripe(plot.dark), m_back(plot.light), m_picker(PickerIds()), m_edited(&m_stripe),
      m_editedSwatch(&m_stripeSwatch), m_entities(entities), m_plot(&plot) {
    PlaceBesideDrawing();
    auto text = [this](unsigned id, unsigned caption, kvoRect r) {
        AddControl(new kvoTextControl(this, id, 4, SS_Text(caption).c_str(), r));
    };
    text(101, 3598, kvoRect(8, 7, 115, 24));
    AddControl(new kvoEditControl(this, kStripes, 0, "", kvoRect(120, 4, 150, 27)));
    AddControl(new kvoGroupControl(this, 103, 0, SS_Text(kStr3599_StripeDirection).c_str(),
                                   kvoRect(4, 29, 226, 65)));
    AddControl(new kvoRadioBtnControl(this, kAxisX, 0x20000000u, SS_Text(kStr2296_XAxis).c_str(),
                                      kvoRect(8, 43, 77, 63)));
    AddControl(new kvoRadioBtnControl(this, kAxisY, 0, SS_Text(kStr2297_YAxis).c_str(),
                                      kvoRect(80, 43, 149, 63)));
    AddControl(new kvoRadioBtnControl(this, kAxisZ, 0, SS_Text(kStr2298_ZAxis).c_str(),
                                      kvoRect(152, 43, 221, 63)));
    AddControl(new kvoRadioBtnControl(this, kStripeColour, 0x20000000u,
                                      SS_Text(kStr3600_Stripes).c_str(),
                                      kvoRect(46, 87, 104, 104)));
    AddControl(new kvoRadioBtnControl(this, kBackColour, 0, SS_Text(kStr3601_Background).c_str(),
                                      kvoRect(134, 87, 222, 104)));
    const kvoRect labels[3] = {{16, 137, 56, 154}, {16, 162, 56, 179}, {16, 187, 56, 204}};
    const kvoRect fields[3] = {{61, 134, 91, 157}, {61, 159, 91, 182}, {61, 184, 91, 207}};
    const kvoRect sliders[3] = {{96, 136, 214, 155}, {96, 161, 214, 180}, {96, 186, 214, 205}};
    m_picker.AddControls(*this, kvoRect(16, 110, 214, 215), labels, fields, sliders);
    AddControl(new kvoGroupControl(this, 107, 0, SS_Text(kStr3602_Colours).c_str(),
                                   kvoRect(4, 69, 226, 211)));

    // The box starts inside out, so if no extents are filled in, the lo <= hi test below fails.
    double lo[3] = {1e12, 1e12, 1e12}, hi[3] = {-1e12, -1e12, -1e12};
    if (m_entities && m_entities->Qty() > 0)
        ENTLIST_ListExtents(m_entities, 1, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
    // Without extents (no entities, or none with a size) the plot keeps its own centre and
    // radius rather than one centred on the origin and 1e12 wide.
    if (lo[0] <= hi[0] && lo[1] <= hi[1] && lo[2] <= hi[2]) {
        m_centre = Pt3D((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
        const double hx = hi[0] - m_centre.x, hy = hi[1] - m_centre.y, hz = hi[2] - m_centre.z;
        // Each axis uses half the diagonal of the box across the other two, enlarged by half. For
        // half sizes 10, 3 and 4 the X radius is 1.5 * 5 = 7.5.
        m_radii[1] = 1.5 * std::sqrt(hy * hy + hz * hz);
        m_radii[2] = 1.5 * std::sqrt(hx * hx + hz * hz);
        m_radii[3] = 1.5 * std::sqrt(hx * hx + hy * hy);
    }
    // Until this is set, DispatchEvent hands events straight to the base class, so those raised
    // while controls are being added do not reach the handlers.
    m_built = true;
}

kvoZebraSettingsDlgC::~kvoZebraSettingsDlgC() {
    SavePosition();
}

// Relies on the three axis ids being consecutive. An id outside them changes nothing. The radius
// moves with the axis, and the result is 0, 1 or 2.
unsigned kvoZebraSettingsDlgC::_SetStripeDir(unsigned id) {
    if (id >= kAxisX && id <= kAxisZ) {
        m_dir = id;
        m_radius = m_radii[1 + (id - kAxisX)];
    }
    return m_dir - kAxisX;
}

// Points the editing at the stripe or the background colour. Any other id, such as the 0 passed by
// Open, keeps the mode and only refreshes the controls. The pointers are set first because the
// calls below work on the colour being edited.
void kvoZebraSettingsDlgC::_SetColorMode(unsigned id) {
    if (id == kStripeColour || id == kBackColour) m_mode = id;
    m_edited = m_mode == kStripeColour ? &m_stripe : &m_back;
    m_editedSwatch = m_mode == kStripeColour ? &m_stripeSwatch : &m_backSwatch;
    _SyncDropDown();
    _ColorNameSelChange();
}

// Does not set m_pending: switching between the two colours changes nothing in the plot, so the
// caller sets it when a name was really chosen.
void kvoZebraSettingsDlgC::_ColorNameSelChange() {
    if (m_picker.ChosenColour(*this, m_edited))
        kvoNamedColorPicker::InvalidateSwatch(*this, *m_editedSwatch);
    m_picker.ShowChannels(*this, *m_edited);
}

void kvoZebraSettingsDlgC::Open() {
    Check(*this, kAxisX, 1);
    m_picker.FillNames(*this);
    SetControlText(kStripes, static_cast<int>(m_stripes));
    for (unsigned id = kAxisX; id <= kAxisZ; ++id)
        Check(*this, id, id == m_dir ? 1 : 0);
    Check(*this, kStripeColour, m_mode == kStripeColour ? 1 : 0);
    Check(*this, kBackColour, m_mode == kBackColour ? 1 : 0);
    // Takes the radius computed from the extents for the current axis, in place of the one copied
    // from the plot.
    _SetStripeDir(m_dir);
    _SetColorMode(0);
}

// Does nothing unless a change is pending, so timer ticks without an edit cost no redraw.
void kvoZebraSettingsDlgC::CheckForUpdate(short) {
    if (!m_pending || !m_plot) return;
    // A negative count is a request for the ratio, in hundredths and at most 1: -50 gives 0.5 and
    // -250 gives 1. The stripe count is then taken back from the plot and shown again.
    if (m_stripes < 0) {
        m_radii[0] = std::min(-double(m_stripes) / 100.0, 1.0);
        m_stripes = m_plot->NumStripes();
        SetControlText(kStripes, static_cast<int>(m_stripes));
    } else {
        m_plot->SetNumStripes(m_stripes);
    }
    m_plot->SetAxis(m_dir == kAxisY ? 1 : m_dir == kAxisZ ? 2 : 0);
    m_plot->dark = m_stripe;
    m_plot->light = m_back;
    m_plot->SetRadius(m_radius);
    m_plot->centre = m_centre;
    m_plot->SetRatio(m_radii[0]);
    // Returns to the static mode after event 264 may have switched to the dynamic one.
    RenderOptions.renderMode = RenderOptions.staticMode;
    if (globals && globals->m_curWindow >= 0) SYS_InvalidRect(globals->m_curWindow, 0, 0, -1, -1);
    // Cleared last, so a flag raised by the steps above does not start another update.
    m_pending = 0;
}

// The sign and the fraction are dropped, so -12.7 reads as 12. Large values wrap at 65536: 70000
// becomes 4464, and 65486 becomes -50, which the update takes as a ratio of 0.5. Text that cannot
// be read leaves the count unchanged.
void kvoZebraSettingsDlgC::StripesTyped() {
    double v = 0;
    if (!GetControlText(kStripes, &v) || !std::isfinite(v)) return;
    // Whole and non-negative, kept in 16 bits: 32768 and above read as the ratio requests the
    // update knows.
    const short n = static_cast<short>(
        static_cast<unsigned short>(std::fmod(std::floor(std::fabs(v)), 65536.0)));
    kvoControl* field = FindCtl(kStripes);
    // Text set by the program is only recorded. Marking it pending would make the update's own
    // rewrite of the field start another update.
    if (field && field->QryAPISetText()) {
        // Zero is ignored when typed by the user, so the plot keeps its last count.
        m_stripes = n;
    } else if (n != m_stripes && n != 0) {
        m_stripes = n;
        m_pending = 1;
    }
}

// Takes a typed colour channel into the edited colour and brings the slider, swatch and colour
// name into line. Unreadable text is ignored.
void kvoZebraSettingsDlgC::ChannelTyped(int channel) {
    unsigned v = 0;
    if (!kvoNamedColorPicker::ReadChannel(*this, m_picker.FieldId(channel), &v)) return;
    kvoControl* field = FindCtl(m_picker.FieldId(channel));
    // The program wrote this text, so the colour already holds the value and only the slider has
    // to follow.
    if (field && field->QryAPISetText()) {
        m_picker.SetSlider(*this, channel, v);
        return;
    }
    unsigned char& c = kvoNamedColorPicker::Channel(*m_edited, channel);
    // An unchanged value must not start an update.
    if (v == c) return;
    c = static_cast<unsigned char>(v);
    m_picker.SetSlider(*this, channel, v);
    kvoNamedColorPicker::InvalidateSwatch(*this, *m_editedSwatch);
    _SyncDropDown();
    m_pending = 1;
}

// While a drag goes on the timer stays off, so the plot is not redrawn at each step, though the
// number and the swatch follow the slider.
void kvoZebraSettingsDlgC::Slider(int channel, unsigned reason) {
    m_timer.Disable();
    // This reason only brings the colour name up to date and restarts the timer; it reads no value
    // and marks nothing pending.
    if (reason == kEvPageValDrop) {
        _SyncDropDown();
        m_timer.Enable(1);
        return;
    }
    unsigned v = 0;
    if (m_picker.SliderValue(*this, channel, &v)) {
        kvoNamedColorPicker::Channel(*m_edited, channel) = static_cast<unsigned char>(v);
        SetControlText(m_picker.FieldId(channel), static_cast<unsigned int>(v));
    }
    // A drag only moves the channel; the value change at its end starts the update.
    if (reason == kEvValChange) {
        _SyncDropDown();
        m_pending = 1;
        m_timer.Enable(1);
    }
    kvoNamedColorPicker::InvalidateSwatch(*this, *m_editedSwatch);
}

// Handles the dialog's own events, as opposed to those of its controls.
void kvoZebraSettingsDlgC::Own(unsigned reason, kvoEvent& event) {
    switch (reason) {
    case 257:
        Open();
        event.SetHandled();
        break;
    case 259:
        Unmanage();
        event.SetHandled();
        // Ends the event loop in DLG_ZebraSettings.
        NewOption = 1;
        break;
    case 260: {
        // The event is not marked handled, so it goes on to the base class after the swatches are
        // painted.
        const RGB8 colours[2] = {m_stripe, m_back};
        const kvoRect swatches[2] = {m_stripeSwatch, m_backSwatch};
        kvoNamedColorPicker::PaintSwatches(*this, colours, swatches, 2);
        break;
    }
    case 264:
        m_timer.Disable();
        if (RenderOptions.dynamicMode != RenderOptions.renderMode)
            RenderOptions.renderMode = RenderOptions.dynamicMode;
        // The pending update also puts the render mode back to static once the timer runs it.
        m_pending = 1;
        m_timer.Enable(1);
        break;
    default:
        break;
    }
}

short kvoZebraSettingsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!m_built) return kvoDialog::DispatchEvent(id, event);
    // Going through unsigned short keeps a 16-bit reason from being sign-extended, so it compares
    // correctly with the constants.
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    const int field = m_picker.FieldChannel(id), slider = m_picker.SliderChannel(id);
    // Also takes group 1 events whose id belongs to no control of this dialog.
    if (id == 1 || id == kvoIdDialog || (event.m_group == 1 && !FindCtl(id))) {
        Own(reason, event);
        // The dialog has just been unmanaged, so the base classes must not go on to handle the
        // event or restart the timer.
        if (reason == 259) return 1;
        // The base starts the timer when the dialog is shown.
        kvoUpdateTimerDlgC::DispatchEvent(1, event);
        return event.m_handled ? 1 : kvoDialog::DispatchEvent(id, event);
    }
    if (id == kStripes && reason == kEvTextChange) {
        m_timer.Disable();
        StripesTyped();
        m_timer.Enable(1);
    } else if (id >= kAxisX && id <= kAxisZ && reason == kEvRadioClick) {
        m_timer.Disable();
        if (id != m_dir) {
            _SetStripeDir(id);
            m_pending = 1;
        }
        // All three are set again even when the axis is unchanged, so exactly one stays checked
        // after a second click on the same button.
        for (unsigned r = kAxisX; r <= kAxisZ; ++r)
            Check(*this, r, r == m_dir ? 1 : 0);
        m_timer.Enable(1);
    } else if ((id == kStripeColour || id == kBackColour) && reason == kEvRadioClick) {
        m_timer.Disable();
        // No update is requested, since choosing which colour to edit leaves the plot as it is.
        if (id != m_mode) _SetColorMode(id);
        Check(*this, kStripeColour, m_mode == kStripeColour ? 1 : 0);
        Check(*this, kBackColour, m_mode == kBackColour ? 1 : 0);
        m_timer.Enable(1);
    } else if (id == kNames && reason == kEvSelChange) {
        m_timer.Disable();
        _ColorNameSelChange();
        m_pending = 1;
        m_timer.Enable(1);
    } else if (field >= 0 && reason == kEvTextChange) {
        m_timer.Disable();
        ChannelTyped(field);
        m_timer.Enable(1);
    } else if (slider >= 0 && reason >= 0x900 && reason <= 0x908) {
        Slider(slider, reason);
    } else {
        return kvoDialog::DispatchEvent(id, event);
    }
    event.SetHandled();
    return 1;
}

// Blocks until the dialog is closed, which keeps the plot reference and the list valid for as long
// as the dialog uses them. With no bodies the plot keeps its own centre and radius.
void DLG_ZebraSettings(const char* title, CZebraPlotData& plot,
                       std::vector<EntData*> const& bodies) {
    kvoList list;
    for (EntData* e : bodies)
        list.Add(e);
    kvoZebraSettingsDlgC dialog(title, plot, &list, 0, 0x8000000u);
    dialog.Manage();
    short x = 0, y = 0, button = 0, window = 0;
    char key = 0;
    // Fetching mouse input keeps events flowing to the dialog; the values returned are not used.
    while (!NewOption)
        EVT_GetMouse(&x, &y, &key, &button, 0, &window);
}

// Lets the display code open this dialog through a hook, without depending on the dialog code.
void DLG_InstallZebraSettings() {
    RND_ZebraSettingsHook() = &DLG_ZebraSettings;
}
