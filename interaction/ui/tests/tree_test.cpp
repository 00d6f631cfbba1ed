// Trees: the item hierarchy and its queries, the tree view's rows, presses, keys and edits
// through the event seam, and its painting read back pixel by pixel.

#include "foundation/strings/testing/teststrings.h"
#include "interaction/ui/skindb.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "interaction/ui/treec.h"
#include "model/entities/layers.h"
#include "model/preferences/skinprefs.h"
#include "platform/system/sys_images.h"
#include "platform/system/sys_screenshot.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds small trees by hand, questions them directly, then drives the same items inside a live
// dialog. The model tests need just a kvoTree and its items; the TreeTest ones place a
// kvoTreeControl in a Host dialog, which counts selection events and keeps the last selected item.
// Rows are added first, then Refresh brings scroll bars and painting up to date, and then a press
// or key is sent and item state, selection or screen pixels are read. Items are handed over with a
// final argument of 1, under which a refused child is deleted instead of being left to the caller.
kvoTreeItem* Child(kvoTreeItem* parent, const char* label, const void* data = nullptr) {
    return parent->AddToSubTree(new kvoTreeItem(label, data), 1);
}

// ---- The model

TEST(TreeModel, SiblingsDepthAndVisibleRowsFollowTheHierarchy) {
    kvoTree root;
    kvoTreeItem* a = root.Add(new kvoTreeItem("a", nullptr), 1);
    kvoTreeItem* b = root.Add(new kvoTreeItem("b", nullptr), 1);
    kvoTreeItem* b1 = Child(b, "b1");
    kvoTreeItem* b11 = Child(b1, "b11");
    EXPECT_EQ(a->GetPrevSibling(), nullptr);
    EXPECT_EQ(a->GetNextSibling(), b);
    EXPECT_EQ(b->GetNextSibling(), nullptr);
    // Depth starts at 0 for the root's direct items, so b is 0, b1 is 1 and b11 is 2.
    EXPECT_EQ(b->GetDepth(), 0);
    EXPECT_EQ(b11->GetDepth(), 2);
    EXPECT_EQ(b11->GetRootTree(), &root);
    EXPECT_EQ(root.Qty(1), 2) << "closed branches show no rows";
    // Opening b adds just b1, since b1 is still closed; b11 becomes the fourth row once b1 is
    // opened as well.
    b->OpenSubTree(1, 0);
    EXPECT_EQ(root.Qty(1), 3);
    b1->OpenSubTree(1, 0);
    EXPECT_EQ(root.Qty(1), 4);

    // An item that belongs to no tree has no list to look in, so both sibling queries must answer
    // null.
    kvoTreeItem loose("loose", nullptr);
    EXPECT_EQ(loose.GetNextSibling(), nullptr);
    EXPECT_EQ(loose.GetPrevSibling(), nullptr);
}

