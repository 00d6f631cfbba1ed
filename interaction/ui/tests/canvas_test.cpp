// The owner-drawn canvas: which scroll bars a canvas size calls for, clamped scrolling, and the
// delayed in-place edit on a settable clock.

#include "interaction/ui/OwnerDrawCC.h"
#include "interaction/ui/testing/dialog_fixture.h"

#include <memory>
#include <string>

namespace {

class Host : public kvoDialog {
public:
    Host() : kvoDialog(kvoIdDialog, "", kvoRect(50, 50, 450, 350), 0, 0, "CanvasHost") {}
};

// A canvas of a given size with an editable text.
class Canvas : public kvoOwnerDrawControl {
public:
    // Both edges belong to the rectangle, so 10 to 209 by 10 to 109 makes the 200 x 100 pixels
    // from which the expected values below are worked out. The request bits are added to the flags
    // the control already has.
    Canvas(kvoDialog* d, unsigned flags, short w, short h)
        : kvoOwnerDrawControl(d, 0x00050007, 0, "", kvoRect(10, 10, 209, 109)) {
        *GUIFlags() |= flags;
        info.m_width = w;
        info.m_height = h;
        info.m_vStep = info.m_hStep = 10;
    }
    kvoODCanvasInfo info;
    bool hasCanvas = true;
    std::string text = "label";
    std::string applied;
    int begins = 0, ends = 0;
    short maxText = 0;

protected:
    // Returning 0 leaves i unfilled, which stands for a canvas without a size. A test that changes
    // info must call UpdateScrollBars again before the bars follow.
    short _QryCanvasInfo(kvoODCanvasInfo& i) override {
        if (!hasCanvas) return 0;
        i = info;
        return 1;
    }
    short _ipeGetBounds(kvoRect& r) override {
        r = kvoRect(20, 20, 120, 41);
        return 1;
    }
    short _ipeGetMaxText() override { return maxText; }
    char* _ipeGetText(char* buffer, short size) override {
        std::snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
        return buffer;
    }
    void _NotifyEditBegin() override { ++begins; }
    // Keeps the text an edit hands over. It stays empty when the edit is cancelled, which is how
    // the tests tell the two endings apart.
    short _ipeSetText(char* t) override {
        applied = t;
        return 1;
    }
    void _NotifyEditEnd() override { ++ends; }
};

class CanvasTest : public DialogTest {
protected:
    // The host is a real dialog, so it is made after the base has started the screen and window
    // layers, and TearDown deletes it before the base takes them away.
    void SetUp() override {
        DialogTest::SetUp();
        host = std::make_unique<Host>();
    }
    void TearDown() override {
        host.reset();
        DialogTest::TearDown();
    }
    // The host takes over the new canvas and deletes it with the dialog, so tests keep a plain
    // pointer. The bars are computed last, once info is filled and the canvas has its place in the
    // dialog.
    Canvas* Make(unsigned flags, short w, short h) {
        auto* c = new Canvas(host.get(), flags, w, h);
        host->AddControl(c);
        c->UpdateScrollBars(1);
        return c;
    }
    // The clock jumps by the whole amount and the timers then run once, so a delay that ends
    // inside the jump is noticed at its end.
    void Tick(unsigned ticks) {
        SYS_AdvanceManualClock(ticks);
        kvoTimer::_Timers.TickTock();
    }
    std::unique_ptr<Host> host;
};

// The four result bits. Masking with them drops the request bits, which would otherwise spoil the
// comparison.
constexpr unsigned kComputed =
    kvoODVBarShown | kvoODVScrollNeeded | kvoODHBarShown | kvoODHScrollNeeded;

} // namespace

