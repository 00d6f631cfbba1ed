// The message box: its size from the message, its buttons by code, the alert kinds.

#include "interaction/dialogs/msgboxdlg.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "platform/dialogs/msgbox.h"

#include <string>

using MessageBox = DialogTest;

// Sizes are computed from the message into shared variables before a box is built, and the box's
// buttons and the alert codes follow from a numeric code. The width stays at 257 up to 36 letters,
// grows to 262 at 37 and stops at 857, while extra lines add height: three lines give 120 instead
// of 96.
TEST_F(MessageBox, TheBoxIsSizedToItsMessage) {
    struct Case {
        std::string message;
        short width, height;
    } cases[] = {
        {std::string(35, 'a'), 257, 96},  {std::string(36, 'a'), 257, 96},
        {std::string(37, 'a'), 262, 96},  {std::string(156, 'a'), 857, 96},
        {std::string(400, 'a'), 857, 96}, {"one\rtwo\rthree", 257, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.size());
        RegenSizes(c.message);
        EXPECT_EQ(DlgWd, c.width);
        EXPECT_EQ(DlgHt, c.height);
    }
    std::string lines;
    for (int i = 0; i < 47; ++i)
        lines += "x\r";
    RegenSizes(lines); // 48 lines
    EXPECT_EQ(textht, 600);
    // The short message comes after the long one to show that the text height is computed afresh
    // and does not keep the 600.
    RegenSizes(std::string(35, 'a'));
    EXPECT_EQ(textht, 48);
}

TEST_F(MessageBox, TwoButtonBoxesPutTheFirstOnTheLeft) {
    // 0x82 is code 2 with 0x80 added: the same two buttons, but the default ring moves to the
    // second.
    for (short code : {2, 4, 0x82}) {
        SCOPED_TRACE(code);
        RegenSizes("Question?");
        kvoMessageBoxDlgC box(nullptr, "Question?", "Title", code, 0, kvoFlagModal);
        kvoRect first, second;
        ASSERT_TRUE(box.GetControlBounds(kvoIdOK, first));
        ASSERT_TRUE(box.GetControlBounds(kvoIdCancel, second));
        EXPECT_LT(first.right, second.left);
        EXPECT_EQ(SYS_ControlRecord(box.FindControl(kvoIdOK)->GetSysObj())->defaultRing,
                  code != 0x82)
            << "0x80 makes the second button the default";
    }
}

TEST_F(MessageBox, AlertsAskByKindAndStayQuietDuringA3DRepaint) {
    short code = 0;
    // The responder answers 1 in place of a box and records the code it was given.
    DLG_MessageBoxResponderSlot() = [&](const char*, const char*, short c) {
        code = c;
        return short(1);
    };
    EXPECT_EQ(SYS_AlertDialog(2, "Delete?", "Layers"), 1);
    EXPECT_EQ(code, 260) << "Yes and No";
    EXPECT_EQ(SYS_AlertDialog(3, "Done", "x"), 1);
    EXPECT_EQ(code, 769);
    EXPECT_EQ(SYS_AlertDialog(4, "Done", "x"), 1);
    EXPECT_EQ(code, 513);
    // Cleared so that a call to the responder during the repaint would show as a nonzero code.
    code = 0;
    fields.draw3D = 1;
    EXPECT_EQ(SYS_AlertDialog(2, "Delete?", "Layers"), 0);
    EXPECT_EQ(code, 0) << "nothing shown";
    fields.draw3D = 0;
    EXPECT_EQ(DLG_MessageBox(nullptr, "t", 1), 0);
}
