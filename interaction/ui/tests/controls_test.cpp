// Controls on the platform's native controls: number fields and their merging, edit fields,
// sliders, check boxes and radio sets, list binding and tab pages. User input is given as the
// platform gives it: the native state changes, then the control's event arrives.

#include "interaction/dialogs/popupmgr.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/globals/globals.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class Host : public kvoDialog {
public:
    Host() : kvoDialog(kvoIdDialog, "", kvoRect(50, 50, 450, 350), 0, 0, "Host") {}
    // Logs an event that reaches the dialog as decimal "id:reason", so reason 0x600 from control
    // 20 reads "20:1536". An event that a control consumes itself leaves no entry, and the tests
    // count entries to tell the two apart.
    short DispatchEvent(unsigned id, kvoEvent& e) override {
        seen.push_back(std::to_string(id) + ":" + std::to_string(e.m_reason));
        return kvoDialog::DispatchEvent(id, e);
    }
    // Hands the control to the dialog and returns it with its own type, so a test can create it
    // and keep using it in one expression without deleting it.
    template <class T> T* Add(T* c) {
        AddControl(c);
        return c;
    }
    std::vector<std::string> seen;
};

class Controls : public DialogTest {
protected:
    // The dialog needs the screen and layers of the base fixture, hence made after them here and
    // deleted before them in TearDown.
    void SetUp() override {
        DialogTest::SetUp();
        hostPtr = std::make_unique<Host>();
    }
    void TearDown() override {
        hostPtr.reset();
        DialogTest::TearDown();
    }
    // The user typed text into the field: the platform changed it and sent 0x800.
    void UserTypes(kvoControl& field, const char* text) {
        // The order matters: the native text changes first, then the mark for text set by the
        // program is cleared, and then the change event arrives. With the mark still set, the
        // event would be taken for the program's own text and not read.
        SYS_SetText(field.GetSysObj(), text);
        field.ClrAPISetText();
        kvoEventEdit e(0x800, &field);
        kvoDialog::SysDispatchEvent(&H(), field.GetId(), e);
    }
    // Enters where the platform's events enter, so the control sees the event first and the
    // dialog's log shows whether it was passed on.
    void Send(kvoControl& c, kvoEvent& e) { kvoDialog::SysDispatchEvent(&H(), c.GetId(), e); }
    std::string Text(const kvoControl& c) {
        // Larger than the 255 characters a field keeps, so a length of 255 read through this
        // buffer is the field's limit and not the buffer's.
        char buf[300] = {};
        c.GetText(buf, sizeof buf);
        return buf;
    }
    Host& H() { return *hostPtr; }
    std::unique_ptr<Host> hostPtr;
};

} // namespace

TEST_F(Controls, NumberFieldsReadWhatTheUserTypesAsExpressions) {
    auto* f = H().Add(new kvoFloatControl(&H(), 10, 0, 2.5, kvoRect(10, 10, 110, 31)));
    double v = 0;
    EXPECT_EQ(f->ValChanged(v), 0);
    EXPECT_DOUBLE_EQ(v, 2.5);
    UserTypes(*f, "2.5+1");
    EXPECT_EQ(f->ValChanged(v), 1);
    EXPECT_DOUBLE_EQ(v, 3.5);
    UserTypes(*f, "abc");
    // v still holds 3.5 from the step before, so finding 2.5 shows that ValChanged writes the
    // starting value even when it returns 0. Text that cannot be read also makes the field
    // ambiguous.
    EXPECT_EQ(f->ValChanged(v), 0);
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_TRUE(f->IsAmbiguous());
    UserTypes(*f, "");
    EXPECT_EQ(f->ValChanged(v), 0) << "an emptied field reports no change";
}

