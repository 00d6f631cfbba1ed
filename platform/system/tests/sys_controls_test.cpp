// Native dialogs and controls: creation and its insets, handles, the modal stack, the string
// helpers, drop-down menu ids and the control accessors.

#include "foundation/system/sys_beep.h"
#include "platform/system/sys_dlgcore.h"
#include "platform/system/sys_menus.h"
#include "platform/system/tests/dialog_fixture.h"

#include <cstring>
#include <string>

namespace {

// Checks native dialogs and controls by calling the layer directly and reading back its records,
// bounds and states. Many tests open a toolkit double's dialog through the fixture, add controls
// and pass their handles to SYS_ calls; others make bare dialogs and destroy them themselves. The
// modal stack, the beep count, the menu ids and the monitor count are kept outside a single
// dialog, so the tests pop, compare differences or reset them. Bounds turns a rectangle into text,
// so one comparison covers its four sides.
std::string Bounds(uint32_t h, short local) {
    kvoRect r;
    if (!SYS_GetBounds(h, &r, local)) return "none";
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

} // namespace

TEST_F(DialogTest, CreatorsKeepTheirInsetsInBounds) {
    struct Case {
        const char* name;
        short type;
        // Left, top, right and bottom expected for a control made at 10,20,110,40. An edit field
        // sits 4 px in on every side (14,24,106,36) and a push button 1 px; a group box is 1 px
        // wider at the left and right; a drop-down ends 3 px higher. The other kinds keep the
        // rectangle they were given.
        const char* local;
    } cases[] = {
        {"edit", kCtlEdit, "14,24,106,36"},          {"push button", kCtlPushBtn, "11,21,109,39"},
        {"list", kCtlList, "10,20,110,40"},          {"group box", kCtlGroupBox, "9,20,111,40"},
        {"drop-down", kCtlDropList, "10,20,110,37"}, {"static", kCtlText, "10,20,110,40"},
        {"slider", kCtlSlider, "10,20,110,40"},      {"owner-drawn", kCtlOwnerDraw, "10,20,110,40"},
        {"check box", kCtlCheckBtn, "10,20,110,40"}, {"tab set", kCtlTabSet, "10,20,110,40"},
    };
    ToolkitDoubleDialog* d = Open();
    uint32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolkitDoubleControl* ctl = d->Add(c.type, id++, kvoRect{10, 20, 110, 40}, "x");
        ASSERT_NE(ctl->handle, 0u);
        EXPECT_EQ(Bounds(ctl->handle, 1), c.local);
        // Global bounds are the local ones moved by the content's corner.
        kvoRect l, g;
        SYS_GetBounds(ctl->handle, &l, 1);
        SYS_GetBounds(ctl->handle, &g, 0);
        EXPECT_EQ(g.left - l.left, 100);
        EXPECT_EQ(g.top - l.top, 100);
    }
    // The local flag does not turn a dialog's own corner into 0,0: it still reports 100,100, the
    // offset its controls were checked against.
    EXPECT_EQ(Bounds(d->Handle(), 1), "100,100,499,399") << "a dialog reports its content";
}

TEST_F(DialogTest, CreatorsRefuseAMissingDialog) {
    EXPECT_EQ(SYS_CreateEdit(0, 1, kvoRect{0, 0, 10, 10}, "", 0), 0u);
    EXPECT_EQ(SYS_CreatePushBtn(12345, 1, kvoRect{0, 0, 10, 10}, "", 0), 0u);
    EXPECT_EQ(SYS_CreateDropDown(0, 1, kvoRect{0, 0, 10, 10}, 0, nullptr, 0, 0), 0u);
}

