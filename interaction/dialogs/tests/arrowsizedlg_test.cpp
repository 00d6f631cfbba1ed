// The Arrow Sizes dialog: five linked fields over a pen's arrow length and width, mixed values
// opened empty, tiny sizes and straight angles ignored, Cancel giving the pen back.

#include "interaction/dialogs/arrowsizedlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "platform/system/sys_controls.h"

#include <string>
#include <utility>
#include <vector>

namespace {

class ArrowSizes : public DialogTest {
protected:
    void TearDown() override {
        // The slot outlives a single test, so a responder left in it would answer the next test's
        // dialog too.
        DLG_ArrowSizeResponderSlot() = nullptr;
        DialogTest::TearDown();
    }
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    // Stands for a user typing into a field: the text is put in first, then the edit event takes
    // the dialog through its own handler.
    static void Type(kvoDialog& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, id, kvoEventEdit(0x800, c));
    }
    static std::string Text(kvoDialog& d, unsigned id) {
        char buf[128] = {};
        d.GetControlText(id, buf, sizeof buf);
        return buf;
    }
    static double Value(kvoDialog& d, unsigned id) {
        // Stays at -999 when the field does not read as a number, which the "1+" case below relies
        // on.
        double v = -999;
        d.GetControlText(id, &v);
        return v;
    }
    static pwLineFont Pen(float length, float width) {
        pwLineFont p;
        p.SetArrowLength(length);
        p.SetArrowWidth(width);
        return p;
    }
};

// The fields describe one triangle: the side is the root of length squared plus half the height
// squared, and the angle is twice the arctangent of half the height over the length. For 0.25 and
// 0.1 that gives 0.255 and 22.62 degrees.
TEST_F(ArrowSizes, TheFieldsFollowTheTypedOne) {
    struct Case {
        const char* name;
        float length, width;
        std::vector<std::pair<unsigned, const char*>> typed;
        double dot, arrowLength, height, side, angle; // fields afterwards
    } cases[] = {
        {"the defaults", 0.25f, 0.1f, {}, 0.25, 0.25, 0.1, 0.255, 22.62},
        {"a new angle keeps the side",
         0.25f,
         0.1f,
         {{kvoArrowSizeDlgC::kSide, "1"}, {kvoArrowSizeDlgC::kAngle, "90"}},
         0.707,
         0.707,
         1.414,
         1,
         90},
        {"the dot is the length",
         0.25f,
         0.1f,
         {{kvoArrowSizeDlgC::kDot, "0.4"}},
         0.4,
         0.4,
         0.1,
         0.403,
         14.25},
        {"a new height",
         0.25f,
         0.1f,
         {{kvoArrowSizeDlgC::kHeight, "0.5"}},
         0.25,
         0.25,
         0.5,
         0.354,
         90},
        {"tiny sizes are ignored",
         0.25f,
         0.1f,
         {{kvoArrowSizeDlgC::kLength, "0"}},
         0.25,
         0,
         0.1,
         0.255,
         22.62},
        {"a straight angle is ignored",
         0.25f,
         0.1f,
         {{kvoArrowSizeDlgC::kAngle, "180"}},
         0.25,
         0.25,
         0.1,
         0.255,
         180},
        {"unreadable text changes nothing",
         0.25f,
         0.1f,
         {{kvoArrowSizeDlgC::kLength, "1+"}},
         0.25,
         -999,
         0.1,
         0.255,
         22.62},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        pwLineFont pen = Pen(c.length, c.width);
        kvoArrowSizeDlgC d(&pen, nullptr, 0, kvoFlagModal);
        Send(d, kvoIdDialog, kvoEventDlg(257));
        // The order matters: side 1 is typed first, then angle 90 keeps it and gives a length of
        // cos 45 = 0.707 and a height of 2 sin 45 = 1.414.
        for (auto const& [id, text] : c.typed)
            Type(d, id, text);
        EXPECT_NEAR(Value(d, kvoArrowSizeDlgC::kDot), c.dot, 1e-3);
        EXPECT_NEAR(Value(d, kvoArrowSizeDlgC::kHeight), c.height, 1e-3);
        EXPECT_NEAR(Value(d, kvoArrowSizeDlgC::kSide), c.side, 1e-3);
        double angle = -1, deg = 0, min = 0, sec = 0;
        d.GetControlAngle(kvoArrowSizeDlgC::kAngle, &angle, &deg, &min, &sec);
        // The table holds angles to two decimals, hence the wider tolerance.
        EXPECT_NEAR(angle, c.angle, 1e-2);
        // The field typed in keeps what was typed.
        if (c.arrowLength != 0) {
            // The tiny size case has 0 in this column and skips the check; the unreadable one
            // expects the -999 from Value.
            EXPECT_NEAR(Value(d, kvoArrowSizeDlgC::kLength), c.arrowLength, 1e-3);
        }
        // Compared with the dot and not with the length field, because after an ignored entry the
        // field shows 0 or "1+" while the pen still has 0.25.
        EXPECT_NEAR(pen.GetArrowLength(), c.dot, 1e-3);
    }
}