TEST(TreeModel, AnEmptySubTreeIsALeaf) {
    kvoTree root;
    kvoTreeItem* a = root.Add(new kvoTreeItem("a", nullptr), 1);
    a->SetSubTree(new kvoTree, 1);
    // Starts at a value the query would not give, so the 0 below proves that the open state is
    // written even when the result is null.
    short open = 7;
    EXPECT_EQ(a->GetSubTree(open), nullptr);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(root.Qty(1), 1);

    kvoTreeItem* leaf = root.Add(new kvoTreeItem("leaf", nullptr), 1);
    // Opening a leaf reports success and a change although nothing is stored, so a caller cannot
    // take the changed flag as proof that the item is now open.
    short changed = 0;
    EXPECT_EQ(leaf->OpenSubTree(1, 0, &changed), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(leaf->IsOpen(), 0) << "a leaf stores no open state";
}

TEST(TreeModel, StylesFallBackToTheLevelsAbove) {
    kvoTree root;
    root.SetStyle(kvoTreeBold);
    kvoTreeItem* a = root.Add(new kvoTreeItem("a", nullptr), 1);
    // a1 carries no style of its own, so its bold answer has to travel past a up to the root. The
    // italic item has a style of its own, and that alone ends the climb, even though bold is not
    // among its bits.
    kvoTreeItem* a1 = Child(a, "a1");
    kvoTreeItem* italic = Child(a, "i");
    italic->SetStyle(kvoTreeItalic);
    struct Case {
        const char* name;
        kvoTreeItem* item;
        // With 0 the query may climb to the levels above; with 1 it looks at the item itself.
        short local;
        short expected;
    } cases[] = {
        {"plain item takes the root's", a1, 0, 1},
        {"a local query does not", a1, 1, 0},
        {"an italic item stops the fall-back", italic, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item->QryStyle(kvoTreeBold, c.local), c.expected);
    }
    // A sub-tree's own bits count only with 0x0001.
    a->SubTreeObject()->SetStyle(kvoTreeWideHighlight);
    EXPECT_EQ(a1->QryStyle(kvoTreeWideHighlight), 0);
    // SetStyle adds to the bits already there: the wide highlight set before must survive this
    // call, or the next query would still give 0.
    a->SubTreeObject()->SetStyle(kvoTreeOwnStyle);
    EXPECT_EQ(a1->QryStyle(kvoTreeWideHighlight), 1);
}

TEST(TreeModel, PictureIdsAreInheritedUpTheChain) {
    kvoTree root(500, 501);
    // An id of 0 means "none here, ask above". For a1 the opened picture is found on a as 700,
    // while the closed one meets a's 0 and goes on to the root's 501. Asked without inheritance,
    // a1 gives its own 0.
    kvoTreeItem* a = root.Add(new kvoTreeItem("a", nullptr, 700, 0), 1);
    kvoTreeItem* a1 = Child(a, "a1");
    EXPECT_EQ(a1->GetOpenedImgId(1), 700) << "the parent's own id comes before the root's";
    EXPECT_EQ(a1->GetClosedImgId(1), 501);
    EXPECT_EQ(a1->GetOpenedImgId(0), 0);
}

TEST(TreeModel, FindingByDataSeesClosedBranchesOnlyWhenAskedTo) {
    // Just the address of key serves as the item's data; its value plays no part in the search.
    int key = 0;
    kvoTree root;
    kvoTreeItem* a = root.Add(new kvoTreeItem("a", nullptr), 1);
    kvoTreeItem* deep = Child(Child(a, "a1"), "a11", &key);
    // The third argument decides whether closed branches are searched. Both a and a1 are closed
    // here, so with 0 the search cannot reach a11.
    EXPECT_EQ(root.FindItem(&key, 1, 1, 1), deep);
    EXPECT_EQ(root.FindItem(&key, 1, 0, 1), nullptr);
    EXPECT_EQ(deep->FindItem(&key, 1, 1, 1), deep) << "from the root, whatever the start";
}

TEST(TreeModel, EditsIgnoreACaseOnlyChange) {
    kvoTreeItem item("abc", nullptr);
    // The result is 1 although the label keeps its old spelling, so success does not mean that the
    // text changed.
    EXPECT_EQ(item.DoEditApply("ABC"), 1);
    EXPECT_STREQ(item.GetLabel(), "abc");
    EXPECT_EQ(item.DoEditApply("xyz"), 1);
    EXPECT_STREQ(item.GetLabel(), "xyz");
    // Room for two characters and the terminator: "xyz" is cut to "xy" and still ends properly.
    char small[3];
    EXPECT_STREQ(item.GetLabel(small, sizeof small), "xy");
}

TEST(TreeModel, ARefusedChildIsDeletedAndLeavesNoSubTree) {
    struct Refusing : kvoTreeItem {
        using kvoTreeItem::kvoTreeItem;
        // The hook through which a derived item accepts or refuses a child; null is the refusal.
        kvoTreeItem* _AddToSubTree(kvoTreeItem*) override { return nullptr; }
    };
    // Counts its own destruction in the test's variable, held by reference so that the number can
    // be read after the object is gone.
    struct Counted : kvoTreeItem {
        explicit Counted(int& n) : kvoTreeItem("c", nullptr), count(n) {}
        ~Counted() override { ++count; }
        int& count;
    };
    int deleted = 0;
    Refusing parent("p", nullptr);
    EXPECT_EQ(parent.AddToSubTree(new Counted(deleted), 1), nullptr);
    EXPECT_EQ(deleted, 1);
    // The refusal must not leave an empty sub-tree behind on the parent.
    EXPECT_EQ(parent.SubTreeObject(), nullptr);
    auto* kept = new Counted(deleted);
    // With 0 the refused item itself is returned, so here a non-null result does not show that the
    // child was added. Ownership stays with the test, hence the delete that follows.
    EXPECT_EQ(parent.AddToSubTree(kept, 0), kept) << "the caller keeps it";
    delete kept;
}

TEST(TreeModel, ADoubleClickHookCannotBeReEntered) {
    // The hook calls the public entry point of another item, which is how a handler would re-enter
    // double-click handling.
    struct Nested : kvoTreeItem {
        Nested() : kvoTreeItem("n", nullptr) {}
        short _OnDblClick(kvoTreeNotifyFlags& f, kvoPoint& p, kvoRect& z) override {
            ++calls;
            inner = other->OnDblClick(f, p, z);
            return 1;
        }
        Nested* other = nullptr;
        int calls = 0;
        // Starts at -1 so that a 0 can only have come from the refused inner call.
        short inner = -1;
    };
    Nested a, b;
    // The two items point at each other, so without the guard a would call b and b would call a
    // without end. The guard spans items: b is refused while a's hook is still running, although b
    // itself is not busy.
    a.other = &b;
    b.other = &a;
    kvoTreeNotifyFlags f;
    kvoPoint p;
    kvoRect z;
    EXPECT_EQ(a.OnDblClick(f, p, z), 1);
    EXPECT_EQ(a.inner, 0);
    EXPECT_EQ(b.calls, 0);
}

TEST(TreeModel, CheckingAClosedParentChecksItsWholeSubTreeAnOpenOneOnlyItself) {
    kvoTree root;
    auto* p =
        static_cast<kvoTreeItemChecked*>(root.Add(new kvoTreeItemChecked("p", false, nullptr), 1));
    auto* c1 = static_cast<kvoTreeItemChecked*>(
        p->AddToSubTree(new kvoTreeItemChecked("c1", true, nullptr), 1));
    auto* c2 = static_cast<kvoTreeItemChecked*>(
        p->AddToSubTree(new kvoTreeItemChecked("c2", false, nullptr), 1));
    auto* g = static_cast<kvoTreeItemChecked*>(
        c2->AddToSubTree(new kvoTreeItemChecked("g", false, nullptr), 1));
    c2->OpenSubTree(1, 0); // open below the first level: the state still spreads
    // p is closed at this point, so the new state goes down to c1, c2 and g, and the open c2 on
    // the way does not stop it.
    p->SetChecked(true);
    EXPECT_TRUE(c1->IsChecked());
    EXPECT_TRUE(c2->IsChecked());
    EXPECT_TRUE(g->IsChecked());

    // Opening p before the change is what confines the next SetChecked to p itself.
    p->OpenSubTree(1, 0);
    p->SetChecked(false);
    EXPECT_FALSE(p->IsChecked());
    EXPECT_TRUE(c1->IsChecked()) << "an open parent changes only itself";
    // c2 keeps its check, so g is dimmed on account of p, two levels above it.
    EXPECT_TRUE(g->IsDimmed());
}

// ---- The control

class Host : public kvoDialog {
public:
    Host() : kvoDialog(kvoIdDialog, "", kvoRect(50, 50, 450, 450), 0, 0, "TreeHost") {}
    short DispatchEvent(unsigned id, kvoEvent& e) override {
        // This group and reason mark the tree's selection change, and only under that test is the
        // cast to its event type valid. The event still goes on to the base class, so the dialog's
        // normal handling is kept.
        if (e.m_group == 11 && e.m_reason == 2816) {
            ++selChanges;
            lastSelected = static_cast<kvoEventTreeSelChange&>(e).m_item;
        }
        return kvoDialog::DispatchEvent(id, e);
    }
    int selChanges = 0;
    kvoTreeItem* lastSelected = nullptr;
};

// Allows its label to be edited in place, which the delayed edit after a second press depends on.
class EditableItem : public kvoTreeItem {
public:
    using kvoTreeItem::kvoTreeItem;
    short _QryAllowEdit(kvoRect&) const override { return 1; }
};

// A dialog with one tree control, set up afresh for each test, with helpers to add rows, send
// input and read the screen.
class TreeTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        host = std::make_unique<Host>();
        host->Manage();
        tree = new kvoTreeControl(host.get(), 20, 0, kvoRect(10, 10, 210, 210));
        host->AddControl(tree);
        // Lets the events caused by showing the dialog run out, so that a test begins with its own
        // input.
        Drain();
    }
    void TearDown() override {
        // The dialog goes before the base fixture it was created under. The tree pointer is never
        // deleted here and must not be used after this.
        host.reset();
        DialogTest::TearDown();
    }
    kvoTreeItem* Top(const char* label) { return tree->Add(new kvoTreeItem(label, nullptr), 1); }
    // Call this after adding rows and before pressing or reading pixels: the scroll bars are
    // worked out first, then the control is marked for painting with the new layout.
    void Refresh() {
        tree->UpdateScrollBars(1);
        tree->InvalidateRect(1);
    }
    // The screen point of a row's cell: x pixels right of the row's left edge, mid-height.
    kvoPoint At(kvoTreeItem* item, short dx) {
        kvoRect row;
        // A failed lookup is recorded but does not end the test, because a function that returns a
        // value cannot use the ASSERT form.
        EXPECT_TRUE(tree->GetItemBounds(item, row));
        kvoPoint p(static_cast<short>(row.left + dx), static_cast<short>(row.top + 11));
        // Row bounds are in the dialog's own coordinates while the event queue takes screen ones.
        // In these tests a dx of 11 hits the middle of the expander and 60 lands on the label.
        host->ClientToScreen(p);
        return p;
    }
    // Press and release are both queued before anything is handled, at one point, so a handler
    // that waits for the release finds it and sees no drag.
    void Press(kvoPoint p) {
        Q().PostMouseDown(p.x, p.y, 0);
        Q().PostMouseUp(p.x, p.y, 0);
        Drain();
    }
    // Goes straight to the dialog's dispatcher under the tree's id, past the event queue and the
    // keyboard focus. The tests below show 0x80 to 0x83 acting as left, right, up and down, and
    // 0x87 and 0x88 as first and last row.
    void Key(unsigned char key, unsigned mods = 0) {
        kvoEvent e(3, 0, tree);
        e.m_key = key;
        e.m_metaFlags = mods;
        kvoDialog::SysDispatchEvent(host.get(), tree->GetId(), e);
    }
    uint32_t Pixel(short x, short y) {
        kvoPoint p(x, y);
        host->ClientToScreen(p);
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        WM_ScreenPixels(&px, &w, &h);
        // The screen is one run of rows, w pixels each, so a point is found at y * w + x. The mask
        // drops the top byte and leaves the colour alone to compare.
        return px[static_cast<size_t>(p.y) * w + p.x] & 0xFFFFFF;
    }
    std::unique_ptr<Host> host;
    kvoTreeControl* tree = nullptr;
};

