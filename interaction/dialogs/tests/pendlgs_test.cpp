// The pen style dialog (a new style on OK, a user style changed and re-applied on Apply, nothing
// without a name) and the pen-style drop-down refilled when its dialog shows.

#include "interaction/dialogs/pendlgs.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/curves/line.h"
#include "model/views/rgbtable.h"

#include <memory>
#include <string>

namespace {

// Fixture that points the style manager and the entity list at its own objects, so styles and
// lines made in a test do not reach the ones that were there before.
class PenStyleDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        savedStyles_ = StyleManager;
        StyleManager = &styles_;
        styles_.MakeBuiltIns();
        savedTable_ = rgbTable;
        // An existing colour table is kept; the fixture's own one steps in when there is none.
        if (!rgbTable) rgbTable = ownTable_.get();
        savedList_ = thelist;
        thelist = &drawing_;
    }
    void TearDown() override {
        // The lines are freed first, while the style manager and colour table they were used with
        // are still in place. The globals are restored after that.
        drawing_.FreeList(1);
        thelist = savedList_;
        rgbTable = savedTable_;
        StyleManager = savedStyles_;
        DialogTest::TearDown();
    }
    // The event is a named object because it is examined after the dispatch: a press that no
    // handler took fails the test here.
    static void Press(kvoDialog& d, unsigned id) {
        kvoEventPushBtn click(0x500);
        kvoDialog::SysDispatchEvent(&d, id, click);
        EXPECT_TRUE(click.IsHandled());
    }
    // Starts at 0. The callers expect nonzero indices, so a list that reports nothing cannot pass.
    static unsigned Current(kvoDialog& d, unsigned id) {
        unsigned at = 0;
        static_cast<kvoBaseListControl*>(d.FindCtl(id))->GetCurItem(&at, nullptr, 0);
        return at;
    }

    // Declared before drawing_, so it is destroyed after it.
    StyleMgr styles_;
    std::unique_ptr<RGBTableClass> ownTable_ = std::make_unique<RGBTableClass>();
    EntListClass drawing_;

private:
    StyleMgr* savedStyles_ = nullptr;
    RGBTableClass* savedTable_ = nullptr;
    EntListClass* savedList_ = nullptr;
};

// The argument 0 opens the dialog for a new style. The first OK has no name and must leave the
// dialog open with no style added; the second succeeds in the same dialog.
TEST_F(PenStyleDialog, OkAddsANamedUserStyleOfTheChosenValues) {
    kvoPenStylesDlgC d(0, kvoFlagModal);
    EXPECT_EQ(d.FindCtl(kvoPenStylesDlgC::kApply), nullptr) << "no Apply for a new style";
    Press(d, kvoIdOK);
    EXPECT_EQ(d.IsDone(), 0) << "a style without a name is not made";
    EXPECT_EQ(styles_.Qty_User(), 0);

    const int32_t red = rgbTable->RGBToIndex(RGB8(255, 0, 0), -1, 0);
    // The index becomes unsigned for the list below, where a negative "not found" would turn into
    // a huge item number.
    ASSERT_GE(red, 0);
    d.SetControlText(kvoPenStylesDlgC::kName, "Border");
    static_cast<kvoBaseListControl*>(d.FindCtl(kvoPenStylesDlgC::kColour))
        ->SetCurItem(unsigned(red));
    static_cast<kvoBaseListControl*>(d.FindCtl(kvoPenStylesDlgC::kWeight))->SetCurItem(9u);
    static_cast<kvoBaseListControl*>(d.FindCtl(kvoPenStylesDlgC::kPattern))->SetCurItem(7u);
    d.SetControlText(kvoPenStylesDlgC::kScale, 2.5, 4, 0);
    Press(d, kvoIdOK);
    EXPECT_EQ(d.IsDone(), 1);
    EXPECT_EQ(d.Result(), 1);
    ASSERT_EQ(styles_.Qty_User(), 1);
    // User styles are numbered from 10, so the first one added is style 10.
    const classStyle* s = styles_.GetStyle(10);
    EXPECT_STREQ(s->name, "Border");
    EXPECT_EQ(s->color, RGB8(255, 0, 0));
    EXPECT_EQ(s->width, 2.0f) << "the second width in points";
    EXPECT_EQ(s->lineStyle, 7);
    EXPECT_EQ(s->scale, 2.5f);
}

