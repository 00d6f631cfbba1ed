#pragma once
// The zebra and normal plot settings dialog: stripe count, the stripe cylinder's axis and the
// two stripe colours, tuned live beside the drawing. Each change restarts a one-second timer;
// only its firing writes the plot and repaints, so typing coalesces into one repaint.

#include "foundation/geometry/pt3d.h"
#include "interaction/dialogs/colorpicker.h"
#include "interaction/dialogs/updatetimerdlg.h"

#include <vector>

class CZebraPlotData;
class EntData;
class kvoList;

class kvoZebraSettingsDlgC : public kvoUpdateTimerDlgC {
public:
    enum : unsigned {
        kStripes = 102,
        kAxisX = 104,
        kAxisY = 105,
        kAxisZ = 106,
        kStripeColour = 108,
        kBackColour = 109,
        kNames = 110,
        kRed = 112,
        kRedSlider = 113,
        kGreen = 115,
        kGreenSlider = 116,
        kBlue = 118,
        kBlueSlider = 119,
    };

    kvoZebraSettingsDlgC(const char* title, CZebraPlotData& plot, kvoList* entities,
                         unsigned flagsA, unsigned flagsB);
    ~kvoZebraSettingsDlgC() override;

    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CheckForUpdate(short repaint) override;

    unsigned _SetStripeDir(unsigned id);
    void _SetColorMode(unsigned id);
    void _SyncDropDown() { m_picker.SyncDropDown(*this, *m_edited); }
    void _ColorNameSelChange();

    // For the tests: the state the next update writes.
    short Stripes() const { return m_stripes; }
    unsigned Direction() const { return m_dir; }
    unsigned ColourMode() const { return m_mode; }
    double Radius() const { return m_radius; }
    double AxisRadius(int axis) const { return m_radii[1 + axis]; }
    Pt3D const& Centre() const { return m_centre; }
    RGB8 const& StripeColour() const { return m_stripe; }
    RGB8 const& BackColour() const { return m_back; }
    short UpdatePending() const { return m_pending; }

private:
    void Open();
    void StripesTyped();
    void ChannelTyped(int channel);
    void Slider(int channel, unsigned reason);
    void Own(unsigned reason, kvoEvent& event);

    short m_stripes;
    unsigned m_dir;
    unsigned m_mode = kStripeColour;
    double m_radius;
    Pt3D m_centre;
    double m_radii[4];
    RGB8 m_stripe;
    kvoRect m_stripeSwatch{21, 85, 43, 106};
    RGB8 m_back;
    kvoRect m_backSwatch{109, 85, 131, 106};
    kvoNamedColorPicker m_picker;
    short m_pending = 1;
    RGB8* m_edited;
    kvoRect* m_editedSwatch;
    kvoList* m_entities;
    CZebraPlotData* m_plot;
    bool m_built = false;
};

// The surface analysis's zebra settings: modeless beside the drawing until the next command.
void DLG_ZebraSettings(const char* title, CZebraPlotData& plot,
                       std::vector<EntData*> const& bodies);
void DLG_InstallZebraSettings();