TEST_F(DialogTest, AHandleUsedAfterItsDialogIsDestroyedAnswersNothing) {
    const uint32_t d = SYS_CreateDialog(0, "T", kvoRect{10, 10, 200, 200}, 0);
    const uint32_t e = SYS_CreateEdit(d, 3, kvoRect{10, 10, 100, 30}, "abc", 0);
    ASSERT_NE(e, 0u);
    EXPECT_EQ(SYS_ModelessCount(), 1);
    EXPECT_EQ(SYS_DestroyDialog(d), 1);
    EXPECT_EQ(SYS_ModelessCount(), 0);
    kvoRect r;
    EXPECT_EQ(SYS_GetBounds(e, &r, 1), 0);
    EXPECT_EQ(SYS_SetText(e, "x"), 0);
    // A second destroy of the same handle answers 0, and the edit field's handle went dead with
    // its dialog.
    EXPECT_EQ(SYS_DestroyDialog(d), 0);
    EXPECT_EQ(SYS_ControlRecord(e), nullptr);
    // A dialog made in the freed slot has a handle of its own.
    const uint32_t again = SYS_CreateDialog(0, "T", kvoRect{10, 10, 200, 200}, 0);
    // If the new dialog had the old value, a caller still holding d would reach the wrong dialog.
    EXPECT_NE(again, d);
    EXPECT_EQ(SYS_ControlRecord(d), nullptr);
    // A dialog destroyed while on the modal stack leaves it as a pop would.
    const uint32_t modal = SYS_CreateDialog(0, "M", kvoRect{10, 10, 200, 200}, kDlgModal);
    SYS_PushModalDialog(modal);
    SYS_DestroyDialog(modal);
    EXPECT_EQ(SYS_ModalTop(), -1);
    // The late pop finds no such dialog; the top stays at -1, which is the empty stack.
    SYS_PopModalDialog(modal);
    EXPECT_EQ(SYS_ModalTop(), -1);
    SYS_DestroyDialog(again);
}

// A drop-down's menu takes an id no menu of the application's bars, pop-ups and sub-menus has,
// and goes with its dialog: over a long session of dialogs the menus looked up by id are still
// the application's own.
TEST_F(DialogTest, DropDownMenusNeverTakeTheIdOfAnApplicationMenu) {
    // A bar with the sub-menus of ids that a counter from 1 would reach: 139, 140, 204.
    const uint32_t bar = SYS_CreateMenuBar();
    ASSERT_NE(bar, 0u);
    const uint32_t view = SYS_CreatePopupMenu("View", 132L * 256, 1);
    std::vector<uint32_t> subs;
    for (short id : {139, 140, 204}) {
        // The id is passed times 256: 139 becomes 35584, and SYS_MenuOfId is later asked for plain
        // 139.
        subs.push_back(SYS_CreatePopupMenu("Sub", long(id) * 256, 0));
        SYS_AddSubMenu(view, subs.back(), 0, "Sub");
    }
    short first = 0;
    // 400 rounds take a counter that gives each drop-down a new id well past 204, so a clash with
    // the sub-menus would show.
    for (int round = 0; round < 400; ++round) {
        ToolkitDoubleDialog* d = Open();
        ToolkitDoubleControl* dd = d->Add(kCtlDropList, 5, kvoRect{10, 10, 100, 30});
        // For a drop-down this field holds its menu's handle. It is copied here because the record
        // goes with the dialog.
        const uint32_t menu = SYS_ControlRecord(dd->handle)->flagsOrMenu;
        const SysMenu* m = SYS_MenuRecord(menu);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->items.empty()) << "a drop-down starts empty";
        EXPECT_GE(m->id, kDropDownMenuIdFirst);
        if (round == 0) first = m->id;
        // Destroys the dialog with its control; d, dd and m must not be used after this, and menu
        // is just a handle to look up.
        dialog.reset();
        EXPECT_EQ(SYS_MenuRecord(menu), nullptr) << "its menu goes with the drop-down";
    }
    EXPECT_EQ(first, kDropDownMenuIdFirst);
    const short ids[] = {139, 140, 204};
    for (size_t i = 0; i < subs.size(); ++i)
        EXPECT_EQ(SYS_MenuOfId(ids[i]), subs[i]) << ids[i];
    // Live drop-downs each hold their own id; the band goes round past the ids still held.
    ToolkitDoubleDialog* d = Open();
    const SysMenu* a = SYS_MenuRecord(
        SYS_ControlRecord(d->Add(kCtlDropList, 6, kvoRect{10, 10, 100, 30})->handle)->flagsOrMenu);
    const SysMenu* b = SYS_MenuRecord(
        SYS_ControlRecord(d->Add(kCtlDropList, 7, kvoRect{10, 40, 100, 60})->handle)->flagsOrMenu);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id, b->id);
    dialog.reset();
    // The dialog is gone by now, so its two drop-downs hold no ids. A reset starts the search at
    // the first id again but does not release a held one: the first call gets
    // kDropDownMenuIdFirst, and after the second reset the next call gets the id after it.
    SYS_ResetMenuIds();
    uint32_t held = 0;
    EXPECT_EQ(GetMenuId(&held, "m"), kDropDownMenuIdFirst);
    SYS_ResetMenuIds();
    EXPECT_EQ(GetMenuId(nullptr, "m"), kDropDownMenuIdFirst + 1) << "the first is still held";
}