// The argument 1 opens the first user style, which is style 10. One line follows that style and
// another follows style 3, so Apply must change the first and leave the second alone.
TEST_F(PenStyleDialog, ApplyChangesAUserStyleAndThePensThatFollowIt) {
    styles_.AddStyle("Thin", RGB8(0, 0, 0), -0.005f, 3, 1.5f);
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    line->m_flags.pen.SetPenStyle(line, 10);
    // The drawing takes the line over, and TearDown frees it through FreeList.
    drawing_.Insert(line);
    auto* other = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    other->m_flags.pen.SetPenStyle(other, 3);
    drawing_.Insert(other);
    // Read before Apply, to have a value to compare with afterwards.
    const float otherWidth = other->m_flags.pen.GetWidth();

    kvoPenStylesDlgC d(1, kvoFlagModal);
    char name[64] = {};
    d.GetControlText(kvoPenStylesDlgC::kName, name, sizeof name);
    EXPECT_STREQ(name, "Thin");
    EXPECT_EQ(Current(d, kvoPenStylesDlgC::kPattern), 3u);
    ASSERT_NE(d.FindCtl(kvoPenStylesDlgC::kApply), nullptr);

    static_cast<kvoBaseListControl*>(d.FindCtl(kvoPenStylesDlgC::kPattern))->SetCurItem(5u);
    Press(d, kvoPenStylesDlgC::kApply);
    EXPECT_EQ(d.IsDone(), 0) << "Apply leaves the dialog open";
    EXPECT_EQ(styles_.GetStyle(10)->lineStyle, 5);
    EXPECT_EQ(line->m_flags.pen.GetLineStyle(), 5) << "the pen that follows the style";
    EXPECT_EQ(line->m_flags.pen.GetPenStyle(), 10);
    EXPECT_EQ(other->m_flags.pen.GetWidth(), otherWidth);
}

// Negative and positive widths share one list: -0.05 is item 7 and 3.0 is item 10, which fits item
// 9 giving 2.0 in the OK test. A width of -0.3 lands on item 8.
TEST_F(PenStyleDialog, TheWeightListShowsTheStylesWeight) {
    struct Case {
        float width;
        unsigned index;
    } cases[] = {{-0.016f, 3u}, {-0.05f, 7u}, {3.0f, 10u}, {-0.3f, 8u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Every round opens user style 1, so it relies on this call starting the styles afresh.
        // Otherwise the W of the first round would be shown again.
        styles_.MakeBuiltIns();
        styles_.AddStyle("W", RGB8(), c.width, 0, 1.0f);
        kvoPenStylesDlgC d(1, kvoFlagModal);
        EXPECT_EQ(Current(d, kvoPenStylesDlgC::kWeight), c.index);
    }
}

TEST_F(PenStyleDialog, TheDropDownListsTheStylesWhenShownAndWritesTheChoice) {
    styles_.AddStyle("Mine", RGB8(1, 2, 3), -0.01f, 0, 1.0f);
    // The control is given this variable's address and writes the choice into it, so it is
    // declared before the dialog and outlives it.
    unsigned chosen = 10;
    kvoDialog d(kvoIdDialog, "styles", kvoRect(0, 0, 200, 100), kvoFlagModal, 0, "styles test");
    auto* list = new kvoPenStyleDropDownControl(&d, 200, 0, kvoRect(10, 10, 190, 200), &chosen);
    d.AddControl(list);
    kvoEventDlg show(257);
    // The list is filled when the dialog is shown, so it is read after this event.
    kvoDialog::SysDispatchEvent(&d, kvoIdDialog, show);
    char text[64] = {};
    unsigned at = 0;
    ASSERT_TRUE(list->GetCurItem(&at, text, sizeof text));
    EXPECT_STREQ(text, "Mine") << "the bound style selected";
    unsigned value = 0;
    ASSERT_TRUE(list->GetItemUserData(0, value));
    EXPECT_EQ(value, 0u);
    ASSERT_TRUE(list->GetItemUserData(2, value));
    EXPECT_EQ(value, 2u) << "built-in style 2 after No Style and Style 1";

    // The event is filled in by hand and the list's own selection stays on "Mine". The 4 that
    // reaches chosen therefore comes from the event's user data, not from the selected item.
    kvoEventBaseList pick(0xE00, list);
    pick.m_group = 14;
    pick.m_hasUserData = 1;
    pick.m_userData = 4;
    kvoDialog::SysDispatchEvent(&d, 200, pick);
    EXPECT_EQ(chosen, 4u);
}

} // namespace