TEST_F(TreeTest, AnEmptyTreeHasNoRows) {
    EXPECT_EQ(tree->GetCurSelect(), nullptr);
    EXPECT_EQ(tree->GetTopItem(0), nullptr);
    EXPECT_EQ(tree->GetBottomItem(0), nullptr);
    EXPECT_EQ(tree->GetNthItem(0), nullptr);
    EXPECT_EQ(tree->GetItemNdx(static_cast<kvoTreeItem*>(nullptr)), -1);
    tree->SetLeftMargin(20);
    tree->SetRightMargin(5);
    // Values that cannot be right, to show that the call fills in all three even without rows. The
    // width is then the two margins, 20 + 5 = 25.
    short w = -1, h = -1, step = -1;
    EXPECT_EQ(tree->CalcCanvasSize(w, h, step), 1);
    EXPECT_EQ(w, 25);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(step, 0);
    tree->UpdateScrollBars(1);
    EXPECT_EQ(tree->VBar(), nullptr);
}

TEST_F(TreeTest, RowsAreCountedAndWalkedInOrder) {
    kvoTreeItem* a = Top("a");
    kvoTreeItem* b = Top("b");
    kvoTreeItem* c = Top("c");
    unsigned n = 0;
    // An index past the end gives the last row, and n receives the row count, 3. A row that exists
    // gives its own index back, so comparing n with the index asked for tells the two apart.
    EXPECT_EQ(tree->GetNthItem(5, &n), c);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(tree->GetNthItem(1, &n), b);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(tree->GetNextItem(c), nullptr);
    EXPECT_EQ(tree->GetPrevItem(a), nullptr);
    EXPECT_EQ(tree->GetPrevItem(c), b);
    kvoRect ra, rb;
    tree->GetItemBounds(a, ra);
    tree->GetItemBounds(b, rb);
    EXPECT_EQ(ra.bottom - ra.top, 22);
    EXPECT_EQ(rb.top - ra.top, 23) << "rows are item height + 1 apart";
    // The first pixel line of b already belongs to b, so the one-pixel step between 22 and 23 is
    // not counted as part of the next row.
    EXPECT_EQ(tree->GetItemFromPoint(kvoPoint(ra.left + 50, rb.top), nullptr, 0), b);
}