TEST_F(DialogTest, TitlesLoseMnemonicsAndLabelsKeepMetaCharacters) {
    ToolkitDoubleDialog* d = Open();
    ToolkitDoubleControl* b = d->Add(kCtlPushBtn, 1, kvoRect{10, 10, 100, 30}, "&Open\n");
    char text[64];
    // The result is the length without the closing zero: of the six characters given, the & and
    // the line end go, and 4 are left.
    EXPECT_EQ(SYS_GetText(b->handle, text, sizeof text), 4);
    EXPECT_STREQ(text, "Open");
    ToolkitDoubleControl* dd = d->Add(kCtlDropList, 2, kvoRect{10, 40, 100, 60});
    ASSERT_EQ(SYS_AddDropDownItem(dd->handle, -1, "Size (a/b)"), 1);
    short len = 0;
    ASSERT_EQ(SYS_GetDropDownItem(dd->handle, 0, text, 1, &len), 1);
    EXPECT_STREQ(text, "Size (a/b)");
    const SysMenu* m = SYS_MenuRecord(SYS_ControlRecord(dd->handle)->flagsOrMenu);
    // In Mac menu text a ( disables the item and a / gives it a command key. The label must keep
    // both as plain characters, so the item stays enabled and has no key.
    EXPECT_TRUE(m->items[0].enabled);
    EXPECT_EQ(m->items[0].key, 0);
}

TEST_F(DialogTest, StringHelpersCutAtTheirLimitsOnACharacterBoundary) {
    std::string longText(300, 'a');
    char dst[256];
    sys_StripChars(longText.c_str(), dst, sizeof dst);
    EXPECT_EQ(std::strlen(dst), 255u);
    // Mac Roman bytes are whole characters: the one at the limit stays.
    std::string roman = std::string(254, 'b') + "\x8E" + "c";
    // The text is 256 bytes: 0x8E is the 255th and fits, and the c after it is cut. Read as UTF-8
    // it would be a continuation byte, which a cut on UTF-8 boundaries could take away.
    sys_StripChars(roman.c_str(), dst, sizeof dst);
    EXPECT_EQ(std::strlen(dst), 255u);
    EXPECT_EQ(static_cast<unsigned char>(dst[254]), 0x8E);
    std::vector<char> buf(longText.begin(), longText.end());
    buf.push_back(0);
    // The text is changed in place. Its length goes into one byte, so 300 is cut to 255.
    KVO_CtoPstr(buf.data());
    EXPECT_EQ(static_cast<unsigned char>(buf[0]), 255);
    char p[257];
    ctop(longText.c_str(), p);
    EXPECT_EQ(static_cast<unsigned char>(p[0]), 255);
    KVO_PtoCstr(p);
    EXPECT_EQ(std::strlen(p), 255u);
    char meta[] = "a(b/c";
    // 0 hides the characters with a meaning in menus, ( as ~ and / as |; 1 brings them back. Each
    // is swapped for one character, so the text keeps its length and can be changed in place.
    EXPECT_EQ(ReplaceMetaChars(meta, 0), 1);
    EXPECT_STREQ(meta, "a~b|c");
    EXPECT_EQ(ReplaceMetaChars(meta, 1), 1);
    EXPECT_STREQ(meta, "a(b/c");
}