TEST_F(Controls, TextSetByTheProgramIsNotParsedBack) {
    auto* f = H().Add(new kvoFloatControl(&H(), 10, 0, 2.5, kvoRect(10, 10, 110, 31)));
    UserTypes(*f, "3");
    // The overload for numbers stores 4.0 as the field's value. The plain text "17" set later
    // through the base class changes what is displayed but not this value.
    f->SetText(4.0, static_cast<unsigned char>(255), static_cast<unsigned char>(255));
    kvoEventEdit e(0x800, f);
    (void)e;
    // The program's own text: the platform's change event meanwhile is not parsed back.
    f->kvoUserObj::SetText("17");
    double v = 0;
    EXPECT_EQ(f->ValChanged(v), 1);
    EXPECT_DOUBLE_EQ(v, 4.0) << "the last value set, not the program's text";
}

// Escape typed into a field ends the running tool; a text the program sets while the last key
// is still Escape (a palette refilling itself as the tool restarts) does not.
TEST_F(Controls, OnlyATypedEscapeEndsTheTool) {
    struct Case {
        const char* what;
        int32_t lastChar;
        bool typed;
        short newOption;
    } cases[] = {
        {"typed Escape", 27, true, 1},
        {"typed digit", '5', true, 0},
        {"program's text after Escape", 27, false, 0},
    };
    GlobalClass state;
    // The fields read the last key through globals, so a local state stands in for it during the
    // test. It must be put back before the function returns, since state ends with it.
    GlobalClass* saved = std::exchange(globals, &state);
    auto* text = H().Add(new kvoEditControl(&H(), 15, 0, "", kvoRect(10, 10, 110, 31)));
    auto* number = H().Add(new kvoFloatControl(&H(), 16, 0, 1.0, kvoRect(10, 40, 110, 61)));
    for (const Case& c : cases)
        for (kvoEditControl* field : {text, static_cast<kvoEditControl*>(number)}) {
            SCOPED_TRACE(std::string(c.what) +
                         (field == text ? " in a text field" : " in a number"));
            // Cleared for each pass, because the 1 left by a typed Escape would carry over into
            // the next case.
            NewOption = 0;
            state.m_lastChar = c.lastChar;
            // Both branches put the same "2" into the field. They differ in the route: the native
            // change with its event for typing, or the base class's SetText for the program.
            if (c.typed)
                UserTypes(*field, "2");
            else
                field->kvoUserObj::SetText("2");
            EXPECT_EQ(NewOption, c.newOption);
        }
    globals = saved;
    NewOption = 0;
}