TEST_F(TreeTest, APressOnAClosedExpanderOpensItWithoutSelecting) {
    kvoTreeItem* a = Top("alpha");
    Child(a, "a1");
    Refresh();
    Press(At(a, 11));
    EXPECT_EQ(a->IsOpen(), 1);
    EXPECT_EQ(a->IsSelected(), 0);
    EXPECT_EQ(host->selChanges, 0);
    // Turning one side into std::string makes this compare the text; two char pointers would be
    // compared by address.
    EXPECT_EQ(tree->GetNthItem(1)->GetLabel(), std::string("a1"));
}

TEST_F(TreeTest, ALabelPressSelectsOnceAndASecondPressOpensTheEditLater) {
    kvoTreeItem* a = tree->Add(new EditableItem("alpha", nullptr), 1);
    Top("beta");
    Refresh();
    Press(At(a, 60));
    EXPECT_EQ(a->IsSelected(), 1);
    EXPECT_EQ(host->selChanges, 1);
    EXPECT_EQ(host->lastSelected, a);
    Press(At(a, 60));
    EXPECT_EQ(host->selChanges, 1) << "an already selected item sends no event";
    // The second press merely starts a wait; the edit field is not there yet.
    EXPECT_EQ(tree->InPlaceEditIsActive(), 0);
    // Twelve ticks make the 0.2 s, so one tick is a sixtieth of a second. The manual clock stands
    // still unless moved, and the timers are run by the explicit call that follows.
    SYS_AdvanceManualClock(12);
    kvoTimer::_Timers.TickTock();
    kvoEditControl* field = nullptr;
    ASSERT_EQ(tree->InPlaceEditIsActive(&field), 1) << "0.2 s after the second press";
    char text[32] = {};
    field->GetText(text, sizeof text);
    EXPECT_STREQ(text, "alpha");
    field->SetText("gamma");
    // Ending with 1 takes the typed text over into the item's label.
    EXPECT_EQ(tree->EndInPlaceEdit(1), 1);
    EXPECT_STREQ(a->GetLabel(), "gamma");
}