TEST_F(DialogTest, TheModalStackRefusesAnEleventhDialog) {
    std::vector<uint32_t> d;
    for (int i = 0; i < 11; ++i)
        d.push_back(SYS_CreateDialog(0, "M", kvoRect{10, 10, 100, 100}, kDlgModal));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(SYS_PushModalDialog(d[i]), 1);
    EXPECT_EQ(SYS_ModalTop(), 9);
    const long beeps = SYS_BeepCount();
    // Ten dialogs fill slots 0 to 9. The eleventh is refused with 0 and one beep, and it must not
    // overwrite slot 9, where the running dialog is.
    EXPECT_EQ(SYS_PushModalDialog(d[10]), 0);
    EXPECT_EQ(SYS_BeepCount(), beeps + 1);
    EXPECT_EQ(SYS_ModalTop(), 9);
    EXPECT_EQ(SYS_ModalSlot(9), d[9]) << "the running top dialog stays";
    // Popping a dialog that is not on the stack changes nothing.
    SYS_PopModalDialog(d[10]);
    EXPECT_EQ(SYS_ModalTop(), 9);
    SYS_PopModalDialog(d[9]);
    EXPECT_EQ(SYS_ModalTop(), 8);
    EXPECT_EQ(SYS_ModalSlot(9), 0u);
    for (uint32_t h : d)
        SYS_DestroyDialog(h);
}

TEST_F(DialogTest, TheTopDialogPushedTwiceIsPoppedOnce) {
    const uint32_t a = SYS_CreateDialog(0, "A", kvoRect{10, 10, 100, 100}, kDlgModal);
    const uint32_t b = SYS_CreateDialog(0, "B", kvoRect{10, 10, 100, 100}, kDlgModal);
    SYS_PushModalDialog(a);
    SYS_PushModalDialog(b);
    // The slots now hold a, b, b. One pop clears both slots of b but lowers the top by one, from 2
    // to 1.
    SYS_PushModalDialog(b);
    EXPECT_EQ(SYS_ModalTop(), 2);
    SYS_PopModalDialog(b);
    EXPECT_EQ(SYS_ModalTop(), 1);
    EXPECT_EQ(SYS_ModalSlot(1), 0u);
    EXPECT_EQ(SYS_ModalSlot(2), 0u);
    SYS_DestroyDialog(a);
    SYS_DestroyDialog(b);
}

TEST_F(DialogTest, AModalDialogCountsOnlyWhenShownAndWithoutInputSet) {
    ToolkitDoubleDialog* d = Open(kDlgModal);
    SYS_PushModalDialog(d->Handle());
    short pass = 9;
    EXPECT_EQ(SYS_IsModalDialog(&pass), 1);
    EXPECT_EQ(pass, 0);
    d->self.flags = 0x10;
    EXPECT_EQ(SYS_IsModalDialog(&pass), 1);
    EXPECT_EQ(pass, 1) << "close when clicked outside lets clicks through";
    int inputSet = 0;
    // The test needs a pointer that is not null here, so a local int will do. It is cleared again
    // before the dialog is hidden, so that each 0 has a single cause.
    d->activeInputSet = &inputSet;
    EXPECT_EQ(SYS_IsModalDialog(&pass), 0);
    d->activeInputSet = nullptr;
    SYS_Show(d->Handle(), 0);
    EXPECT_EQ(SYS_IsModalDialog(&pass), 0);
    SYS_PopModalDialog(d->Handle());
}

TEST_F(DialogTest, SliderIncrementsComeFromTheRangeSpan) {
    struct Case {
        const char* name;
        unsigned short min, max;
        unsigned short setStep, setPage; // 0 0: none set
        // Expected increments. Without a stored pair the step is a tenth of the span and the page
        // a quarter: 100 gives 10 and 25. For 0..5 a tenth comes to 0, and 1 is used instead. A
        // stored pair counts when both values are there: 4 with no page on a span of 1000 gives
        // 100 and 250, and 30000 with 5 falls back to 10 and 25.
        unsigned short step, page;
    } cases[] = {
        {"0..100", 0, 100, 0, 0, 10, 25},
        {"0..5 rounds to one", 0, 5, 0, 0, 1, 1},
        {"100..200 uses the span", 100, 200, 0, 0, 10, 25},
        {"both stored", 0, 100, 3, 7, 3, 7},
        {"a step above 29999 is kept out", 0, 100, 30000, 5, 10, 25},
        {"only one stored", 0, 1000, 4, 0, 100, 250},
    };
    ToolkitDoubleDialog* d = Open();
    uint32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolkitDoubleControl* s = d->Add(kCtlSlider, id++, kvoRect{10, 10, 200, 30});
        SYS_SetSliderRange(s->handle, c.min, c.max);
        if (c.setStep || c.setPage) SYS_SetSliderIncrs(s->handle, c.setStep, c.setPage);
        unsigned short step = 0, page = 0;
        ASSERT_EQ(SYS_GetSliderIncrs(s->handle, &step, &page), 1);
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(page, c.page);
    }
    EXPECT_EQ(SYS_GetSliderIncrs(0, nullptr, nullptr), 0);
}