TEST_F(Controls, MergingNumbersIsAmbiguousOnlyBeyondTheTolerance) {
    struct Case {
        double a, b;
        bool ambiguous;
    } cases[] = {{1.0, 1.000000001, false}, {1.0, 1.1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        kvoFloatControl f(&H(), 11, 0, 0.0, kvoRect(10, 40, 110, 61));
        kvoEventDlg reset(0x101);
        (void)reset;
        // Starts a new round of merging, so the 0.0 given to the constructor does not count as one
        // of the merged values.
        f.CtrlPgReset();
        f.MergeVal(c.a);
        EXPECT_EQ(f.MergeVal(c.b) != 0, c.ambiguous);
        double v = 0;
        // Merging is not user input, so ValChanged returns 0 in both cases. The value tells them
        // apart: the marker after 1.0 and 1.1, or the first value after two that differ by only
        // 1e-9.
        EXPECT_EQ(f.ValChanged(v), 0);
        if (c.ambiguous) {
            EXPECT_EQ(v, kvoFloatControl::kMarker);
            EXPECT_EQ(Text(f), "") << "disagreeing objects show an empty field";
        } else {
            EXPECT_DOUBLE_EQ(v, 1.0);
        }
    }
}

TEST_F(Controls, EditFieldsGetTheirMinimumHeightAndKeepAtMost255Characters) {
    // Rows 70 to 85 are 16 pixels and rows 70 to 91 are 22, both edges counted. The taller field
    // serves as the measure, so the test does not depend on how bounds are reported.
    auto* e = H().Add(new kvoEditControl(&H(), 12, 0, "", kvoRect(10, 70, 110, 85)));
    auto* tall = H().Add(new kvoEditControl(&H(), 14, 0, "", kvoRect(150, 70, 250, 91)));
    kvoRect r, t;
    ASSERT_TRUE(e->GetBounds(r, 1));
    ASSERT_TRUE(tall->GetBounds(t, 1));
    EXPECT_EQ(r.bottom - r.top, t.bottom - t.top) << "a 16-pixel field is made 22 high";
    const std::string longText(300, 'x');
    SYS_SetText(e->GetSysObj(), longText.c_str());
    e->ClrAPISetText();
    kvoEventEdit ev(0x800, e);
    Send(*e, ev);
    EXPECT_TRUE(SYS_IsVisible(e->GetSysObj()));
    EXPECT_EQ(Text(*e).size(), 255u) << "the text is cut back";
    SYS_Show(H().GetSysObj(), 1);
    EXPECT_NE(SYS_ControlRecord(e->GetSysObj())->enabled, 0) << "the field stays enabled";
}

TEST_F(Controls, SlidersMapTheirRangeOntoValues) {
    auto* s = H().Add(new kvoSliderControl(&H(), 13, 0, kvoRect(10, 100, 210, 120)));
    // The default range maps 0.0 to 1.0 onto raw positions 0 to 10000, so 0.25 becomes 2500.
    ASSERT_EQ(s->SetValue(0.25), 1);
    unsigned short raw = 0;
    s->GetValue(raw);
    EXPECT_EQ(raw, 2500);
    s->SetValue(static_cast<unsigned short>(10000));
    double v = 0;
    s->GetValue(v);
    EXPECT_EQ(v, 1.0);
    short outside = 0;
    // A value beyond the range is not refused: it is moved to the nearest end, here from 12000 to
    // 10000, and the flag tells the caller so.
    s->SetValue(static_cast<unsigned short>(12000), &outside);
    s->GetValue(raw);
    EXPECT_EQ(raw, 10000);
    EXPECT_EQ(outside, 1);
    s->SetValue(-0.5, &outside);
    s->GetValue(raw);
    EXPECT_EQ(raw, 0);
    double step = 0;
    s->GetStepIncr(step);
    // The step is divided by the 10001 positions from 0 to 10000, so 100 positions give about
    // 0.009999 and not 0.01.
    EXPECT_DOUBLE_EQ(step, 100.0 / 10001.0);
    // A raw step may be as large as the range, 10000, but not larger. The ranges tried below are
    // refused as well: equal ends, reversed ends and a third argument of zero.
    EXPECT_EQ(s->SetStepIncr(static_cast<unsigned short>(10001)), 0);
    EXPECT_EQ(s->SetStepIncr(static_cast<unsigned short>(10000)), 1);
    EXPECT_EQ(s->SetMinMax(static_cast<unsigned short>(5), static_cast<unsigned short>(5)), 0);
    EXPECT_EQ(s->SetMinMax(1.0, 0.0, 10), 0);
    EXPECT_EQ(s->SetMinMax(0.0, 360.0, 0), 0);
}

TEST_F(Controls, BoundCheckBoxesConsumeTheirClicks) {
    short var = 0;
    auto* bound =
        H().Add(new kvoCheckBtnControl(&H(), 20, 0, "bound", kvoRect(10, 130, 110, 150), &var));
    auto* free =
        H().Add(new kvoCheckBtnControl(&H(), 21, 0, "free", kvoRect(10, 160, 110, 180), nullptr));
    // -1 is the mixed state, and it is written through to the bound variable at once, without any
    // event.
    bound->SetChecked(-1);
    EXPECT_TRUE(bound->IsUnknown());
    EXPECT_EQ(var, -1);
    SYS_SetCheckBtnState(bound->GetSysObj(), 0); // the platform's click turns a mixed box unchecked
    kvoEventCheckBtn a(0x600, bound);
    Send(*bound, a);
    EXPECT_EQ(var, 0);
    kvoEventCheckBtn b(0x600, free);
    Send(*free, b);
    // 1536 is 0x600. The bound box stores its new state in var and keeps the click to itself,
    // while the free box has nowhere to store it and passes it on to the dialog.
    EXPECT_EQ(std::count(H().seen.begin(), H().seen.end(), "20:1536"), 0);
    EXPECT_EQ(std::count(H().seen.begin(), H().seen.end(), "21:1536"), 1);
}

TEST_F(Controls, BoolCheckBoxesMergeAndReportOnlyTheUsersChoice) {
    auto* box =
        H().Add(new kvoBoolChkBtnControl(&H(), 22, 0, "merged", kvoRect(10, 190, 110, 210)));
    box->ResetVal();
    box->MergeVal(1);
    box->MergeVal(0);
    // Carries the result of the merge over to the box. The values 1 and 0 disagree, so it shows
    // the mixed state, and ValChanged reports -1 without a change.
    box->ManageVal();
    short v = 0;
    EXPECT_TRUE(box->IsUnknown());
    EXPECT_EQ(box->ValChanged(v), 0);
    EXPECT_EQ(v, -1);
    SYS_SetCheckBtnState(box->GetSysObj(), 0);
    SYS_SetCheckBtnState(box->GetSysObj(), 1);
    kvoEventCheckBtn click(0x600, box);
    Send(*box, click);
    EXPECT_EQ(box->ValChanged(v), 1);
    EXPECT_EQ(v, 1);
    // A reset without any MergeVal after it stands for a selection to which the setting does not
    // apply, so activating the page hides the box.
    box->ResetVal();
    box->CtrlPgActivate(1);
    EXPECT_FALSE(box->IsVisible()) << "nothing merged: hidden on its page";
}

TEST_F(Controls, RadioSetsMergeAChoiceOfButtonIds) {
    auto* r12 = H().Add(new kvoRadioBtnControl(&H(), 12, 0, "a", kvoRect(200, 10, 300, 30)));
    auto* r13 = H().Add(new kvoRadioBtnControl(&H(), 13, 0, "b", kvoRect(200, 40, 300, 60)));
    // The set is a local and ends with the test body, before TearDown deletes the buttons it
    // refers to.
    kvoRadioBtnSet set;
    EXPECT_EQ(set.AddRadioBtn(r12), 1);
    EXPECT_EQ(set.AddRadioBtn(r13), 1);
    EXPECT_EQ(set.AddRadioBtn(r13), 0);
    r12->CtrlPgReset();
    set.MergeVal(12);
    set.MergeVal(12);
    unsigned id = 0;
    EXPECT_EQ(set.ValChanged(id), 0);
    kvoEventRadioBtn click13(0x700, r13);
    Send(*r13, click13);
    EXPECT_EQ(set.ValChanged(id), 1);
    EXPECT_EQ(id, 13u);
    kvoEventRadioBtn click12(0x700, r12);
    Send(*r12, click12);
    // A change is judged against the merged choice and not by whether a click came: going from 12
    // to 13 and back to 12 reports no change.
    EXPECT_EQ(set.ValChanged(id), 0);
    EXPECT_EQ(id, 12u);
}

TEST_F(Controls, DropDownsBindTheirValueAndIndex) {
    auto* dd = H().Add(new kvoDropDownControl(&H(), 30, 4, kvoRect(200, 100, 300, 118)));
    dd->AddItem("five", 5);
    dd->AddItem("six", 6);
    // Index 0 inserts at the front, so the order becomes seven, five, six. This is why the bound
    // value 6 is found at index 2 and native item 1 carries the value 5.
    dd->AddItem(0, "seven", 7);
    unsigned value = 0;
    EXPECT_EQ(dd->GetItemUserData(0, value), 1);
    EXPECT_EQ(value, 7u);
    unsigned bound = 6, index = 99;
    dd->SetCurUserDataPtr(&bound);
    dd->SetCurNdxPtr(&index);
    kvoEventDlg shown(0x101);
    // The event for showing the dialog turns the bound value into a selection; until then index
    // keeps its 99.
    dd->HandleEvent(&H(), shown);
    EXPECT_EQ(index, 2u) << "the bound value is preselected";
    SYS_SetCurDropDownItem(dd->GetSysObj(), static_cast<short>(1));
    kvoEventDropDown pick(0xE00, dd);
    Send(*dd, pick);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(bound, 5u);
    unsigned found = 0;
    // The value 7 sits at index 0 and the search starts after the index given, so it is not found.
    EXPECT_EQ(dd->GetItemByUserData(7, found, 0), 0) << "only indexes after 0 are searched";
    kvoDropDownControl plain(&H(), 31, 0, kvoRect(200, 130, 300, 148));
    plain.AddItem("a", 1);
    EXPECT_EQ(plain.SetCurItemByUserData(1, found), 0) << "without flag 4 no values are kept";
    EXPECT_EQ(found, 0xFFFFFFFFu);
}

TEST_F(Controls, AClickedTabShowsItsPage) {
    auto* tabs = H().Add(new kvoTabPgMgrControl(&H(), 40, 0, kvoRect(10, 220, 390, 290), 0));
    auto* one = H().Add(new kvoTextControl(&H(), 41, 0, "on one", kvoRect(5, 5, 80, 20)));
    auto* two = H().Add(new kvoTextControl(&H(), 42, 0, "on two", kvoRect(5, 5, 80, 20)));
    ASSERT_EQ(tabs->AddTab("One", 0), 1);
    ASSERT_EQ(tabs->AddTab("Two", 0), 1);
    tabs->PageMgr().AddControl(1, one);
    tabs->PageMgr().AddControl(2, two);
    // Tabs count from 1 in the order they were added, and page numbers follow them: "One" is page
    // 1 and "Two" is page 2.
    ASSERT_EQ(tabs->SetCurTab(1u), 1);
    SYS_Show(H().GetSysObj(), 1);
    EXPECT_TRUE(one->IsVisible());
    // The user clicks the second tab.
    SYS_SetCurTabItem(tabs->GetSysObj(), "Two");
    // Sent in the platform's order, changing before changed. Both also reach the dialog, logged as
    // 768 and 769, so it can follow the switch that the control makes itself.
    kvoEventTabSet changing(0x300, tabs), changed(0x301, tabs);
    Send(*tabs, changing);
    Send(*tabs, changed);
    EXPECT_EQ(std::count(H().seen.begin(), H().seen.end(), "40:768"), 1);
    EXPECT_EQ(std::count(H().seen.begin(), H().seen.end(), "40:769"), 1);
    ASSERT_NE(tabs->PageMgr().ActivePage(), nullptr);
    EXPECT_EQ(tabs->PageMgr().ActivePage()->GetId(), 2u);
    EXPECT_TRUE(two->IsVisible());
    EXPECT_FALSE(one->IsVisible());
    tabs->Reset();
    short count = -1;
    SYS_GetTabCount(tabs->GetSysObj(), &count);
    EXPECT_EQ(tabs->PageMgr().PageCount(), 0);
}

TEST_F(Controls, PageControlsArePlacedInTheClientArea) {
    kvoCtlPageMgr mgr(&H(), kvoRect(20, 40, 200, 200), 0);
    mgr.AddPage(new kvoCtlPage(1, "first", 0));
    auto* c = H().Add(new kvoTextControl(&H(), 50, 0, "x", kvoRect(10, 10, 40, 25)));
    ASSERT_EQ(mgr.AddControl(1, c), 1);
    kvoRect r;
    c->GetBounds(r, 1);
    // Positions are relative to the page area: its corner (20, 40) plus the control's (10, 10)
    // gives (30, 50). The control stays hidden because its page has not been activated.
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 50);
    EXPECT_FALSE(c->IsVisible());
    EXPECT_EQ(mgr.FindPage(0u), mgr.FindPage(1u));
    EXPECT_EQ(mgr.ActivatePage(9), nullptr);
    kvoCtlPage* p = mgr.ActivatePage(1);
    EXPECT_EQ(mgr.ActivatePage(1), p);
    p->SetTagLine(std::string(70, 'a').c_str());
    // A tag line keeps 63 characters, so a text of 70 is cut and not refused.
    EXPECT_EQ(std::string(p->GetTagLine(nullptr, 0)).size(), 63u);
}

