// Advanced Skin Options in both modes: the boxes open with the caller's options and angles,
// the closing box puts arc length and minimize twist aside and back, OK reads the boxes and
// Cancel changes nothing.
#include "interaction/dialogs/advskinoptsdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/testing/dialog_fixture.h"

#include <string>

namespace {

using D = kvoAdvSkinOptsDlgC;

class AdvSkinOptsDlg : public DialogTest {
protected:
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static short Checked(D& d, unsigned id) {
        return static_cast<kvoCheckBtnControl*>(d.FindCtl(id))->IsChecked();
    }
    static void Click(D& d, unsigned id, short on) {
        static_cast<kvoCheckBtnControl*>(d.FindCtl(id))->SetChecked(on);
        Send(d, id, kvoEventCheckBtn(0x600, d.FindCtl(id)));
    }
    static void Press(D& d, unsigned id) { Send(d, id, kvoEventPushBtn(0x500, d.FindCtl(id))); }
    static std::string Text(D& d, unsigned id) {
        char t[64] = {};
        d.GetControlText(id, t, short(sizeof t));
        return t;
    }
    // A dialog filled as the skin tool fills it, then shown.
    static void Fill(D& d) {
        d.m_arcLength = 1;
        d.m_minimizeTwist = 0;
        d.m_autoAlign = 1;
        d.m_simplify = 0;
        d.m_perpendicular = 1;
        d.m_useDraft = 1;
        d.m_draftStart = 12;
        d.m_draftEnd = -7;
        Send(d, kvoIdDialog, kvoEventDlg(257));
    }
};

TEST_F(AdvSkinOptsDlg, BothModesShowTheCallersOptionsAndOkKeepsTheAngles) {
    for (short mode : {short(0), short(1)}) {
        SCOPED_TRACE(mode);
        D d(mode, 0, 1);
        kvoRect r;
        d.GetBounds(r, 1);
        EXPECT_EQ(d.FindCtl(D::kCloseLastWithFirst) != nullptr, mode == 0);
        EXPECT_EQ(r.bottom - r.top + 1, mode ? 211 : 226) << "guided mode is a row shorter";
        d.m_closeLastWithFirst = 1;
        Fill(d);
        EXPECT_EQ(Checked(d, D::kPerpendicular), 1);
        EXPECT_EQ(Checked(d, D::kMinimizeTwist), 0);
        EXPECT_EQ(Checked(d, D::kDraft), 1);
        // The angles show as given: OK without typing keeps them.
        EXPECT_EQ(std::stod(Text(d, D::kStartAngle)), 12.0);
        EXPECT_EQ(std::stod(Text(d, D::kEndAngle)), -7.0);
        Press(d, kvoIdOK);
        EXPECT_TRUE(d.IsDone());
        EXPECT_EQ(d.Result(), 1);
        EXPECT_DOUBLE_EQ(d.m_draftStart, 12);
        EXPECT_DOUBLE_EQ(d.m_draftEnd, -7);
        EXPECT_EQ(d.m_closeLastWithFirst, mode ? 0 : 1) << "guided: never closed";
        EXPECT_EQ(d.m_perpendicular, 1);
    }
}

TEST_F(AdvSkinOptsDlg, TheClosingBoxPutsArcLengthAndTwistAsideAndBack) {
    D d(0, 0, 1);
    Fill(d);
    Click(d, D::kMinimizeTwist, 1);
    Click(d, D::kCloseLastWithFirst, 1);
    EXPECT_EQ(Checked(d, D::kArcLength), 0);
    EXPECT_EQ(Checked(d, D::kMinimizeTwist), 0);
    Click(d, D::kCloseLastWithFirst, 0);
    EXPECT_EQ(Checked(d, D::kArcLength), 1);
    EXPECT_EQ(Checked(d, D::kMinimizeTwist), 1) << "the state from before the closing box";
    // Closing on at OK keeps the stored states, not the cleared boxes.
    Click(d, D::kCloseLastWithFirst, 1);
    Press(d, kvoIdOK);
    EXPECT_EQ(d.m_closeLastWithFirst, 1);
    EXPECT_EQ(d.m_arcLength, 1);
    EXPECT_EQ(d.m_minimizeTwist, 1);
}

TEST_F(AdvSkinOptsDlg, CancelAndDraftOffLeaveTheFields) {
    D d(0, 0, 1);
    Fill(d);
    Click(d, D::kSimplify, 1);
    Press(d, kvoIdCancel);
    EXPECT_EQ(d.Result(), 0);
    EXPECT_EQ(d.m_simplify, 0);
    D e(0, 0, 1);
    Fill(e);
    Click(e, D::kDraft, 0);
    e.SetControlText(D::kStartAngle, "40");
    Press(e, kvoIdOK);
    EXPECT_EQ(e.m_useDraft, 0);
    EXPECT_DOUBLE_EQ(e.m_draftStart, 12) << "draft off: the angles stay";
}

} // namespace
