// The Ambient Light Settings dialog.
#include "interaction/dialogs/lightpropsdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/views/lighttools.h"
#include "platform/system/sys_toolkit.h"

namespace {

// Edits the colour and intensity of the ambient light, working on a copy of the colour until OK.
// Open loads the caller's values into the controls; after that each channel can be changed by its
// field, its slider or a named colour, and every way updates m_colour and repaints the swatch.
// Texts set by the program come back as text changes, and QryAPISetText tells them from typing so
// that field and slider do not keep driving each other. OK writes both values to the caller's
// variables, while Cancel leaves them alone.
constexpr const char* kSection = "Ambient Light Settings";

// Each group of three runs red, green, blue, and the position in it is the channel number 0 to 2
// used throughout the dialog. Changing the order of one group alone would tie a field to another
// colour's slider.
kvoNamedColorPicker::Ids PickerIds() {
    return {kvoLightSourcePropsDlgC::kNames,
            {102, 105, 108},
            {kvoLightSourcePropsDlgC::kRed, kvoLightSourcePropsDlgC::kGreen,
             kvoLightSourcePropsDlgC::kBlue},
            {kvoLightSourcePropsDlgC::kRedSlider, kvoLightSourcePropsDlgC::kGreenSlider,
             kvoLightSourcePropsDlgC::kBlueSlider}};
}

kvoSliderControl* SliderOf(kvoDialog& d, unsigned id) {
    return dynamic_cast<kvoSliderControl*>(d.FindCtl(id));
}

} // namespace

kvoLightSourcePropsDlgC::kvoLightSourcePropsDlgC(RGB8* colour, double* intensity,
                                                 unsigned userValue, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2752_AmbientLightSettings).c_str(),
                kvoRect(50, 50, 444, 207), flags, userValue, kSection),
      m_result(colour), m_intensity(intensity), m_picker(PickerIds()) {
    RestorePosition(0x10000000u, 0);
    const kvoRect labels[3] = {{11, 48, 59, 61}, {11, 72, 59, 85}, {11, 95, 59, 108}};
    const kvoRect fields[3] = {{68, 45, 115, 64}, {68, 69, 115, 89}, {68, 92, 115, 111}};
    const kvoRect sliders[3] = {{121, 48, 224, 66}, {121, 72, 224, 90}, {121, 95, 224, 113}};
    m_picker.AddControls(*this, kvoRect(11, 19, 294, 192), labels, fields, sliders);
    AddControl(new kvoBoxControl(this, 0xFFFFFFFFu, 2, kvoRect(4, 118, 302, 120)));
    AddControl(new kvoTextControl(this, 111, 4, SS_Text(kStr2418_Intensity).c_str(),
                                  kvoRect(11, 129, 59, 142)));
    AddControl(new kvoFloatControl(this, kIntensity, 0, 0.0, kvoRect(68, 126, 115, 145)));
    auto* slider =
        new kvoSliderControl(this, kIntensitySlider, 0x10000000u, kvoRect(121, 129, 294, 147));
    AddControl(slider);
    slider->SetMinMax(0.0, 1.0, 100);
    // On the range 0 to 1 a step from 0.5 leads to 0.55 and a page to 0.7.
    slider->SetStepIncr(0.05);
    slider->SetPageIncr(0.2);
    AddControl(new kvoGroupControl(this, 0xFFFFFFFFu, 0, SS_Text(kStr2336_Colour).c_str(),
                                   kvoRect(4, 3, 302, 153)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 0, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(315, 9, 390, 32)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(315, 40, 390, 63)));
    m_built = true;
}

kvoLightSourcePropsDlgC::~kvoLightSourcePropsDlgC() {
    SavePosition();
}

void kvoLightSourcePropsDlgC::Open(kvoEvent& event) {
    // Both pointers are needed for loading, so the dialog ends before either is read.
    if (!m_result || !m_intensity) {
        Terminate(0);
        return;
    }
    m_colour = *m_result;
    m_picker.ShowChannels(*this, m_colour);
    if (auto* f = dynamic_cast<kvoFloatControl*>(FindCtl(kIntensity))) f->SetVal(*m_intensity);
    if (kvoSliderControl* s = SliderOf(*this, kIntensitySlider)) s->SetValue(*m_intensity);
    for (int c = 0; c < 3; ++c)
        m_picker.SetSlider(*this, c, kvoNamedColorPicker::Channel(m_colour, c));
    // The names must be in the list before _SyncDropDown can select the one that fits the colour.
    m_picker.FillNames(*this);
    _SyncDropDown();
    if (auto* red = dynamic_cast<kvoEditControl*>(FindCtl(kRed))) {
        red->SetFocus(true);
        red->SelectAll();
        if (auto* shown = dynamic_cast<kvoEventDlg*>(&event)) shown->m_focusSet = 1;
    }
    kvoNamedColorPicker::InvalidateSwatch(*this, Swatch());
}