TEST_F(TreeTest, ADoubleClickOnAnExpanderOpensAllDescendants) {
    kvoTreeItem* a = Top("a");
    kvoTreeItem* a1 = Child(a, "a1");
    kvoTreeItem* a11 = Child(a1, "a11");
    Child(a11, "a111");
    Refresh();
    // Taken once and used for both presses: a is the top row, so opening it moves the rows below
    // but not its own expander.
    const kvoPoint p = At(a, 11);
    Press(p);
    EXPECT_EQ(a1->IsOpen(), 0) << "the first click opens only the item";
    // Moves the clock by two ticks, close enough for the next press to count as the second half of
    // a double click.
    SYS_AdvanceManualClock(2);
    Press(p);
    // The first click had already opened a; the second must leave it open and not toggle it shut.
    EXPECT_EQ(a->IsOpen(), 1);
    EXPECT_EQ(a1->IsOpen(), 1);
    EXPECT_EQ(a11->IsOpen(), 1);
}

TEST_F(TreeTest, ALeafsOwnBranchCellIsTakenUnlessTheRootSaysOtherwise) {
    kvoTreeItem* leaf = Top("leaf");
    Refresh();
    // A leaf has nothing to open, yet the press on its branch cell is used up there and does not
    // reach the selection.
    Press(At(leaf, 11));
    EXPECT_EQ(leaf->IsSelected(), 0);
    tree->SetStyle(kvoTreeNoLeafExpander);
    Press(At(leaf, 11));
    EXPECT_EQ(leaf->IsSelected(), 0) << "the select query refuses the expander zone";
    // The same row does take a selection on its label, so the refusals above belong to the
    // expander zone and not to the leaf.
    Press(At(leaf, 60));
    EXPECT_EQ(leaf->IsSelected(), 1);
}

TEST_F(TreeTest, AfterADownArrowTheSelectionShowsWhole) {
    std::vector<kvoTreeItem*> items;
    // Thirty rows 23 pixels apart need about 690 pixels, while the control is some 200 high, so
    // the walk below cannot succeed without scrolling.
    for (int i = 0; i < 30; ++i)
        items.push_back(Top(("row " + std::to_string(i)).c_str()));
    Refresh();
    tree->SetCurSelect(items[0], true);
    for (int i = 1; i < 20; ++i) {
        SCOPED_TRACE(i);
        Key(0x83);
        ASSERT_EQ(tree->GetCurSelect(), items[i]);
        EXPECT_EQ(tree->ItemIsVisible(items[i], 0), 1);
    }
    EXPECT_GT(tree->GetVScroll(), 0);
    // The view scrolls no further than needed: the row just reached is the last one shown in full.
    EXPECT_EQ(tree->GetBottomItem(0), items[19]);
    Key(0x87);
    EXPECT_EQ(tree->GetCurSelect(), items[0]);
    EXPECT_EQ(tree->ItemIsVisible(items[0], 0), 1);
    Key(0x88);
    EXPECT_EQ(tree->GetCurSelect(), items[29]);
    EXPECT_EQ(tree->ItemIsVisible(items[29], 0), 1);
    Key(0x82);
    EXPECT_EQ(tree->GetCurSelect(), items[28]);
}

TEST_F(TreeTest, ArrowsOpenCloseAndClimb) {
    kvoTreeItem* a = Top("a");
    kvoTreeItem* a1 = Child(a, "a1");
    Refresh();
    tree->SetCurSelect(a, true);
    // The first right arrow opens a and leaves the selection on it; stepping to the child takes a
    // second one.
    Key(0x81);
    EXPECT_EQ(a->IsOpen(), 1);
    Key(0x81);
    EXPECT_EQ(tree->GetCurSelect(), a1) << "right on an open item steps down";
    Key(0x80);
    EXPECT_EQ(tree->GetCurSelect(), a) << "left on a leaf selects the parent";
    Key(0x80);
    EXPECT_EQ(a->IsOpen(), 0);
    Key(0x83, kvoEvtShift);
    EXPECT_EQ(tree->GetCurSelect(), a) << "shift leaves the key unhandled";
}