TEST_F(DialogTest, TabSetsHoldThirtyTabs) {
    ToolkitDoubleDialog* d = Open();
    ToolkitDoubleControl* t = d->Add(kCtlTabSet, 1, kvoRect{10, 10, 300, 200});
    short n = 0;
    SYS_GetTabCount(t->handle, &n);
    EXPECT_EQ(n, 4) << "four placeholders until the first tab";
    // The first real tab takes the place of the four placeholders, so the count drops to 1.
    EXPECT_EQ(SYS_AddTabItem(t->handle, 0, "General"), 1);
    SYS_GetTabCount(t->handle, &n);
    EXPECT_EQ(n, 1);
    for (int i = 2; i <= 30; ++i)
        EXPECT_EQ(SYS_AddTabItem(t->handle, 0, ("Tab " + std::to_string(i)).c_str()), 1);
    EXPECT_EQ(SYS_AddTabItem(t->handle, 0, "Thirty-one"), 0);
    SYS_GetTabCount(t->handle, &n);
    EXPECT_EQ(n, 30);
    // Tabs count from 1: General is 1 and Tab 2 is 2, so Tab 7 is 7.
    EXPECT_EQ(SYS_SetCurTabItem(t->handle, "Tab 7"), 1);
    short index = 0;
    char label[64];
    SYS_GetCurTabItem(t->handle, &index, label);
    EXPECT_EQ(index, 7);
    EXPECT_STREQ(label, "Tab 7");
    EXPECT_EQ(SYS_SetCurTabItem(t->handle, "Missing"), 0);
}

TEST_F(DialogTest, ButtonStatesTakeOnlyTheirValues) {
    ToolkitDoubleDialog* d = Open();
    ToolkitDoubleControl* c = d->Add(kCtlCheckBtn, 1, kvoRect{10, 10, 100, 30}, "c");
    ToolkitDoubleControl* r = d->Add(kCtlRadioBtn, 2, kvoRect{10, 40, 100, 60}, "r");
    struct Case {
        uint32_t handle;
        // The cases run in order on two controls, so a refused value is expected to leave the
        // state of the case before. A check box takes 0, 1 and -1; its 2 leaves the 1. A radio
        // button takes 0 and 1; -1 and 2 leave the 1.
        short set, expect;
        bool check;
    } cases[] = {{c->handle, 1, 1, true},  {c->handle, 2, 1, true},  {c->handle, -1, -1, true},
                 {c->handle, 0, 0, true},  {r->handle, 1, 1, false}, {r->handle, -1, 1, false},
                 {r->handle, 2, 1, false}, {r->handle, 0, 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.set));
        if (k.check) {
            SYS_SetCheckBtnState(k.handle, k.set);
            EXPECT_EQ(SYS_GetCheckBtnState(k.handle), k.expect);
        } else {
            SYS_SetRadioBtnState(k.handle, k.set);
            EXPECT_EQ(SYS_GetRadioBtnState(k.handle), k.expect);
        }
    }
}

TEST_F(DialogTest, EditSelectionsAreAdjustedAsTheToolkitExpects) {
    ToolkitDoubleDialog* d = Open();
    ToolkitDoubleControl* e =
        d->Add(kCtlEdit, 1, kvoRect{10, 10, 300, 30}, std::string(200, 'x').c_str());
    // Texts are at most 255 bytes; the long one is put in directly.
    const long box = SYS_ControlRecord(e->handle)->edit;
    SYS_TextBoxSetText(box, std::string(200, 'x').c_str());
    struct Case {
        // The text has 200 characters, so the 150 comes from the call and not from the text. A
        // pair of -1 selects 0 to 150; an end before the start becomes 150, so 10, 5 gives 10 to
        // 150. Equal values are kept as a caret.
        short start, end, selStart, selEnd;
    } cases[] = {{-1, -1, 0, 150}, {10, 5, 10, 150}, {2, 2, 2, 2}, {0, 40, 0, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.end));
        EXPECT_EQ(SYS_SetEditSelect(e->handle, c.start, c.end), 1);
        EXPECT_EQ(SYS_TextBox(box)->selStart, c.selStart);
        EXPECT_EQ(SYS_TextBox(box)->selEnd, c.selEnd);
    }
}