// Texts the dialog sets itself (from a slider or a chosen name) only move the slider.
void kvoLightSourcePropsDlgC::Channel(int channel) {
    kvoControl* field = FindCtl(m_picker.FieldId(channel));
    unsigned v = 0;
    const bool read = kvoNamedColorPicker::ReadChannel(*this, m_picker.FieldId(channel), &v);
    // Whoever set the text has already stored the colour, so only the slider follows. Moving the
    // red slider to 128 stores 128 and writes "128" to the field; the text change that follows
    // sets the slider to 128 and stops here.
    if (field && field->QryAPISetText()) {
        if (read) m_picker.SetSlider(*this, channel, v);
        return;
    }
    // A text that does not read is a 0.
    if (!read) v = 0;
    kvoNamedColorPicker::Channel(m_colour, channel) = static_cast<unsigned char>(v);
    m_picker.SetSlider(*this, channel, v);
    kvoNamedColorPicker::InvalidateSwatch(*this, Swatch());
    _SyncDropDown();
}

void kvoLightSourcePropsDlgC::Slider(int channel, unsigned reason) {
    // The value has been stored by the earlier slider events, so only the name list is brought up
    // to date.
    if (reason == kEvPageValDrop) {
        _SyncDropDown();
        return;
    }
    unsigned v = 0;
    if (!m_picker.SliderValue(*this, channel, &v)) return;
    kvoNamedColorPicker::Channel(m_colour, channel) = static_cast<unsigned char>(v);
    SetControlText(m_picker.FieldId(channel), static_cast<unsigned int>(v));
    // For the other slider reasons the field and swatch follow at once, but the name list keeps
    // its old choice until a kEvValChange or kEvPageValDrop arrives.
    if (reason == kEvValChange) _SyncDropDown();
    kvoNamedColorPicker::InvalidateSwatch(*this, Swatch());
}

void kvoLightSourcePropsDlgC::IntensitySlider() {
    kvoSliderControl* s = SliderOf(*this, kIntensitySlider);
    auto* f = dynamic_cast<kvoFloatControl*>(FindCtl(kIntensity));
    double v = 0;
    // The text set here returns as a text change of the field, where the QryAPISetText test keeps
    // it from moving the slider again.
    if (s && f && s->GetValue(v))
        f->SetText(v, static_cast<unsigned char>(255), static_cast<unsigned char>(255));
}

void kvoLightSourcePropsDlgC::OK() {
    if (!m_result || !m_intensity) return;
    *m_result = m_colour;
    // Typed intensities are the light's as they stand: above 1 brightens, only the slider stops.
    double v = 0;
    // The field is read, not the slider, so a typed 1.5 is returned as 1.5. A text that does not
    // read leaves the caller's intensity as it was, although the colour has already been written.
    if (GetControlText(kIntensity, &v)) *m_intensity = v;
    Terminate(1);
}

short kvoLightSourcePropsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    // Events that arrive while the constructor is still adding controls go straight to the base,
    // since the handlers look up controls that may not exist yet.
    if (!m_built) return kvoDialog::DispatchEvent(id, event);
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    // Both lookups run for every event; a negative result means that the id is not one of the
    // picker's fields or sliders.
    const int field = m_picker.FieldChannel(id), slider = m_picker.SliderChannel(id);
    if (id == kvoIdOK && reason == kEvPushClick) {
        OK();
    } else if (id == kvoIdCancel && reason == kEvPushClick) {
        Terminate(0);
    } else if (id == kvoIdDialog && reason == 257) {
        Open(event);
    } else if ((id == kvoIdDialog || id == 0) && event.Group() == 1 && reason == 260) {
        // The platform's repaint names the dialog by id 0.
        const kvoRect swatch = Swatch();
        kvoNamedColorPicker::PaintSwatches(*this, &m_colour, &swatch, 1);
        // The toolkit draws the controls after the swatch.
        return kvoDialog::DispatchEvent(id, event);
    } else if (id == kNames && reason == kEvSelChange) {
        // No slider is set here: ShowChannels changes the field texts, and the text changes that
        // follow move the sliders through Channel.
        if (m_picker.ChosenColour(*this, &m_colour)) {
            m_picker.ShowChannels(*this, m_colour);
            kvoNamedColorPicker::InvalidateSwatch(*this, Swatch());
        }
    } else if (field >= 0 && reason == kEvTextChange) {
        Channel(field);
    } else if (slider >= 0 && reason >= 0x900 && reason <= 0x908) {
        Slider(slider, reason);
    } else if (id == kIntensity && reason == kEvTextChange) {
        kvoControl* f = FindCtl(kIntensity);
        if (f && !f->QryAPISetText()) {
            double v = 0;
            // As with the channel fields, a text that does not read puts the slider at 0.
            if (!GetControlText(kIntensity, &v)) v = 0;
            if (kvoSliderControl* s = SliderOf(*this, kIntensitySlider)) s->SetValue(v);
        }
    } else if (id == kIntensitySlider && reason >= 0x900 && reason <= 0x908) {
        IntensitySlider();
    } else {
        return kvoDialog::DispatchEvent(id, event);
    }
    // Reached by each branch above that did not return, even if it changed nothing. The repaint
    // and unknown events leave earlier with the base's answer.
    event.SetHandled();
    return 1;
}

short DLG_LightSourceProps(RGB8& colour, double& intensity) {
    // References cannot be null, so the pointer checks in Open and OK matter only to code that
    // constructs the dialog itself.
    kvoLightSourcePropsDlgC d(&colour, &intensity, 0, kvoFlagModal);
    return d.Manage() ? 1 : 0;
}

void DLG_InstallLightProps() {
    // The slot is assigned through the reference it returns, so DLG_LightSourceProps must keep the
    // signature the slot expects.
    LIGHTUIO_AmbientDialogSlot() = &DLG_LightSourceProps;
}
