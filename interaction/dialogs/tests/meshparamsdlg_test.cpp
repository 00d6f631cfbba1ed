// The Mesh Parameters dialog: the level defaults, the slider ranges (an empty length range
// keeps 0 to 1), Update's facet and node sums over the visible solids only, Update disabled
// until a value changes, the unvalidated aspect ratio and Defaults.

#include "interaction/dialogs/meshparamsdlg.h"
#include "interaction/dialogs/tests/inquiry_fixture.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/curves/line.h"
#include "model/solids/primitives.h"
#include "model/solids/solidutil.h"
#include "platform/system/sys_controls.h"

namespace {

// These tests build a mesh parameters dialog over blocks in the shared list and drive it without a
// user. Show sends the opening event first, then Type, Click or a slider event changes one
// control, and Field, Slider, Enabled and Text read back what the dialog made of it. Changing a
// control and sending its event are separate steps, and the tests do both. The defaults come from
// the first block's resolution level, so a test that depends on a level sets it before it builds
// the dialog.
class MeshParams : public InquiryTest {
protected:
    BlockClass* Block(double x) {
        auto* b = new BlockClass(Pt3D(x, 0, 0), 2, 3, 4);
        thelist->Insert(b);
        b->Regen();
        return b;
    }
    static void Show(kvoMeshParamsDlgC& d) { Send(d, kvoIdDialog, kvoEventDlg(257)); }
    static void Click(kvoMeshParamsDlgC& d, unsigned id) {
        Send(d, id, kvoEventPushBtn(0x500, d.FindCtl(id)));
    }
    // The text goes into the control first, then the mark left by SetText is cleared, and the edit
    // event is sent last, so the dialog handles the event with the new text in place and the mark
    // gone.
    static void Type(kvoMeshParamsDlgC& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, id, kvoEventEdit(0x800, c));
    }
    // Starts from -1, which no test expects, so a control that writes no value fails the
    // comparison. The cast is unchecked: id must name a float field.
    static double Field(kvoMeshParamsDlgC& d, unsigned id) {
        double v = -1;
        static_cast<kvoFloatControl*>(d.FindCtl(id))->ValChanged(v);
        return v;
    }
    static kvoSliderControl* Slider(kvoMeshParamsDlgC& d, unsigned id) {
        return static_cast<kvoSliderControl*>(d.FindCtl(id));
    }
    // Reads the platform's control record rather than the dialog's own state. A control without a
    // record counts as disabled.
    static bool Enabled(kvoMeshParamsDlgC& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    static std::string Text(kvoDialog& d, unsigned id) {
        char buf[64] = {};
        d.GetControlText(id, buf, sizeof buf);
        return buf;
    }
};

TEST_F(MeshParams, LevelOneDefaultsAndTheSliderRanges) {
    BlockClass* b = Block(0);
    // The level has to be set before the constructor runs, because the dialog takes its defaults
    // from this solid.
    b->m_flags.resolution = 1;
    kvoMeshParamsDlgC d(b, 0, 1);
    Show(d);
    EXPECT_EQ(Field(d, kvoMeshParamsDlgC::kAspectField), 0);
    EXPECT_EQ(Field(d, kvoMeshParamsDlgC::kSurfaceField), 0);
    EXPECT_EQ(Field(d, kvoMeshParamsDlgC::kNormalField), 20);
    EXPECT_EQ(Field(d, kvoMeshParamsDlgC::kEdgeField), 0);
    double v = -1, lo = -1, hi = -1;
    // Field and slider differ here on purpose: the field shows 0, while the slider cannot go below
    // 1.
    Slider(d, kvoMeshParamsDlgC::kAspectSlider)->GetValue(v);
    EXPECT_NEAR(v, 1, 1e-9) << "the aspect slider clamps to its minimum";
    Slider(d, kvoMeshParamsDlgC::kNormalSlider)->GetMinMax(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 45);
    for (unsigned id : {kvoMeshParamsDlgC::kSurfaceSlider, kvoMeshParamsDlgC::kEdgeSlider}) {
        Slider(d, id)->GetMinMax(lo, hi);
        EXPECT_EQ(lo, 0) << "an empty range keeps the slider's own";
        EXPECT_EQ(hi, 1);
    }
    // A caller's surface deviation is shown, but the ranges stay the constructor's.
    kvoMeshParamsDlgC e(b, 0, 1);
    e.SetMaxSurfaceDeviation(0.02);
    Show(e);
    EXPECT_NEAR(Field(e, kvoMeshParamsDlgC::kSurfaceField), 0.02, 1e-12);
    Slider(e, kvoMeshParamsDlgC::kSurfaceSlider)->GetMinMax(lo, hi);
    EXPECT_EQ(hi, 1);
}

TEST_F(MeshParams, UpdateSumsTheVisibleSolidsAndWaitsForAChange) {
    BlockClass* a = Block(0);
    BlockClass* b = Block(10);
    // A line is visible but is no solid, so the sums below must come out as if it were not in the
    // list.
    thelist->Insert(new LineClass(Pt3D(0, 0, 0), Pt3D(5, 5, 0)));
    kvoMeshParamsDlgC d(a, 0, 1);
    d.UpdateAllVisible();
    Show(d);
    Click(d, kvoMeshParamsDlgC::kUpdate);
    // The expected figures use the dialog's own defaults; the 20 in the third place is the normal
    // deviation that the level one test reads from its field.
    double tolerances[5] = {0, 0, 20, 0, 0};
    long na = 0, nb = 0;
    const long fa = SOLIDU_CalcFacets(a, tolerances, 0, na, 0);
    const long fb = SOLIDU_CalcFacets(b, tolerances, 0, nb, 0);
    // Without this check, two empty meshes would let the sums agree as 0 = 0.
    ASSERT_GT(fa, 0);
    EXPECT_EQ(d.Facets(), static_cast<unsigned long>(fa + fb));
    EXPECT_EQ(d.Nodes(), static_cast<unsigned long>(na + nb));
    EXPECT_EQ(Text(d, kvoMeshParamsDlgC::kFacets), std::to_string(fa + fb));
    EXPECT_FALSE(Enabled(d, kvoMeshParamsDlgC::kUpdate)) << "nothing changed since";
    EXPECT_TRUE(Enabled(d, kvoIdOK));
    // SetValue moves only the slider. The field follows, and Update wakes up, once the event below
    // reaches the dialog.
    Slider(d, kvoMeshParamsDlgC::kNormalSlider)->SetValue(30.0);
    Send(d, kvoMeshParamsDlgC::kNormalSlider,
         kvoEventSlider(0x900, d.FindCtl(kvoMeshParamsDlgC::kNormalSlider)));
    // The slider stores steps: a range of 45 in a hundred steps is 0.45 each, so the value held
    // can be off by about 0.23, well inside 0.5.
    EXPECT_NEAR(Field(d, kvoMeshParamsDlgC::kNormalField), 30, 0.5);
    EXPECT_TRUE(Enabled(d, kvoMeshParamsDlgC::kUpdate));

    kvoMeshParamsDlgC selected(a, 0, 1);
    selected.UpdateAllVisible();
    // The later call narrows the choice to selected solids. Block a has facets, as checked above,
    // so a sum of 0 can come only from the empty selection.
    selected.UpdateSelectedOnly();
    Show(selected);
    Click(selected, kvoMeshParamsDlgC::kUpdate);
    EXPECT_EQ(selected.Facets(), 0u) << "nothing is selected";
    EXPECT_EQ(selected.Nodes(), 0u);
}

TEST_F(MeshParams, OkTakesTheFieldsAndDefaultsRestoreTheLevel) {
    BlockClass* b = Block(0);
    b->m_flags.resolution = 2;
    int ran = 0;
    // The script stands in for the user while Run is active, and its return value becomes Run's
    // result. It captures the local counter by reference, so the slot is emptied before the test
    // ends.
    DLG_MeshParamsScriptSlot() = [&](kvoMeshParamsDlgC& d) {
        ++ran;
        Type(d, kvoMeshParamsDlgC::kAspectField, "tall");
        EXPECT_TRUE(Enabled(d, kvoIdOK)) << "the aspect ratio is not validated unsmoothed";
        Type(d, kvoMeshParamsDlgC::kEdgeField, "oops");
        EXPECT_FALSE(Enabled(d, kvoIdOK));
        // A readable number replaces the bad edge length before the script ends with 1, so the
        // value read after Run is 0.5.
        Type(d, kvoMeshParamsDlgC::kEdgeField, "0.5");
        Type(d, kvoMeshParamsDlgC::kNormalField, "8");
        return short(1);
    };
    kvoMeshParamsDlgC d(b, 0, 1);
    EXPECT_EQ(d.Run(), 1);
    DLG_MeshParamsScriptSlot() = nullptr;
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(d.GetMaxAspectRatio(), 0) << "the value the field was filled with";
    EXPECT_NEAR(d.GetMaxEdgeLength(), 0.5, 1e-12);
    EXPECT_NEAR(d.GetMaxNormalDeviation(), 8, 1e-9);

    kvoMeshParamsDlgC e(b, 0, 1);
    Show(e);
    // The typed 3 differs from the level's 16, so the check after Defaults shows a real reset and
    // not an untouched field.
    Type(e, kvoMeshParamsDlgC::kNormalField, "3");
    Click(e, kvoMeshParamsDlgC::kDefaults);
    EXPECT_EQ(Field(e, kvoMeshParamsDlgC::kNormalField), 16) << "level 2";
    EXPECT_EQ(e.GetSmoothFacets(), 0);
}

// A typed or slid value is the row's value from then on: ticking Smooth rewrites the aspect
// ratio from it, not from the value the dialog opened with.
TEST_F(MeshParams, SmoothKeepsTheTypedOrSlidAspectRatio) {
    BlockClass* b = Block(0);
    b->m_flags.resolution = 4;
    struct Case {
        const char* name;
        bool slide;
    };
    for (const Case c : {Case{"typed", false}, Case{"slid", true}}) {
        SCOPED_TRACE(c.name);
        kvoMeshParamsDlgC d(b, 0, 1);
        Show(d);
        double given = 8.5;
        if (c.slide) {
            // The slider holds the nearest of its hundred steps.
            ASSERT_TRUE(Slider(d, kvoMeshParamsDlgC::kAspectSlider)->SetValue(8.5));
            ASSERT_TRUE(Slider(d, kvoMeshParamsDlgC::kAspectSlider)->GetValue(given));
            Send(d, kvoMeshParamsDlgC::kAspectSlider,
                 kvoEventSlider(0x900, d.FindCtl(kvoMeshParamsDlgC::kAspectSlider)));
        } else {
            Type(d, kvoMeshParamsDlgC::kAspectField, "8.5");
        }
        // If the given value equalled the default, the last comparison could not tell a kept value
        // from a restored one.
        ASSERT_GT(given, 6) << "away from the level's default";
        kvoControl* smooth = d.FindCtl(kvoMeshParamsDlgC::kSmooth);
        // The box is ticked before its event is sent, so the dialog finds the new state when it
        // handles the event.
        static_cast<kvoCheckBtnControl*>(smooth)->SetChecked(1);
        Send(d, kvoMeshParamsDlgC::kSmooth, kvoEventCheckBtn(0x600, smooth));
        EXPECT_NEAR(Field(d, kvoMeshParamsDlgC::kAspectField), given, 1e-9);
        EXPECT_EQ(d.GetSmoothFacets(), 1);
    }
}

} // namespace
