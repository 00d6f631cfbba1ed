// Advanced Blend Options in fillet and chamfer mode: the boxes open with the tool's settings,
// OK reads them back (the chamfer's orientation untouched), Cancel keeps the settings, and OK
// sits right of Cancel.
#include "interaction/dialogs/advblendoptsdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/testing/dialog_fixture.h"

namespace {

using D = kvoAdvBlendOptsDlgC;

class AdvBlendOptsDlg : public DialogTest {
protected:
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Set(D& d, unsigned id, short on) {
        static_cast<kvoCheckBtnControl*>(d.FindCtl(id))->SetChecked(on);
    }
    static short Checked(D& d, unsigned id) {
        return static_cast<kvoCheckBtnControl*>(d.FindCtl(id))->IsChecked();
    }
};

TEST_F(AdvBlendOptsDlg, BothModesOpenWithTheSettingsAndOkReadsTheBoxes) {
    struct Case {
        short mode;
        bool ok;
        AdvBlendOptions expected; // from {1, 1, 0} with every box flipped
    };
    const Case cases[] = {
        {0, true, {0, 0, 1}},
        {1, true, {0, 1, 1}}, // no orientation box: it stays
        {0, false, {1, 1, 0}},
        {1, false, {1, 1, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.ok);
        D d(c.mode, AdvBlendOptions{1, 1, 0});
        EXPECT_EQ(d.FindCtl(D::kOrientation) != nullptr, c.mode == 0);
        kvoRect ok, cancel;
        ASSERT_TRUE(d.GetControlBounds(kvoIdOK, ok));
        ASSERT_TRUE(d.GetControlBounds(kvoIdCancel, cancel));
        EXPECT_GT(ok.left, cancel.left) << "OK right of Cancel";
        Send(d, kvoIdDialog, kvoEventDlg(257));
        EXPECT_EQ(Checked(d, D::kTangents), 1);
        EXPECT_EQ(Checked(d, D::kFeaturesInside), 0);
        if (c.mode == 0) {
            EXPECT_EQ(Checked(d, D::kOrientation), 1);
            Set(d, D::kOrientation, 0);
        }
        Set(d, D::kTangents, 0);
        Set(d, D::kFeaturesInside, 1);
        const unsigned button = c.ok ? kvoIdOK : kvoIdCancel;
        Send(d, button, kvoEventPushBtn(1280, d.FindCtl(button)));
        EXPECT_EQ(d.Result(), c.ok ? 1 : 0);
        EXPECT_EQ(d.Values().tangents, c.expected.tangents);
        EXPECT_EQ(d.Values().orientation, c.expected.orientation);
        EXPECT_EQ(d.Values().featuresInside, c.expected.featuresInside);
    }
}

} // namespace