TEST_F(DialogTest, DropDownItemsAndChoices) {
    ToolkitDoubleDialog* d = Open();
    const uint32_t dd = d->Add(kCtlDropList, 1, kvoRect{10, 10, 150, 30})->handle;
    EXPECT_EQ(SYS_AddDropDownItem(dd, -1, "Inches"), 1);
    EXPECT_EQ(SYS_AddDropDownItem(dd, -1, ""), 1);
    // Inserted before row 0, so the order is Feet, Inches, blank and Inches is now at 1.
    EXPECT_EQ(SYS_AddDropDownItem(dd, 0, "Feet"), 1);
    EXPECT_EQ(SYS_AddDropDownItem(dd, -1, nullptr), 0);
    short n = 0, index = 9, len = 0;
    char text[64];
    SYS_GetDropDownItemCount(dd, &n);
    EXPECT_EQ(n, 3);
    SYS_GetDropDownItem(dd, 2, text, 1, &len);
    EXPECT_STREQ(text, " ") << "an empty label shows as a blank";
    EXPECT_EQ(SYS_SetCurDropDownItem(dd, "inches"), 1) << "labels match ignoring case";
    EXPECT_EQ(SYS_GetCurDropDownItem(dd, &index, text, 1, &len), 1);
    EXPECT_EQ(index, 1);
    EXPECT_STREQ(text, "Inches");
    SYS_SetCurDropDownItem(dd, short(-1));
    EXPECT_EQ(SYS_GetCurDropDownItem(dd, &index, text, 1, &len), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(SYS_SetCurDropDownItem(dd, "Yards"), 0);
    // Deleting moves the current item with its text; deleting the current one leaves none.
    SYS_SetCurDropDownItem(dd, short(1));
    // Feet goes, so the chosen Inches moves from 1 to 0. The second delete takes Inches itself,
    // which leaves the blank row and no choice.
    EXPECT_EQ(SYS_DelDropDownItem(dd, 0), 1);
    SYS_GetCurDropDownItem(dd, &index, text, 1, &len);
    EXPECT_EQ(index, 0);
    EXPECT_STREQ(text, "Inches");
    EXPECT_EQ(SYS_DelDropDownItem(dd, 0), 1);
    EXPECT_EQ(SYS_GetCurDropDownItem(dd, &index, text, 1, &len), 0);
    SYS_GetDropDownItemCount(dd, &n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(SYS_DelDropDownItem(dd, 5), 0);
}

TEST_F(DialogTest, ListRowsSelectionAndLookups) {
    ToolkitDoubleDialog* d = Open();
    const uint32_t list = d->Add(kCtlList, 1, kvoRect{10, 10, 200, 120})->handle;
    for (const char* row : {"alpha", "beta", "gamma", "delta", "epsilon"})
        SYS_AddListItem(list, -1, row);
    short n = 0, sel = 0, index = -1;
    SYS_GetListItemCount(list, &n);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(SYS_ListItemIsSelected(list, 5, &sel), 0) << "past the last row";
    SYS_SetCurListItem(list, 2);
    // Adds row 4 to the selection; row 2 stays selected, as the lookup of gamma below shows.
    SYS_SelectListItem(list, 4, 1);
    char text[256] = {};
    SYS_GetCurListItem(list, &index, text, 1);
    EXPECT_EQ(index, 4) << "the last selected row";
    EXPECT_STREQ(text, "epsilon");
    // A part of the text is enough for this lookup: amm is inside gamma, row 2.
    EXPECT_EQ(SYS_ListItemIsSelected(list, "amm", &sel), 1);
    EXPECT_EQ(sel, 1);
    EXPECT_EQ(SYS_SetCurListItem(list, "zeta"), 0);
    // Row -1 means all rows, so row 2 is no longer selected afterwards.
    SYS_SelectListItem(list, -1, 0);
    EXPECT_EQ(SYS_ListItemIsSelected(list, 2, &sel), 1);
    EXPECT_EQ(sel, 0);
    short row = -1;
    kvoRect r;
    SYS_GetListItemBounds(list, &r, 1);
    EXPECT_EQ(
        SYS_GetItemFromPoint(
            list, kvoPoint{static_cast<short>(r.left + 3), static_cast<short>(r.top + 3)}, &row, 0),
        1);
    EXPECT_EQ(row, 1);
}

TEST_F(DialogTest, MovingKeepsSizesAndAStrayDialogComesBack) {
    ToolkitDoubleDialog* d = Open();
    ToolkitDoubleControl* e = d->Add(kCtlOwnerDraw, 1, kvoRect{10, 10, 60, 40});
    SYS_Move(e->handle, kvoPoint{100, 50});
    EXPECT_EQ(Bounds(e->handle, 1), "100,50,150,80");
    struct Case {
        // Where the dialog is moved to and where it must end up. On one monitor a left of -20 or a
        // top of 10 sends it to 70,70, with both coordinates replaced even if one was fine. With
        // two monitors -20 may lie on the other screen and is kept.
        short monitors, x, y, ex, ey;
    } cases[] = {
        {1, -20, 100, 70, 70}, {1, 50, 10, 70, 70}, {2, -20, 100, -20, 100}, {1, 30, 40, 30, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.monitors) + " " + std::to_string(c.x));
        SYS_SetMonitorCount(c.monitors);
        SYS_Move(d->Handle(), kvoPoint{c.x, c.y});
        kvoRect r;
        SYS_GetBounds(d->Handle(), &r, 0);
        EXPECT_EQ(r.left, c.ex);
        EXPECT_EQ(r.top, c.ey);
    }
    SYS_SetMonitorCount(0);
}

TEST_F(DialogTest, CenteringADialogTallerThanTheScreenBeeps) {
    const uint32_t tall = SYS_CreateDialog(0, "T", kvoRect{0, 0, 299, 899}, 0);
    const long beeps = SYS_BeepCount();
    // A window 900 high, centred on a lower screen, would start above its top edge with the title
    // bar out of reach. The call beeps and puts the top at 200 instead.
    SYS_CenterWindow(0, tall);
    EXPECT_EQ(SYS_BeepCount(), beeps + 1);
    kvoRect r;
    SYS_GetBounds(tall, &r, 0);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.left, 250);
    SYS_DestroyDialog(tall);
}

