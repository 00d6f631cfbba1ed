// The Shade Options dialog: its lists offer the display's eight modes and OK reads the chosen
// ones, a mode no list offers comes back as it went in, the intensity controls follow their
// switches and the display follows the sliders, and the environment map's controls never show.

#include "modeling/dialogs/renderoptsdlg.h"
#include "modeling/macfiles/sys_controls.h"
#include "modeling/macfiles/sys_draw3d.h"
#include "modeling/ui/ctrlbtn.h"
#include "modeling/ui/ctrllist.h"
#include "modeling/ui/ctrlslider.h"
#include "modeling/ui/testing/dialog_fixture.h"

#include <memory>
#include <string>

namespace {

using Dlg = kvoRenderOptionsDlgC;

// Drives the dialog without a modal run: a helper first puts the control in its new state, then
// sends the event that tells the dialog about it. Both steps are needed, as the dialog reacts to
// the event.
class RenderOptsDlg : public DialogTest {
protected:
    // A dialog as the runner makes it, on wireframe at rest and in drags, Gouraud for render now.
    static Dlg* Make() {
        // The first three arguments are list positions counted from 0, so the 2 selects Gouraud,
        // the third item. The caller owns the returned dialog.
        auto* d = new Dlg(0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 20.0f, 1, 0, 0, 1, 80.0f);
        Send(*d, kvoIdDialog, kvoEventDlg(257));
        return d;
    }
    // Taking an rvalue lets callers pass a temporary event; inside, e has a name and so reaches
    // the dispatcher as an lvalue.
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Choose(Dlg& d, unsigned list, unsigned item) {
        auto* l = static_cast<kvoBaseListControl*>(d.FindCtl(list));
        // A failed ASSERT returns from this helper only: the event is then not sent, but the
        // calling test runs on.
        ASSERT_TRUE(l->SetCurItem(item));
        Send(d, list, kvoEventDropDown(0xE00, l));
    }
    static void Tick(Dlg& d, unsigned id, short on) {
        static_cast<kvoCheckBtnControl*>(d.FindCtl(id))->SetChecked(on);
        Send(d, id, kvoEventCheckBtn(0x600, d.FindCtl(id)));
    }
    static void Slide(Dlg& d, unsigned id, double to) {
        static_cast<kvoSliderControl*>(d.FindCtl(id))->SetValue(to);
        Send(d, id, kvoEventSlider(0x905, d.FindCtl(id)));
    }
    static const ControlClass* Record(Dlg& d, unsigned id) {
        // Reads the system's own control record, so the checks see what the native control shows
        // and not just the dialog's fields.
        return SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
    }
    static std::string Selected(Dlg& d, unsigned list) {
        char text[64] = {};
        unsigned index = 0;
        auto* l = static_cast<kvoBaseListControl*>(d.FindCtl(list));
        // An empty result means that the list has no current item.
        return l->GetCurItem(&index, text, sizeof text) ? text : "";
    }
};

TEST_F(RenderOptsDlg, TheListsOfferTheEightDisplayModesAndOkReadsTheChosenOnes) {
    std::unique_ptr<Dlg> d(Make());
    EXPECT_EQ(Selected(*d, Dlg::kStaticMode), "Wireframe");
    EXPECT_EQ(Selected(*d, Dlg::kNowMode), "Gouraud");
    struct Case {
        unsigned item;
        const char* name;
    };
    for (Case c : {Case{6, "Hidden"}, Case{7, "Hidden w/Dimmed"}, Case{4, "Phong"}}) {
        SCOPED_TRACE(c.name);
        Choose(*d, Dlg::kStaticMode, c.item);
        EXPECT_EQ(Selected(*d, Dlg::kStaticMode), c.name);
    }
    // The loop left Phong (item 4) selected, so Hidden has to be chosen again before OK.
    Choose(*d, Dlg::kStaticMode, 6);
    Choose(*d, Dlg::kDynamicMode, 7);
    // Both switches move away from their starting values, 0 to 1 here and 1 to 0 below, so an OK
    // that read nothing would fail the checks.
    Tick(*d, Dlg::kZBufCurves, 1);
    Tick(*d, Dlg::kFlipNormals, 0);
    Send(*d, kvoIdOK, kvoEventPushBtn(0x500));
    EXPECT_EQ(d->Result(), 1);
    // Positions are one less than mode numbers: mode 7 is position 6.
    EXPECT_EQ(d->staticPosition, 6) << "Hidden is mode 7";
    EXPECT_EQ(d->dynamicPosition, 7) << "Hidden w/Dimmed is mode 8";
    EXPECT_EQ(d->nowPosition, 2);
    EXPECT_EQ(d->zBufCurves, 1);
    EXPECT_EQ(d->flipNormals, 0);
    EXPECT_EQ(d->cullBackFaces, 1);
}

// A photo-realistic mode has no item: OK leaves the modes and the switches as they came.
TEST_F(RenderOptsDlg, AModeNoListOffersComesBackAsItWentIn) {
    std::unique_ptr<Dlg> d(new Dlg(22, 0, 26, 1, 0, 0, 0, 0, 0, 0, 20.0f, 1, 0, 0, 1, 80.0f));
    Send(*d, kvoIdDialog, kvoEventDlg(257));
    EXPECT_EQ(Selected(*d, Dlg::kStaticMode), "");
    Tick(*d, Dlg::kEyeClip, 1);
    Send(*d, kvoIdOK, kvoEventPushBtn(0x500));
    EXPECT_EQ(d->Result(), 1);
    EXPECT_EQ(d->staticPosition, 22);
    EXPECT_EQ(d->nowPosition, 26);
    // The box was ticked before OK, yet the field keeps its 0 although the result is 1.
    EXPECT_EQ(d->eyeClip, 0);
}

TEST_F(RenderOptsDlg, TheIntensitiesFollowTheirSwitchesAndTheDisplayFollowsTheSliders) {
    std::unique_ptr<Dlg> d(Make());
    for (unsigned id : {unsigned(Dlg::kIntensity), unsigned(Dlg::kIntensityText),
                        unsigned(Dlg::kPlaneIntensity), unsigned(Dlg::kPlaneIntensityText)})
        EXPECT_FALSE(Record(*d, id)->nativeActive) << id << " is off with its switch";
    Tick(*d, Dlg::kTransparency, 1);
    EXPECT_TRUE(Record(*d, Dlg::kIntensity)->nativeActive);
    EXPECT_TRUE(Record(*d, Dlg::kIntensityText)->nativeActive);
    Tick(*d, Dlg::kClipPlanes, 1);
    EXPECT_TRUE(Record(*d, Dlg::kPlaneIntensity)->nativeActive);
    EXPECT_TRUE(Record(*d, Dlg::kPlaneIntensityLabel)->nativeActive);
    // Unticking checks the other direction: the slider must go inactive again.
    Tick(*d, Dlg::kClipPlanes, 0);
    EXPECT_FALSE(Record(*d, Dlg::kPlaneIntensity)->nativeActive);

    Slide(*d, Dlg::kIntensity, 40);
    double shown = 0;
    d->GetControlText(Dlg::kIntensityText, &shown);
    EXPECT_NEAR(shown, 40, 0.01);
    SYS_UseTransparencyFactor();
    EXPECT_NEAR(SYS_3DAlpha(), 153, 1) << "(1 - 40 / 100) x 255";
    // The display already uses 40 here while the field still holds the 20 it was built with; the
    // clip plane field below changes without waiting for OK.
    EXPECT_FLOAT_EQ(d->transparencyIntensity, 20.0f) << "read only at OK";
    Slide(*d, Dlg::kPlaneIntensity, 60);
    EXPECT_NEAR(d->clipPlaneIntensity, 60.0f, 0.01) << "follows its slider";
    Send(*d, kvoIdOK, kvoEventPushBtn(0x500));
    EXPECT_NEAR(d->transparencyIntensity, 40.0f, 0.01);
    EXPECT_EQ(d->useTransparency, 1);
    // The factor outlives the dialog, so it goes back to the starting 20 for later tests. The
    // checks above are EXPECTs, so a failed one still lets this line run.
    SYS_SetTransparencyFactor(20);
}

TEST_F(RenderOptsDlg, TheEnvironmentMapsControlsNeverShow) {
    // The thirteenth argument turns the environment map on, so its controls must stay hidden even
    // when the option is in use.
    std::unique_ptr<Dlg> d(new Dlg(0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 20.0f, 1, 1, 0, 1, 80.0f));
    Send(*d, kvoIdDialog, kvoEventDlg(257));
    EXPECT_FALSE(Record(*d, Dlg::kEnvMap)->nativeVisible);
    EXPECT_FALSE(Record(*d, Dlg::kEdit)->nativeVisible);
    Send(*d, kvoIdOK, kvoEventPushBtn(0x500));
    EXPECT_EQ(d->useEnvMap, 1) << "comes back as it went in";
}

} // namespace