TEST_F(TreeTest, TipsNameTheZoneAndEachItemHasItsOwnId) {
    // Supplies the two texts by their ids, so the expected tips do not depend on installed
    // resources.
    TestStringTable strings({{3218, "Selected"}, {3219, "Right-click for options"}});
    kvoTreeItem* a = Top("a");
    Child(a, "a1");
    kvoTreeItem* leaf = Top("leaf");
    Refresh();
    const kvoPoint label = At(a, 60);
    const char* tip = tree->GetToolTipTxt(label.x, label.y, nullptr, 0);
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip, "Right-click for options");
    tree->SetCurSelect(a, true);
    EXPECT_STREQ(tree->GetToolTipTxt(label.x, label.y, nullptr, 0),
                 "Selected / Right-click for options");
    // The id belongs to the item asked about last, here a.
    const unsigned idA = tree->GetToolTipId();
    const kvoPoint leafBox = At(leaf, 11);
    // Even without a text the query must record the new item: the id read next differs from a's
    // and is not 0. Otherwise a tip shown for a could pass for the leaf's.
    EXPECT_EQ(tree->GetToolTipTxt(leafBox.x, leafBox.y, nullptr, 0), nullptr)
        << "no tip over a leaf's expander, even right after another item's";
    EXPECT_NE(tree->GetToolTipId(), idA);
    EXPECT_NE(tree->GetToolTipId(), 0u);
}

// ---- Painting

TEST_F(TreeTest, RowsPaintTheirExpanderLabelAndHighlightWhereTheLayoutSays) {
    kvoTreeItem* a = Top("Wmmmm");
    Child(a, "child");
    Refresh();
    kvoRect row;
    tree->GetItemBounds(a, row);
    // The centre of the expander cell. The box is 11 wide, so it reaches from cx - 5 to cx + 5,
    // and cx - 7 is already plain background.
    const short cx = static_cast<short>(row.left + 11), cy = static_cast<short>(row.top + 11);
    // The 11 x 11 box: its plus is black at the centre, the box edge differs from the white.
    EXPECT_EQ(Pixel(cx, cy), 0x000000u);
    // Two pixels above the centre lies the upright stroke, which a minus sign would not have.
    EXPECT_EQ(Pixel(cx, static_cast<short>(cy - 2)), 0x000000u) << "closed: a plus";
    EXPECT_NE(Pixel(static_cast<short>(cx - 5), cy), 0xFFFFFFu);
    EXPECT_NE(Pixel(static_cast<short>(cx + 5), cy), 0xFFFFFFu);
    EXPECT_EQ(Pixel(static_cast<short>(cx - 7), cy), 0xFFFFFFu);

    // Without a picture the label moves into the icon's room, right after the branch cell; its
    // glyphs sit on the baseline 16 pixels below the row's top.
    const short labelLeft = static_cast<short>(row.left + 22);
    // Looks along 40 pixels of one line for anything that is not white, so the test depends on
    // where the text sits and not on the exact shape of its glyphs.
    auto inkIn = [&](short y) {
        for (short x = labelLeft; x < labelLeft + 40; ++x)
            if (Pixel(x, y) != 0xFFFFFFu) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(static_cast<short>(row.top + 15)));
    // Holds because none of the letters in "Wmmmm" reach below the baseline; a label with a g or p
    // would fail here.
    EXPECT_FALSE(inkIn(static_cast<short>(row.top + 18))) << "nothing below the baseline";

    tree->SetCurSelect(a, true);
    // The highlight inverts rows top + 3 to top + 20 from the label zone's left + 2.
    const short hx = static_cast<short>(labelLeft + 2);
    // Inverting turns the white background black, so black at the first and last highlighted line,
    // and white one pixel outside them, fixes the edges exactly.
    EXPECT_EQ(Pixel(hx, static_cast<short>(row.top + 3)), 0x000000u);
    EXPECT_EQ(Pixel(hx, static_cast<short>(row.top + 20)), 0x000000u);
    EXPECT_EQ(Pixel(hx, static_cast<short>(row.top + 2)), 0xFFFFFFu);
    EXPECT_EQ(Pixel(hx, static_cast<short>(row.top + 21)), 0xFFFFFFu);
    EXPECT_EQ(Pixel(static_cast<short>(hx - 1), static_cast<short>(row.top + 10)), 0xFFFFFFu);
}