TEST_F(DialogTest, TextsOfEveryKindAndTheirWholeLength) {
    ToolkitDoubleDialog* d = Open();
    ToolkitDoubleControl* e = d->Add(kCtlEdit, 3, kvoRect{10, 10, 300, 30}, "");
    ToolkitDoubleControl* g = d->Add(kCtlGroupBox, 4, kvoRect{10, 40, 300, 90}, "");
    e->apiSetText = true;
    ASSERT_EQ(SYS_SetText(e->handle, "caf\x8E"), 1);
    EXPECT_EQ(d->Reasons(), std::vector<unsigned short>{kEvTextChange});
    EXPECT_FALSE(e->apiSetText) << "the program's mark is cleared";
    char text[600];
    SYS_GetText(e->handle, text, sizeof text);
    EXPECT_STREQ(text, "caf\x8E") << "the system's bytes both ways";
    SYS_GetText(g->handle, text, sizeof text);
    EXPECT_STREQ(text, " ") << "an untitled box reads as a blank";
    SYS_TextBoxSetText(SYS_ControlRecord(e->handle)->edit, std::string(600, 'z').c_str());
    EXPECT_EQ(SYS_GetTextLength(e->handle), 600);
    EXPECT_EQ(SYS_SetText(e->handle, nullptr), 0);
    // A text set by the program is kept whole, its last character too (a help line of 511).
    ToolkitDoubleControl* t = d->Add(kCtlText, 5, kvoRect{10, 100, 300, 120}, "");
    const std::string line = std::string(510, 'h') + "<";
    for (ToolkitDoubleControl* c : {t, e, g}) {
        // The leading & is dropped as a mnemonic, so 512 bytes go in and 511 must come out. A cut
        // to 511 before the & is dropped would lose the closing <, which is there to show it.
        ASSERT_EQ(SYS_SetText(c->handle, ("&" + line).c_str()), 1);
        SYS_GetText(c->handle, text, sizeof text);
        EXPECT_EQ(std::string(text), line) << "kind " << SYS_ControlRecord(c->handle)->kind;
    }
}