// One bar can force the other, because it takes 16 pixels from the other direction. At 185 x 101
// the height exceeds 100, the vertical bar leaves 200 - 16 = 184 of width, and 185 no longer fits.
// At 210 x 90 the horizontal bar leaves 84 of height, too little for 90, while a height of 80
// still fits.
TEST_F(CanvasTest, TheCanvasSizeDecidesWhichBarsShowAndScroll) {
    // The control is 200 x 100 pixels.
    struct Case {
        const char* name;
        unsigned request;
        short w, h;
        unsigned expected;
    } cases[] = {
        {"fits exactly", 0x3, 200, 100, 0},
        {"one pixel taller", 0x3, 184, 101, kvoODVBarShown | kvoODVScrollNeeded},
        {"one pixel taller takes 16 pixels of width", 0x3, 185, 101, kComputed},
        {"10 wider and 10 shorter needs both", 0x3, 210, 90, kComputed},
        {"wider only", 0x3, 210, 80, kvoODHBarShown | kvoODHScrollNeeded},
        {"bar always shown but disabled", 0x2, 100, 50, kvoODVBarShown},
        {"never a vertical bar", 0x3 | kvoODNoVBar, 100, 500, 0},
        {"never a horizontal bar", 0x3 | kvoODNoHBar, 500, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* canvas = Make(c.request, c.w, c.h);
        EXPECT_EQ(canvas->GUIFlagsValue() & kComputed, c.expected);
        EXPECT_EQ(canvas->VBar() != nullptr, (c.expected & kvoODVBarShown) != 0);
        if (canvas->VBar()) {
            EXPECT_EQ(canvas->VBar()->IsVisible(), (c.expected & kvoODVBarShown) != 0);
            EXPECT_EQ(canvas->VBar()->GetId(), 0x000503E8u) << "the canvas id's high word stays";
        }
    }
}

TEST_F(CanvasTest, ACanvasWithoutSizeKeepsItsFlagsAndGetsNoBars) {
    Canvas* c = Make(0x3, 184, 101);
    // The canvas starts with a vertical bar, so flags that were cleared or computed anew would
    // differ from this value.
    const unsigned before = c->GUIFlagsValue();
    c->hasCanvas = false;
    EXPECT_EQ(c->UpdateScrollBars(1), 0);
    EXPECT_EQ(c->GUIFlagsValue(), before);
}

TEST_F(CanvasTest, TheBarsTakeTheirStripOffThePaintedArea) {
    Canvas* c = Make(0x3, 100, 400);
    kvoRect outer, client;
    c->GetBounds(outer, 1);
    c->GetClientBounds(client);
    EXPECT_EQ(outer.right - outer.left + 1, 200) << "the control reports its full size";
    // The client area ends at 190 and the bar starts at 194: 16 pixels of bar up to the edge at
    // 209, with three pixels between the two.
    EXPECT_EQ(client.right, 209 - 16 - 3);
    kvoRect bar;
    c->VBar()->GetBounds(bar, 1);
    EXPECT_EQ(bar.left, 209 - 16 + 1);
}

TEST_F(CanvasTest, ScrollingIsClampedToTheRangeAndNeedsAVisibleBar) {
    Canvas* c = Make(0x3, 100, 300);
    // SetVScroll returns the position it replaces, not the new one: 0 here, and 206 at the next
    // call, after 500 was cut to the end of the range.
    EXPECT_EQ(c->SetVScroll(500), 0);
    EXPECT_EQ(c->GetVScroll(), 300 - (100 - 6)) << "canvas height - client height";
    EXPECT_EQ(c->SetVScroll(-5), 206);
    EXPECT_EQ(c->GetVScroll(), 0);
    EXPECT_EQ(c->SetHScroll(40), 0);
    EXPECT_EQ(c->GetHScroll(), 0) << "no horizontal bar: nothing changes";

    // A shrunk canvas brings the position back into the new range.
    c->SetVScroll(150);
    c->info.m_height = 150;
    c->UpdateScrollBars(1);
    // The client height is 94, so a canvas of 150 scrolls by at most 150 - 94 = 56, and the
    // position of 150 is pulled back to that.
    EXPECT_EQ(c->GetVScroll(), 56);
}

TEST_F(CanvasTest, ADelayedEditOpensOnceAtTheFirstArmingsDueTime) {
    Canvas* c = Make(0x3, 100, 50);
    EXPECT_EQ(c->BeginInPlaceEdit(1), 1);
    Tick(6);
    // Armed again at tick 6. Had this restarted the delay, the edit would open at tick 18 instead
    // of 12; had it added a second timer, begins would not stay at 1 through the 20 ticks that
    // follow.
    EXPECT_EQ(c->BeginInPlaceEdit(1), 1);
    Tick(5);
    EXPECT_EQ(c->InPlaceEditIsActive(), 0) << "11 ticks: not yet";
    Tick(1);
    EXPECT_EQ(c->InPlaceEditIsActive(), 1) << "12 ticks (0.2 s) after the first arming";
    EXPECT_EQ(c->begins, 1);
    Tick(20);
    EXPECT_EQ(c->begins, 1);
    EXPECT_EQ(host->CollapseAllowed(), 0) << "the dialog cannot roll up while editing";

    kvoEditControl* field = nullptr;
    c->InPlaceEditIsActive(&field);
    ASSERT_NE(field, nullptr);
    char buf[64] = {};
    field->GetText(buf, sizeof buf);
    EXPECT_STREQ(buf, "label");
    EXPECT_EQ(c->BeginInPlaceEdit(0), 0) << "a second edit is refused";
    field->SetText("renamed");
    EXPECT_EQ(c->EndInPlaceEdit(1), 1);
    EXPECT_EQ(c->applied, "renamed");
    EXPECT_EQ(c->ends, 1);
    EXPECT_EQ(host->CollapseAllowed(), 1);
    // The field is still used after the edit has ended: ending hides it and does not delete it.
    EXPECT_FALSE(field->IsVisible());
}

TEST_F(CanvasTest, EndingBeforeTheDelayCancelsTheStart) {
    Canvas* c = Make(0x3, 100, 50);
    c->BeginInPlaceEdit(1);
    Tick(4);
    // The result is 0 because no edit was open yet. The 30 ticks that follow pass well beyond the
    // 12-tick delay, so a start that was still pending would show.
    EXPECT_EQ(c->EndInPlaceEdit(0), 0);
    Tick(30);
    EXPECT_EQ(c->InPlaceEditIsActive(), 0);
    EXPECT_EQ(c->begins, 0);
}

TEST_F(CanvasTest, EscapeCancelsAndReturnApplies) {
    struct Case {
        unsigned char key;
        const char* applied;
    } cases[] = {{5, ""}, {7, "typed"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        Canvas* c = Make(0x3, 100, 50);
        c->BeginInPlaceEdit(0);
        kvoEditControl* field = c->GetInPlaceEditCtrl();
        ASSERT_NE(field, nullptr);
        field->SetText("typed");
        kvoEvent e(3, 0, field);
        e.m_key = k.key;
        // The key takes the dialog's dispatch by the field's id, not a direct call on the canvas,
        // so the test also covers the route by which the canvas learns of keys typed into its
        // field.
        kvoDialog::SysDispatchEvent(host.get(), field->GetId(), e);
        EXPECT_TRUE(e.IsHandled());
        EXPECT_EQ(c->InPlaceEditIsActive(), 0);
        EXPECT_EQ(c->applied, k.applied);
    }
}

TEST_F(CanvasTest, LongTextMaximaGetABufferOfTheirOwn) {
    Canvas* c = Make(0x3, 100, 50);
    c->maxText = 600;
    c->text = std::string(590, 'x');
    EXPECT_EQ(c->BeginInPlaceEdit(0), 1);
    EXPECT_EQ(c->EndInPlaceEdit(1), 1);
    EXPECT_EQ(c->applied.substr(0, 10), std::string(10, 'x'));
}

TEST_F(CanvasTest, ArrowKeysNeverReachTheDialog) {
    class Silent : public Canvas {
    public:
        using Canvas::Canvas;

    protected:
        // Reports the key as not handled, so a handled arrow key can have been claimed only by
        // HandleEvent itself. Key 0x61 is the counterexample that must stay unhandled.
        short _OnKeyDown(kvoDialog*, kvoEvent&) override { return 0; }
    };
    auto* c = new Silent(host.get(), 0x3, 10, 10);
    host->AddControl(c);
    for (unsigned char key : {0x80, 0x81, 0x82, 0x83, 0x61}) {
        kvoEvent e(3, 0, c);
        e.m_key = key;
        c->HandleEvent(host.get(), e);
        EXPECT_EQ(e.IsHandled(), key != 0x61) << int(key);
    }
}

TEST_F(CanvasTest, ClosingTheDialogWithAnEditOpenDeletesItsPartsInAnyOrder) {
    // At 400 x 400 the canvas exceeds the control both ways, so both bars and an open edit field
    // exist when the dialog goes. The test passes by surviving the deletion; TearDown then finds
    // the host pointer already empty.
    Canvas* c = Make(0x3, 400, 400);
    ASSERT_NE(c->VBar(), nullptr);
    ASSERT_EQ(c->BeginInPlaceEdit(0), 1);
    host.reset(); // the field and the bars go before the canvas
    SUCCEED();
}
