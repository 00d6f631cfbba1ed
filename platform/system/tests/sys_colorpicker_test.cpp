// The colour picker window: the channels typed and confirmed, a refused channel keeping it open,
// Cancel, the swatch showing the typed colour, and the test responder answering in its place.

#include "platform/system/sys_colorpicker.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_formdialog.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/tests/dialog_fixture.h"

#include <string>

namespace {

// Drives the colour picker with a scripted event queue and checks what G2D_PickColor hands back.
// Each window test sets script.whenOpen first and then makes the call, since the call returns once
// the window has been answered from the script. The script posts clicks and keys for dialog items
// by id, and a callback sets the next one when a later stage must see the result of an earlier
// one. SetUp also clears the responder, so that the window itself answers.
class ColourPicker : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SYS_SetEventSource(&script);
        SYS_SetColorPickerResponder(nullptr);
    }
    void TearDown() override {
        // The queue is a member of this fixture, so it has to be unhooked before it goes.
        SYS_SetEventSource(nullptr);
        DialogTest::TearDown();
    }
    void Click(short id) {
        ControlClass* c = SYS_ControlRecord(SYS_DialogItemHandle(SYS_FrontFormDialog(), id));
        // A failed ASSERT leaves Click alone, not the test that called it; no press is posted
        // then.
        ASSERT_NE(c, nullptr) << id;
        // The item's rectangle is relative to the window's content, so the content's corner is
        // added: a corner at 100 and an item from 10 to 30 give x 120.
        const short x =
            static_cast<short>(c->window->content.left + (c->native.left + c->native.right) / 2);
        const short y =
            static_cast<short>(c->window->content.top + (c->native.top + c->native.bottom) / 2);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    void Type(short id, const std::string& text) {
        Click(id);
        // Command-A selects the old channel, so the typed digits replace it instead of joining it.
        script.Key('a', kModCmd);
        for (char ch : text)
            script.Key(static_cast<unsigned char>(ch));
    }
    ScriptQueue script;
};

TEST_F(ColourPicker, ChannelsParseAsWholeNumbersFrom0To255) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"0", true, 0},    {"255", true, 255}, {" 17 ", true, 17},
                 {"256", false, 0}, {"-1", false, 0},   {"", false, 0},
                 {"1.5", false, 0}, {"red", false, 0},  {"99999999999999999999", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int v = -7;
        EXPECT_EQ(SYS_ParseColorChannel(c.text, &v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST_F(ColourPicker, TypedChannelsAreThePickedColourAndTheSwatchShowsThem) {
    RGB8 colour(10, 20, 30);
    short index = -1;
    bool swatchRed = false;
    script.whenOpen = [&] {
        Type(11, "200");
        Type(12, "0");
        Type(13, "0");
        // Once the typing and the repaint have been handled the swatch is red; then OK.
        script.whenOpen = [&] {
            script.whenOpen = [&] {
                ControlClass* s =
                    SYS_ControlRecord(SYS_DialogItemHandle(SYS_FrontFormDialog(), 20));
                if (s && s->window) {
                    const uint32_t px = ScreenPixel(
                        s->window->content.left + (s->native.left + s->native.right) / 2,
                        s->window->content.top + (s->native.top + s->native.bottom) / 2);
                    // 200 is 0xC8, in the red byte; green and blue are 0.
                    swatchRed = px == 0xC80000;
                }
                Click(kSysFormConfirm);
            };
        };
    };
    EXPECT_EQ(G2D_PickColor(&index, &colour, 0, 1), 1);
    EXPECT_EQ(colour.red, 200);
    EXPECT_EQ(colour.green, 0);
    EXPECT_EQ(colour.blue, 0);
    EXPECT_TRUE(swatchRed);
}

TEST_F(ColourPicker, ARefusedChannelKeepsItOpenAndCancelKeepsTheColour) {
    RGB8 colour(1, 2, 3);
    short index = -1;
    script.whenOpen = [&] {
        // 300 is above 255, so OK must not close the window.
        Type(11, "300");
        Click(kSysFormConfirm);
        script.whenOpen = [&] {
            EXPECT_NE(SYS_FrontFormDialog(), 0u) << "still open after a refused OK";
            Click(kSysFormCancel);
        };
    };
    EXPECT_EQ(G2D_PickColor(&index, &colour, 0, 1), 0);
    EXPECT_EQ(colour.red, 1);
    EXPECT_EQ(colour.green, 2);
    EXPECT_EQ(colour.blue, 3);
}

} // namespace