// The paint's own event is made while the pointer is over another window: the rows still go
// into the tree's dialog, and the other window stays blank.
TEST_F(TreeTest, RowsPaintInTheirDialogWhileThePointerIsOverAnotherWindow) {
    class Other : public kvoDialog {
    public:
        // Lies to the right of the host, which ends at 450, so the two windows do not overlap and
        // neither can hide the other's pixels.
        Other() : kvoDialog(kvoIdDialog, "", kvoRect(500, 50, 900, 450), 0, 0, "Other") {}
    } other;
    other.Manage();
    Drain();
    kvoPoint over(700, 250);
    // The pointer has to be over the other window before the rows are added, so that the painting
    // that follows happens with it there.
    Q().PostMove(over.x, over.y, 0);
    Drain();
    kvoTreeItem* a = Top("Wmmmm");
    Child(a, "child");
    Refresh();
    kvoRect row;
    tree->GetItemBounds(a, row);
    const short cx = static_cast<short>(row.left + 11), cy = static_cast<short>(row.top + 11);
    EXPECT_EQ(Pixel(cx, cy), 0x000000u) << "the expander's plus in the tree's own dialog";
    // The same place in the other window's content holds none of the tree's ink.
    kvoPoint p(cx, cy), o(cx, cy);
    // One local position goes through both dialogs and gives two screen points: where the plus
    // belongs, and where it would land if painted into the wrong window.
    host->ClientToScreen(p);
    other.ClientToScreen(o);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    WM_ScreenPixels(&px, &w, &h);
    EXPECT_NE(px[static_cast<size_t>(o.y) * w + o.x] & 0xFFFFFF, 0x000000u)
        << "no row painted into the window under the pointer";
}

TEST_F(TreeTest, TheDimensionLayersLabelIsBlue) {
    // The global layer list is swapped for a local one and must be put back before the test ends,
    // as the local object dies with it.
    LayerClass* saved = layerlist;
    LayerClass layers(1, nullptr);
    layerlist = &layers;
    layers.SetDimLayer(layers.GetWork());
    char name[64] = {};
    layers.GetName(layers.GetDimLayer(), name, sizeof name);
    ASSERT_NE(name[0], 0);
    kvoTreeItem* dim = Top(name);
    kvoTreeItem* other = Top("Other");
    Refresh();
    // The item was given nothing but a label, so the colour comes from comparing that text with
    // the name of the dimension layer.
    EXPECT_EQ(dim->GetDimLayerColor(), RGB8(0, 0, 255));
    EXPECT_EQ(other->GetDimLayerColor(), RGB8(0, 0, 0));
    layerlist = saved;
}

TEST_F(TreeTest, ACheckedParentShowsTrianglesWhileAGrandchildDiffersAndASquareOpened) {
    // Makes room at the left of the row, where the check box is drawn.
    tree->SetLeftMargin(22);
    auto* p =
        static_cast<kvoTreeItemChecked*>(tree->Add(new kvoTreeItemChecked("p", true, nullptr), 1));
    auto* c = static_cast<kvoTreeItemChecked*>(
        p->AddToSubTree(new kvoTreeItemChecked("c", true, nullptr), 1));
    // p and c are both checked and g is not, so the difference lies two levels down and a look at
    // p's direct children alone would miss it.
    c->AddToSubTree(new kvoTreeItemChecked("g", false, nullptr), 1);
    Refresh();
    kvoRect row;
    tree->GetItemBounds(p, row);
    // The box runs from left + 6 to left + 16, top + 5 to bottom - 5; the triangles meet at the
    // centre, so the middle of its top edge is empty and its left edge's middle is ink.
    const short d = static_cast<short>(row.left + 6), e = static_cast<short>(row.top + 5);
    const short midX = static_cast<short>(d + 6), midY = static_cast<short>(row.top + 11);
    // One pixel inside the left edge at mid-height, where the left triangle has its base.
    EXPECT_EQ(Pixel(static_cast<short>(d + 1), midY), 0x000000u);
    EXPECT_NE(Pixel(midX, static_cast<short>(e + 1)), 0x000000u) << "two triangles";
    p->OpenSubTree(1, 0);
    Refresh();
    // The same pixel as before the opening: p's children can now be seen themselves, so its box
    // shows p's own state alone.
    EXPECT_EQ(Pixel(midX, static_cast<short>(e + 1)), 0x000000u) << "opened: a square";
}