TEST_F(Controls, APopBoxDismissedWithoutAChoiceOnlyOpensAndCloses) {
    kvoPopupMgrDlg grid(100, 100, 2, 1, nullptr, 0, kvoFlagModal);
    kvoPicPopupItem a(10, 0, 0, 0, nullptr), b(20, 0, 0, 0, nullptr);
    grid.AddItem(&a);
    grid.AddItem(&b);
    // The selection is made before the box is built from the grid, and the box starts out with it.
    grid.SetSelCmdId(10);
    auto* box = H().Add(new kvoPopBoxControl(&H(), 60, grid, kvoRect(300, 200, 330, 230), 0, 0));
    EXPECT_EQ(box->GetCmdId(), 10u);
    allowUnscripted = true; // nobody picks a cell: the grid waits, then ends without a choice
    kvoEventPushBtn click(0x500, box);
    Send(*box, click);
    // The logged reasons are 2561 (0xA01) for opening, 2560 (0xA00) for a choice and 2562 (0xA02)
    // for closing. Without a choice the middle one must be missing and the command id must stay
    // 10.
    EXPECT_EQ(std::count(H().seen.begin(), H().seen.end(), "60:2561"), 1);
    EXPECT_EQ(std::count(H().seen.begin(), H().seen.end(), "60:2560"), 0);
    EXPECT_EQ(std::count(H().seen.begin(), H().seen.end(), "60:2562"), 1);
    EXPECT_EQ(box->GetCmdId(), 10u);
    box->SetCmdId(20);
    EXPECT_EQ(box->GetCmdId(), 20u);
    box->SetCmdId(99);
    EXPECT_EQ(box->GetCmdId(), 0u) << "the grid has no such cell: it selects none";
}