TEST_F(DialogTest, VisibilityEnablingAndRedrawByKind) {
    ToolkitDoubleDialog* d = Open();
    ToolkitDoubleControl* list = d->Add(kCtlList, 1, kvoRect{10, 10, 100, 100});
    ToolkitDoubleControl* drawn = d->Add(kCtlPushBtn, 2, kvoRect{10, 110, 100, 130}, "D", 0x4);
    ToolkitDoubleControl* owner = d->Add(kCtlOwnerDraw, 3, kvoRect{10, 140, 100, 180});
    ToolkitDoubleControl* a = d->Add(kCtlEdit, 4, kvoRect{120, 10, 300, 34}, "");
    ToolkitDoubleControl* b = d->Add(kCtlEdit, 5, kvoRect{120, 50, 300, 74}, "");
    // Redrawing off hides a shown list; on shows it again.
    SYS_SetRedraw(list->handle, 0);
    EXPECT_EQ(SYS_IsVisible(list->handle), 0);
    SYS_SetRedraw(list->handle, 1);
    EXPECT_EQ(SYS_IsVisible(list->handle), 1);
    SYS_Show(list->handle, 0);
    SYS_SetRedraw(list->handle, 0);
    SYS_SetRedraw(list->handle, 1);
    EXPECT_EQ(SYS_IsVisible(list->handle), 0) << "hidden before stays hidden";
    SYS_Show(drawn->handle, 0);
    EXPECT_EQ(SYS_IsVisible(drawn->handle), 0);
    EXPECT_EQ(SYS_ControlRecord(drawn->handle)->visible, 0);
    SYS_Enable(owner->handle, 0);
    EXPECT_EQ(SYS_ControlRecord(owner->handle)->enabled, 0);
    // Disabling the focused field moves the focus back to the one before.
    SYS_SetFocus(a->handle, 1);
    SYS_SetFocus(b->handle, 1);
    EXPECT_EQ(SYS_GetFocus(), b->handle);
    // Keys go to the control the focus memory names: the new field's, not the old one's.
    EXPECT_EQ(SYSDLG_Focus().tk, static_cast<SysToolkitControl*>(b));
    SYS_Enable(b->handle, 0);
    EXPECT_EQ(SYS_GetFocus(), a->handle);
    // Hiding the focused field takes the focus away.
    SYS_Show(a->handle, 0);
    EXPECT_EQ(SYS_GetFocus(), 0u);
    EXPECT_EQ(SYS_SetFocus(a->handle, 0), 0);
}

namespace {

// Counts the repaint events among all that the dialog has recorded, so a caller clears the events
// first to count one step. The comparison adds 1 or 0 for each event.
long Repaints(const ToolkitDoubleDialog* d) {
    long n = 0;
    for (unsigned short r : d->Reasons())
        n += r == kEvDlgRepaint;
    return n;
}

TEST_F(DialogTest, APaintBatchPaintsItsDialogOnceWhenTheOutermostBatchEnds) {
    ToolkitDoubleDialog* d = Open();
    std::vector<ToolkitDoubleControl*> fields;
    for (short i = 0; i < 4; ++i)
        fields.push_back(d->Add(
            kCtlEdit, static_cast<uint32_t>(3 + i),
            kvoRect{10, static_cast<short>(10 + 30 * i), 200, static_cast<short>(30 + 30 * i)},
            ""));
    d->events.clear();
    SYS_Show(fields[0]->handle, 0);
    EXPECT_EQ(Repaints(d), 1) << "outside a batch each change paints";
    d->events.clear();
    {
        // The batch lasts as long as the object, so the braces decide when the paint comes. The
        // inner batch ends first, and the check after it shows that this paints nothing while the
        // outer one is open.
        SysPaintBatch outer;
        {
            SysPaintBatch inner;
            for (ToolkitDoubleControl* f : fields) {
                // Four fields with three changes each make 12 changes, for one paint. Field 0 was
                // hidden above; its last call shows it again like the rest.
                SYS_Show(f->handle, 0);
                SYS_Move(f->handle, kvoPoint{20, 20});
                SYS_Show(f->handle, 1);
            }
        }
        EXPECT_EQ(Repaints(d), 0) << "nothing painted while a batch is open";
    }
    EXPECT_EQ(Repaints(d), 1) << "one paint at the end";
    for (ToolkitDoubleControl* f : fields)
        EXPECT_EQ(SYS_IsVisible(f->handle), 1);
}

} // namespace