TEST_F(ArrowSizes, MixedSizesOpenEmptyAndCancelGivesThePenBack) {
    pwLineFont pen = Pen(0.25f, 0.1f);
    pen.SetFlagArrowSize(1);
    kvoArrowSizeDlgC d(&pen, "Dimension", 0, kvoFlagModal);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    // These four depend on the length, which the flag marks as mixed. The height comes from the
    // width alone, so it still has a value to show.
    for (unsigned id : {101u, 102u, 104u, 105u})
        EXPECT_EQ(Text(d, id), "") << id;
    EXPECT_NEAR(Value(d, kvoArrowSizeDlgC::kHeight), 0.1, 1e-6);
    Type(d, kvoArrowSizeDlgC::kLength, "0.3");
    // The root of 0.3 squared plus 0.05 squared is 0.304, so one typed length is enough to fill
    // the side again.
    EXPECT_NEAR(Value(d, kvoArrowSizeDlgC::kSide), 0.304, 1e-3);
    EXPECT_EQ(pen.GetFlagArrowSize(1), 0) << "a typed length is one length for all";
    Type(d, kvoArrowSizeDlgC::kHeight, "0.2");
    Send(d, kvoIdCancel, kvoEventPushBtn(0x500, d.FindCtl(kvoIdCancel)));
    EXPECT_EQ(d.Result(), 0);
    // Compared exactly: Cancel has to restore the stored length, width and flag after both edits,
    // not values read back through the fields.
    EXPECT_EQ(pen.GetArrowLength(), 0.25f);
    EXPECT_EQ(pen.GetArrowWidth(), 0.1f);
    EXPECT_EQ(pen.GetFlagArrowSize(1), 1);
    char title[128] = {};
    d.GetText(title, sizeof title);
    // Finding the text at position 0 means that the title starts with it.
    EXPECT_EQ(std::string(title).rfind("Dimension ", 0), 0u) << title;
}

TEST_F(ArrowSizes, OkAnswersOneWithTheEditedPen) {
    // A null pen is answered with 0, here before any responder is installed.
    EXPECT_EQ(DLG_ArrowSize(nullptr, nullptr), 0);
    pwLineFont pen = Pen(0.25f, 0.1f);
    // Takes the user's place while the dialog runs; its return value becomes the dialog's result.
    DLG_ArrowSizeResponderSlot() = [](kvoArrowSizeDlgC& d) {
        Type(d, kvoArrowSizeDlgC::kLength, "0.5");
        return short(1);
    };
    EXPECT_EQ(DLG_ArrowSize(&pen, nullptr), 1);
    EXPECT_FLOAT_EQ(pen.GetArrowLength(), 0.5f);
    EXPECT_FLOAT_EQ(pen.GetArrowWidth(), 0.1f);
}

} // namespace