TEST_F(Controls, ListPagesNumberThemselvesAndBitmapButtonsKeepAPositivePicture) {
    auto* pages = H().Add(new kvoListPgMgrControl(&H(), 70, 0, kvoRect(10, 10, 100, 200),
                                                  kvoRect(110, 10, 390, 200), 0));
    // Items added with 0 get the numbers 1 and 2 in turn, and each brings a page with the same
    // number.
    ASSERT_EQ(pages->AddItem("General", 0), 1);
    ASSERT_EQ(pages->AddItem("Units", 0), 1);
    EXPECT_NE(pages->PageMgr().FindPage(1u), nullptr);
    EXPECT_NE(pages->PageMgr().FindPage(2u), nullptr);
    EXPECT_EQ(pages->RevertSettings(0), 0) << "no page shown yet";
    EXPECT_EQ(pages->SetCurItem("Units"), 1);
    EXPECT_EQ(pages->PageMgr().ActivePage()->GetId(), 2u);
    kvoBitmapBtnControl pic(&H(), 71, 500, 0, kvoRect(10, 220, 40, 250));
    // Zero and negative numbers are refused and the picture set before stays, so the button keeps
    // showing 500 until 501 is accepted.
    EXPECT_EQ(pic.SetPicId(0), 0);
    EXPECT_EQ(pic.SetPicId(-3), 0);
    EXPECT_EQ(pic.GetPicId(), 500);
    EXPECT_EQ(pic.SetPicId(501), 1);
}
