#pragma once
// The Ambient Light Settings dialog: the ambient light's colour by name or channels and its
// intensity, written to the caller's values on OK.

#include "interaction/dialogs/colorpicker.h"
#include "interaction/ui/dialogc.h"

class kvoLightSourcePropsDlgC : public kvoDialog {
public:
    enum : unsigned {
        kNames = 101,
        kRed = 103,
        kRedSlider = 104,
        kGreen = 106,
        kGreenSlider = 107,
        kBlue = 109,
        kBlueSlider = 110,
        kIntensity = 112,
        kIntensitySlider = 113,
    };

    kvoLightSourcePropsDlgC(RGB8* colour, double* intensity, unsigned userValue, unsigned flags);
    ~kvoLightSourcePropsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    void _SyncDropDown() { m_picker.SyncDropDown(*this, m_colour); }
    RGB8 const& WorkingColour() const { return m_colour; }
    kvoNamedColorPicker const& Picker() const { return m_picker; }
    static kvoRect Swatch() { return kvoRect(231, 48, 291, 113); }

private:
    void Open(kvoEvent& event);
    void Channel(int channel);
    void Slider(int channel, unsigned reason);
    void IntensitySlider();
    void OK();

    RGB8* m_result;
    double* m_intensity;
    RGB8 m_colour;
    kvoNamedColorPicker m_picker;
    bool m_built = false;
};

// Runs the dialog on the values; 1 after OK with the values changed.
short DLG_LightSourceProps(RGB8& colour, double& intensity);
// View > Ambient Light opens the dialog.
void DLG_InstallLightProps();