TEST_F(TreeTest, ATwoHundredItemTreeIsPaintedAndAClickOpensAnExpander) {
    std::vector<kvoTreeItem*> items;
    for (int i = 0; i < 200; ++i) {
        kvoTreeItem* it = Top(("Item " + std::to_string(i)).c_str());
        // Items 0, 3, 6 and so on get a child and a grandchild. These branches start closed, so
        // they add expanders but no rows.
        if (i % 3 == 0) Child(Child(it, "child"), "grandchild");
        items.push_back(it);
    }
    // The second 1 opens the branches below as well. The rows then run Item 0, child, grandchild,
    // Item 1, Item 2, Item 3, which puts Item 3 at index 5.
    items[0]->OpenSubTree(1, 1);
    Refresh();
    ASSERT_NE(tree->VBar(), nullptr);
    EXPECT_TRUE(tree->VBar()->IsVisible());

    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(WM_ScreenPixels(&px, &w, &h));
    kvoRect outer;
    tree->GetBounds(outer, 0);
    std::vector<uint32_t> region;
    // The bounds include their last pixel, hence the + 1 in both directions.
    const int rw = outer.right - outer.left + 1, rh = outer.bottom - outer.top + 1;
    for (int y = 0; y < rh; ++y)
        for (int x = 0; x < rw; ++x)
            region.push_back(px[static_cast<size_t>(outer.top + y) * w + outer.left + x] |
                             0xFF000000u);
    const std::string golden = "tests/golden/tree200.png";
    // With this variable set, the picture just painted replaces the stored one and is then read
    // back as the expected one. The path is relative, so the test has to run from the directory
    // that holds tests.
    if (std::getenv("QM_UPDATE_GOLDEN")) {
        ASSERT_TRUE(SYS_WritePNG(golden.c_str(), region.data(), rw, rh));
    }
    std::vector<uint32_t> want;
    int gw = 0, gh = 0;
    ASSERT_TRUE(SYS_ReadPNG(golden.c_str(), &want, &gw, &gh)) << golden;
    // The sizes must agree before the loop, which uses one index for both pictures.
    ASSERT_EQ(gw, rw);
    ASSERT_EQ(gh, rh);
    // Differences are counted, so a changed picture gives one failure with a number and not one
    // for each pixel.
    int differing = 0;
    for (size_t i = 0; i < region.size(); ++i)
        if ((region[i] & 0xFFFFFF) != (want[i] & 0xFFFFFF)) ++differing;
    EXPECT_EQ(differing, 0);

    // Item 3 is the fifth row (item 0 shows its child and grandchild).
    EXPECT_EQ(tree->GetNthItem(5), items[3]);
    Press(At(items[3], 11));
    EXPECT_EQ(items[3]->IsOpen(), 1);
    EXPECT_EQ(tree->GetNthItem(6)->GetLabel(), std::string("child"));
}

} // namespace

namespace {

// Unlike the Key helper, this sends keystrokes through the event queue, so they reach the tree
// only if the press before them gave it the keyboard.
TEST_F(TreeTest, KeysTypedAfterAPressOnTheTreeMoveItsSelection) {
    std::vector<kvoTreeItem*> items;
    for (int i = 0; i < 30; ++i)
        items.push_back(Top(("row " + std::to_string(i)).c_str()));
    Refresh();
    Press(At(items[0], 60));
    ASSERT_EQ(tree->GetCurSelect(), items[0]);
    struct Case {
        const char* name;
        unsigned char ch, vkey;
        int expected; // the selected row afterwards
    } cases[] = {{"down arrow", 31, 125, 1},
                 {"page down", 12, 121, -1},
                 {"end", 4, 119, 29},
                 {"home", 1, 115, 0},
                 {"up arrow", 30, 126, 0}};
    // The cases build on one another: row 0, down to 1, a page down to the last row in full view,
    // end to 29, home to 0, and up from the first row, which stays at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Q().PostKeyDown(c.ch, c.vkey);
        Drain();
        kvoTreeItem* sel = tree->GetCurSelect();
        ASSERT_NE(sel, nullptr);
        if (c.expected >= 0)
            EXPECT_EQ(sel, items[static_cast<size_t>(c.expected)]);
        else
            EXPECT_EQ(sel, tree->GetBottomItem(0)) << "the last row fully shown";
        EXPECT_EQ(tree->ItemIsVisible(sel, 0), 1);
    }
}

} // namespace

namespace {

// With the explorer's skin on, an item's icon is drawn from its skinned picture, made once; off,
// the plain picture is drawn.
TEST_F(TreeTest, AnIconIsDrawnFromItsSkinnedPictureWhileTheSkinIsOn) {
    // A picture of a single colour is enough, as the test asks whether a skinned copy was made and
    // not what it looks like.
    std::vector<uint32_t> px(16 * 16, 0x00203040);
    PicHandle picture = SYS_PictureFromPixels(16, 16, px.data());
    SYS_SetPictureResource(431, picture);
    // Drops skinned pictures made earlier, so that the first case starts with none for this id.
    SKIN_DB().Reset();
    struct Case {
        const char* name;
        bool skinOn;
        bool skinned;
    };
    // The order matters: a skinned picture stays once it is made, so running the case with the
    // skin on first would leave it there for the other to find.
    const Case cases[] = {{"skin off", false, false}, {"skin on", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PREFS_SkinGroup().enabled[kSkinDesignExplorer] = c.skinOn;
        kvoTreeItem* a = Top(c.name);
        // Both ids are set, so the same picture is used whichever state the row is drawn in.
        a->SetOpenedImgId(431);
        a->SetClosedImgId(431);
        Refresh();
        Drain();
        EXPECT_EQ(G2D_IsPictureSkinCreated(431, kSkinDesignExplorer), c.skinned);
    }
    // The skin setting and the picture table outlive the test, so both are put back. The picture
    // itself is freed last, after id 431 no longer refers to it.
    PREFS_SkinGroup().enabled[kSkinDesignExplorer] = false;
    SKIN_DB().Reset();
    SYS_SetPictureResource(431, 0);
    SYS_KillPicture(picture);
}

} // namespace
