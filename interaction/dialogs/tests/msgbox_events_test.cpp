// The message box and the number prompt answered by scripted clicks and keys through the
// platform's dialog events.

#include "interaction/dialogs/msgboxdlg.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "platform/system/sys_backend.h"
#include "platform/system/sys_timer.h"

#include <string>
#include <vector>

using MessageBoxEvents = DialogTest;

// The tests queue mouse and key events before they open a modal box or prompt, because Manage and
// Calc return only once it has been answered. RegenSizes runs ahead of each box so that its size
// fits the message, and MoveCenter puts the box where it will appear, which lets a click be aimed
// at a button in advance. The result is then compared with the button: 1 for the left one, 0 for
// the right. Code 1 has a single button, so it is tried only on the left.
TEST_F(MessageBoxEvents, ARealBoxEndsWithTheButtonPressed) {
    struct Case {
        short code;
        bool left;
        short result;
    } cases[] = {{2, true, 1}, {2, false, 0}, {4, true, 1}, {4, false, 0}, {1, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.left ? " left" : " right"));
        RegenSizes("Go on?");
        kvoMessageBoxDlgC box(nullptr, "Go on?", nullptr, c.code, 0, kvoFlagModal);
        // The box places itself when shown; the click is scripted for where it will be.
        box.MoveCenter(0);
        Click(*box.FindControl(c.left ? kvoIdOK : kvoIdCancel));
        EXPECT_EQ(box.Manage(), c.result);
    }
}

// Escape presses Cancel (No) where there is one and the lone OK of an alert; Return the default.
TEST_F(MessageBoxEvents, EscapeAndReturnEndTheBoxWithItsButtons) {
    struct Case {
        short code;
        unsigned char key, vkey;
        short result;
    } cases[] = {{2, 27, 53, 0}, {4, 27, 53, 0}, {1, 27, 53, 1}, {2, 13, 36, 1}, {1, 13, 36, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.key == 27 ? " Escape" : " Return"));
        RegenSizes("Go on?");
        kvoMessageBoxDlgC box(nullptr, "Go on?", nullptr, c.code, 0, kvoFlagModal);
        box.MoveCenter(0);
        // A key needs no aim, but it still has to be in the queue before Manage starts to wait.
        Q().PostKeyDown(c.key, c.vkey);
        EXPECT_EQ(box.Manage(), c.result);
    }
}

TEST_F(MessageBoxEvents, CalcEvaluatesWhatIsTypedAndLeavesTheValueOnCancel) {
    double value = 2.5;
    // The text and the Return are queued first; Calc then reads them as 2*3, stores 6 and returns
    // 1.
    Type("2*3");
    PressReturn();
    EXPECT_EQ(Calc("Distance", -100000, 100000, &value), 1);
    EXPECT_DOUBLE_EQ(value, 6.0);
    Type("abc");
    PressReturn();
    EXPECT_EQ(Calc("Distance", -100000, 100000, &value), 0);
    EXPECT_DOUBLE_EQ(value, 6.0) << "a text that does not evaluate changes nothing";
    // Nothing is queued for this call, so with no place to store a value Calc has to return 0
    // without waiting for an answer.
    EXPECT_EQ(Calc("Distance", 0, 1, nullptr), 0);
}

namespace {
// Takes a picture of the screen when its first button is clicked, while it is still up.
class WatchedBox : public kvoMessageBoxDlgC {
public:
    using kvoMessageBoxDlgC::kvoMessageBoxDlgC;
    // The picture is taken before the base class handles the click, since that handling ends the
    // box. The flush brings pending drawing to the screen first, and the empty check keeps the
    // first picture if another click arrives.
    short DispatchEvent(unsigned id, kvoEvent& e) override {
        if (id == kvoIdOK && e.m_reason == 0x500 && pixels.empty()) {
            WM_Flush();
            WM_ScreenPixels(&pixels, &w, &h);
        }
        return kvoMessageBoxDlgC::DispatchEvent(id, e);
    }
    // Rows of w pixels from the top, so the pixel at x, y is at y * w + x.
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
};
} // namespace

TEST_F(MessageBoxEvents, TheBoxIsCentredAndShowsItsTextAndButtons) {
    RegenSizes("Replace the file?");
    WatchedBox box(nullptr, "Replace the file?", nullptr, 2, 0, kvoFlagModal);
    box.MoveCenter(0);
    kvoRect frame;
    // The frame is read before Manage, while the box exists and is already centred; it is needed
    // later to find the controls in the screen picture.
    ASSERT_TRUE(box.GetBounds(frame, 0));
    short sw = 0, sh = 0;
    SYS_Backend()->ScreenSize(&sw, &sh);
    EXPECT_NEAR((frame.left + frame.right) / 2, sw / 2, 2) << "centred horizontally";
    Q().PostMove(1, 1);
    Click(*box.FindControl(kvoIdOK));
    EXPECT_EQ(box.Manage(), 1) << "the left button";
    // An empty picture would mean the click never reached the override, and the counts below would
    // have nothing to read.
    ASSERT_FALSE(box.pixels.empty());
    // Control bounds are relative to the box, so the copy of the rectangle is moved by the frame's
    // corner to screen positions. Pixels outside the picture are skipped, and one counts as dark
    // when its lowest byte is under 0x90.
    const auto dark = [&](kvoRect r) {
        r.OffsetBy(frame.left, frame.top);
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                if (x >= 0 && y >= 0 && x < box.w && y < box.h &&
                    (box.pixels[size_t(y) * box.w + x] & 0xFF) < 0x90)
                    ++n;
        return n;
    };
    kvoRect text, ok, cancel;
    box.GetControlBounds(101, text);
    box.GetControlBounds(kvoIdOK, ok);
    box.GetControlBounds(kvoIdCancel, cancel);
    char shown[64] = {};
    box.GetControlText(101, shown, sizeof shown);
    EXPECT_STREQ(shown, "Replace the file?");
    (void)text;
    EXPECT_GT(dark(ok), 20) << "the left button is drawn";
    EXPECT_GT(dark(cancel), 20) << "the right button is drawn";
}
