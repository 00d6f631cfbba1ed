#pragma once
// The light page of the Edit Object palette: on, kind, intensity, attenuation and shadows of the
// selected lights, the cone, beam and projected slide of spot lights, whether line and area
// lights are visualized, and Flip Direction, which turns them round at once.

#include "interaction/dialogs/enteditpage.h"

class kvoCheckBtnControl;
class kvoDropDownControl;
class kvoFilesDropDownControl;
class kvoFloatControl;
class kvoPushBtnControl;

class kvoLightEditPage : public kvoEntEditCtlPage {
public:
    kvoLightEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Activate(short show, short focus) override;
    short Manage() override;
    short Reset() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static short _IsLight(EntData* e);

    // The cone angle written for a typed one: 180 at most, 2 for none or a negative one.
    static double ClampCone(double degrees);
    // The delta angle written for a typed one: from 0 up to half the light's cone.
    static double ClampDelta(double degrees, double cone);
    static double ClampBeam(double beam);

private:
    // One value merged over the lights: mixed while offering, then changed by the user.
    struct Pair {
        short mixed = 0;
        short value = -1;
    };
    void _ShowHideControls();
    short evtDD(unsigned id, kvoEvent& event);
    short evtCHK(unsigned id, kvoEvent& event);
    short evtBTN_FlipDirection(kvoEvent& event);

    Pair m_kind, m_attenuation, m_on, m_shadows, m_shadowKind, m_volumetric, m_useSlide,
        m_visualize;
    short m_slideMixed = 0;
    char m_slide[256] = {};
    short m_spotShown = 0;
    kvoCheckBtnControl* m_onBox = nullptr;
    kvoPushBtnControl* m_flip = nullptr;
    kvoDropDownControl* m_kindList = nullptr;
    kvoFloatControl* m_intensity = nullptr;
    kvoDropDownControl* m_attenuationList = nullptr;
    kvoCheckBtnControl* m_shadowsBox = nullptr;
    kvoDropDownControl* m_shadowKindList = nullptr;
    kvoCheckBtnControl* m_volumetricBox = nullptr;
    kvoCheckBtnControl* m_visualizeBox = nullptr;
    kvoFloatControl* m_cone = nullptr;
    kvoFloatControl* m_delta = nullptr;
    kvoFloatControl* m_beam = nullptr;
    kvoCheckBtnControl* m_useSlideBox = nullptr;
    kvoFilesDropDownControl* m_slideList = nullptr;
};
