// The progress window: its layout by options, labels, strip-wise bar painting and Cancel.

#include "interaction/dialogs/progress.h"
#include "interaction/ui/testing/dialog_fixture.h"

#include <string>

using Progress = DialogTest;

// The parts add up: 63 for the bare window, 55 more for option 1, 34 more for option 2, and 63 +
// 55 + 34 = 152 for both. Option 4 adds the same 55 as option 1. The Cancel button comes with
// option 2 only.
TEST_F(Progress, TheWindowIsAsTallAsItsParts) {
    struct Case {
        unsigned options;
        short height;
        bool cancel;
    } cases[] = {{0, 63, false}, {2, 97, true}, {3, 152, true}, {1, 118, false}, {4, 118, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        kvoProgressDlgC p(c.options, 0, 0);
        kvoRect r;
        ASSERT_TRUE(p.GetBounds(r, 0));
        EXPECT_NEAR(r.right - r.left, 281, 1);
        EXPECT_NEAR(r.bottom - r.top, c.height, 1);
        EXPECT_EQ(p.FindControl(kvoIdCancel) != nullptr, c.cancel);
        if (c.options == 2) {
            kvoRect b;
            p.GetControlBounds(kvoIdCancel, b);
            EXPECT_EQ(b.left, 201 + 1) << "the platform's button sits inside its rectangle";
        }
    }
}

// Each expectation counts from the paints made by showing the window. Setting 0.5 twice adds one
// paint, because the second call yields the same number of pixels.
TEST_F(Progress, BarsPaintOnlyWhenTheirPixelCountChanges) {
    kvoProgressDlgC p(0, 0, 0);
    p.SetLabel1("Working");
    p.Manage();
    const long start = p.PaintCount();
    p.SetProgressVal1(0.001);
    EXPECT_EQ(p.PaintCount(), start) << "0 pixels";
    p.SetProgressVal1(0.5);
    p.SetProgressVal1(0.5);
    EXPECT_EQ(p.PaintCount(), start + 1);
    p.SetProgressVal1(1.7);
    EXPECT_EQ(p.Value1(), 1.0) << "clamped";
    EXPECT_EQ(p.PaintCount(), start + 2);
    p.SetProgressVal1(0.0);
    EXPECT_EQ(p.PaintCount(), start + 3) << "lowering erases the bar at once";
    p.Unmanage();
}

// The click only sets a flag; the running job has to poll it with CancelBtnHit and take the window
// down itself.
TEST_F(Progress, CancelIsRememberedUntilTheJobAsks) {
    kvoProgressDlgC p(2, 0, 0);
    p.Manage();
    EXPECT_EQ(p.CancelBtnHit(), 0);
    kvoEventPushBtn click(0x500, p.FindControl(kvoIdCancel));
    kvoDialog::SysDispatchEvent(&p, kvoIdCancel, click);
    EXPECT_EQ(p.CancelBtnHit(), 1);
    EXPECT_TRUE(p.IsManaged()) << "the window stays up";
    p.Unmanage();
}

TEST_F(Progress, LabelsChangeOnlyForANewText) {
    kvoProgressDlgC p(1, 0, 0);
    p.SetLabel1("a");
    char text[32];
    p.GetControlText(101, text, sizeof text);
    EXPECT_STREQ(text, "a");
    // Changes the control without telling the dialog, so the control and the remembered label
    // differ. The next SetLabel1 compares with the remembered "a" and leaves the control alone; a
    // second argument of 1 skips that comparison.
    SYS_SetText(p.FindControl(101)->GetSysObj(), "changed behind");
    p.SetLabel1("a");
    p.GetControlText(101, text, sizeof text);
    EXPECT_STREQ(text, "changed behind") << "the same text is not set again";
    p.SetLabel1("a", 1);
    p.GetControlText(101, text, sizeof text);
    EXPECT_STREQ(text, "a") << "unless forced";
    // A width of 0 hides the second label, control 103.
    p.SetLabel2Width(0);
    EXPECT_FALSE(p.FindControl(103)->IsVisible());
}
