#pragma once
// The Perspective Distance dialog: the application-wide perspective distance, a field and a
// slider from 0.001 to 1 that follow each other (typed values above 1 are taken too). While the
// application-wide perspective flag is on, the current view previews the slider.

#include "interaction/ui/dialogc.h"

class kvoFloatControl;
class kvoSliderControl;

class kvoPerspectiveDistDlgC : public kvoDialog {
public:
    enum : unsigned { kDistance = 102, kSlider = 103, kGroup = 101 };
    kvoPerspectiveDistDlgC(unsigned value, unsigned flags);
    ~kvoPerspectiveDistDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    double distance = 0.8;
    bool Invalid() const { return m_invalid; }

private:
    void evtDLG_PerspectiveDist();
    void evtSLD_Distance(kvoEvent& event);
    void evtES_Distance();
    void evtSYS_OID_APPLY();
    void evtSYS_OID_OK();
    static void Preview(bool repaint);

    bool m_sliderMoved = false;
    bool m_invalid = false;
    kvoFloatControl* m_field = nullptr;
    kvoSliderControl* m_slider = nullptr;
};

// The view command's dialog (VIEWUIO_SetPerspective(2)): 1 after OK with the distance.
short DLG_PerspectiveDistRun(double& distance);
