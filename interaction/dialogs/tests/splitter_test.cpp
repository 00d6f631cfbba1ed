// The splitter control, the symbol library control's grid, the Symbols page's splitter
// limits and the symbol library window, on real headless dialogs.

#include "interaction/dialogs/desymbols.h"
#include "interaction/dialogs/splitter.h"
#include "interaction/dialogs/symlibdlg.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "interaction/ui/treec.h"

#include <filesystem>
#include <fstream>

namespace {

// A real dialog that notes the id of each press (group 0, reason 2) reaching it and then handles
// the event as usual. This shows which id the splitter passes a press on under.
class Host : public kvoDialog {
public:
    Host() : kvoDialog(kvoIdDialog, "", kvoRect(50, 50, 450, 450), 0, 0, "SplitterHost") {}
    short DispatchEvent(unsigned id, kvoEvent& e) override {
        if (e.m_group == 0 && e.m_reason == 2) passedTo.push_back(id);
        return kvoDialog::DispatchEvent(id, e);
    }
    std::vector<unsigned> passedTo;
};

// Owns the host dialog in which the controls under test live.
class SplitterTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        host = std::make_unique<Host>();
        host->Manage();
    }
    void TearDown() override {
        // The host and the controls it owns go before the base fixture takes down what they run
        // on.
        host.reset();
        DialogTest::TearDown();
    }
    kvoRect Bounds(const kvoControl* c) {
        kvoRect r;
        EXPECT_TRUE(c->GetBounds(r, 1));
        return r;
    }
    // A pointer event at a client point of the host.
    void Send(kvoControl* c, short reason, short x, short y, unsigned meta) {
        // The event carries screen coordinates, so the client point is converted first. It goes
        // straight to the control's handler, not through the host, so an entry in passedTo comes
        // from the control itself.
        kvoEvent e(reason, 0, c);
        kvoPoint p(x, y);
        host->ClientToScreen(p);
        e.m_pos = p;
        e.m_metaFlags = meta;
        c->HandleEvent(host.get(), e);
    }
    std::unique_ptr<Host> host;
};

// The split starts at half the height. With a control from y 10 to 310 the offset is 150, so the
// upper subview ends at 160 and the lower one starts 8 further down, at 168.
TEST_F(SplitterTest, TheSubviewsStackAboveAndBelowTheBand) {
    auto* splitter = new kvoSplitterCC(host.get(), 0x30000, 0, kvoRect(10, 10, 210, 310));
    host->AddControl(splitter);
    EXPECT_EQ(splitter->SplitOffset(), 150);
    kvoControl* upper = splitter->Subview(0);
    kvoControl* lower = splitter->Subview(1);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(upper->GetId(), 0x40064u);
    EXPECT_EQ(lower->GetId(), 0x50065u);
    EXPECT_EQ(host->FindCtl(0x40064), upper) << "the subviews belong to the dialog";
    EXPECT_EQ(Bounds(upper), kvoRect(10, 10, 210, 160));
    EXPECT_EQ(Bounds(lower), kvoRect(10, 168, 210, 310));

    kvoRect smaller(0, 0, 200, 100);
    // After shrinking from 300 to 100 high the split is again at half, 50, and the 8 pixel
    // distance is unchanged: the lower subview starts at 58.
    splitter->SetBounds(smaller);
    EXPECT_EQ(splitter->SplitOffset(), 50);
    EXPECT_EQ(Bounds(upper), kvoRect(0, 0, 200, 50));
    EXPECT_EQ(Bounds(lower), kvoRect(0, 58, 200, 100));

    // An index past the two subviews is refused with 0, while null is a valid subview and empties
    // the place.
    EXPECT_EQ(splitter->SetSubview(2, upper), 0);
    EXPECT_EQ(splitter->SetSubview(1, nullptr), 1);
    EXPECT_EQ(splitter->Subview(1), nullptr);
}

TEST_F(SplitterTest, APressOnTheBandTracksTheSplitAndAPressElsewhereGoesToTheSubview) {
    auto* splitter = new kvoSplitterCC(host.get(), 0x30000, 0, kvoRect(10, 10, 210, 310));
    host->AddControl(splitter);
    // The band runs from y 160 to 165.
    Send(splitter, 2, 100, 162, kvoEvtLeftDown);
    // Tracking is a toggle: one press on the band starts it, moves then shift the split with no
    // button held, and the next press ends it.
    EXPECT_EQ(splitter->Tracking(), 1);
    // The pointer went from 162 to 182, so the split goes from 150 to 170.
    Send(splitter, 1, 100, 182, 0);
    EXPECT_EQ(splitter->SplitOffset(), 170);
    // Far past the bottom: the split stays inside the control.
    Send(splitter, 1, 100, 900, 0);
    EXPECT_EQ(splitter->SplitOffset(), 300 - kvoSplitterCC::kLowerGap);
    Send(splitter, 1, 100, -500, 0);
    EXPECT_EQ(splitter->SplitOffset(), 0);
    // A move counts from the previous pointer position, not from where the press was. From -500 to
    // -380 is 120 down, added to the clamped split of 0, which gives 120. Measured from the press,
    // the split would still be 0.
    Send(splitter, 1, 100, -380, 0);
    EXPECT_EQ(splitter->SplitOffset(), 120);
    // Press on the band again: tracking ends; moves change nothing.
    Send(splitter, 2, 100, 132, kvoEvtLeftDown);
    // With the split at 120 the band begins at y 130, which is why this press is at 132.
    EXPECT_EQ(splitter->Tracking(), 0);
    Send(splitter, 1, 100, 200, 0);
    EXPECT_EQ(splitter->SplitOffset(), 120);
    EXPECT_EQ(Bounds(splitter->Subview(0)), kvoRect(10, 10, 210, 130));
    EXPECT_EQ(Bounds(splitter->Subview(1)), kvoRect(10, 138, 210, 310));

    // Above and below the band: passed on as the subview's, -1 without one.
    host->passedTo.clear();
    // The upper subview now covers y 10 to 130 and the lower one 138 to 310, so 40 and 250 fall
    // clearly on either side of the band.
    Send(splitter, 2, 100, 40, kvoEvtLeftDown);
    Send(splitter, 2, 100, 250, kvoEvtLeftDown);
    splitter->SetSubview(1, nullptr);
    Send(splitter, 2, 100, 250, kvoEvtLeftDown);
    const std::vector<unsigned> want = {0x40064u, 0x50065u, static_cast<unsigned>(-1)};
    EXPECT_EQ(host->passedTo, want);
}

// The column count never drops below one, even at 20 pixels wide, and the rows are the icons
// divided by the columns, rounded up, again at least one. Seven icons in three columns make three
// rows and a canvas of 3 * 101 + 5 = 308.
TEST_F(SplitterTest, TheLibraryControlFitsWholeColumnsAndGrowsItsCanvasByRows) {
    struct Case {
        short width;
        int icons, columns, rows;
    };
    const Case cases[] = {
        {330, 0, 3, 1}, {330, 3, 3, 1}, {330, 4, 3, 2}, {330, 7, 3, 3},
        {230, 5, 2, 3}, {100, 2, 1, 2}, {20, 1, 1, 1},
    };
    // The controls of all cases stay in the same host until TearDown, so each needs an id of its
    // own.
    unsigned id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.icons << " icons");
        // The dialog owns its controls: each case gets one of its own.
        auto* library =
            new kvoSymbolLibraryControl(host.get(), id++, 0, kvoRect(0, 0, c.width, 200));
        host->AddControl(library);
        for (int i = 0; i < c.icons; ++i)
            library->Add(new kvoSymbolLibraryItem(0, "x.vq3"), 1);
        EXPECT_EQ(library->Columns(), c.columns);
        EXPECT_EQ(library->Rows(), c.rows);
        EXPECT_EQ(library->CanvasHeight(), c.rows * 101 + 5);
        short w = 0, h = 0, step = 0;
        library->CalcCanvasSize(w, h, step);
        EXPECT_EQ(h, c.rows * 101 + 5);
        EXPECT_EQ(step, 101);
        // Emptying the control brings it back to the one row it has without icons.
        library->Reset();
        EXPECT_EQ(library->Rows(), 1);
    }
}

TEST_F(SplitterTest, TheSymbolsPageSplitterStopsFortyPixelsFromEitherEnd) {
    kvoDESymbolMgrCtlPgC page(host.get(), kvoRect(0, 0, 250, 300), 0);
    page.Activate(1, 0);
    // The panes keep 5 pixels clear on each side of the split: the tree ends at 160 and the
    // library starts at 170.
    EXPECT_EQ(page.SplitterPos(), 165);
    EXPECT_EQ(Bounds(page.Tree()).bottom, 160);
    EXPECT_EQ(Bounds(page.Library()).top, 170);
    struct Case {
        int delta, kept;
    };
    // The tree starts at 5 and the library ends at 295: the split stays within 45 ... 255.
    const Case cases[] = {{-100, -100}, {-120, 0}, {-200, 0}, {80, 80}, {89, 89}, {90, 0}};
    // A refused move becomes 0 and is not shortened to fit, and both limits themselves are
    // refused. From 165, -120 would land on 45 and gives 0, 90 would land on 255 and gives 0, but
    // 89 lands on 254 and is kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delta " << c.delta);
        // A copy, because the call overwrites its argument. The split itself does not move here,
        // so each case and the drag below start from 165.
        int delta = c.delta;
        page._DrawSplitter(delta);
        EXPECT_EQ(delta, c.kept);
    }

    // A drag of the bar through events: pressed on it, moved 30 down, released.
    auto event = [&](short reason, short y, unsigned meta) {
        kvoEvent e(reason, 0, nullptr);
        kvoPoint p(100, y);
        host->ClientToScreen(p);
        e.m_pos = p;
        e.m_metaFlags = meta;
        return page.SendMouseEvent(e);
    };
    // The bar is gripped 2 pixels below its position and keeps that distance: the pointer at 197
    // puts it at 195, not 197.
    EXPECT_EQ(event(2, 167, kvoEvtLeftDown), 1);
    EXPECT_EQ(page.Dragging(), 1);
    event(1, 197, 0);
    EXPECT_EQ(page.DraggedPos(), 195);
    // The panes follow the bar while it moves.
    EXPECT_EQ(Bounds(page.Tree()).bottom, 190);
    EXPECT_EQ(Bounds(page.Library()).top, 200);
    // The release comes as a move event with the button-up flag. Only after it is the position
    // read from SplitterPos; during the drag it is read from DraggedPos.
    event(1, 197, kvoEvtButtonUp);
    EXPECT_EQ(page.Dragging(), 0);
    EXPECT_EQ(page.SplitterPos(), 195);
    EXPECT_EQ(Bounds(page.Tree()).bottom, 190);
    EXPECT_EQ(Bounds(page.Library()).top, 200);
}

} // namespace

namespace {

// Gives the window a folder of twenty drawings and one text file that must not be listed. The
// numbers run from 100 to 119, all three digits long, so sorting by name keeps them in numeric
// order.
class SymbolLibraryWindow : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        folder = DLGTEST_Folders().File("library");
        std::filesystem::create_directories(folder);
        for (int i = 0; i < 20; ++i)
            std::ofstream(folder + "/s" + std::to_string(100 + i) + ".vq3") << "x";
        std::ofstream(folder + "/readme.txt") << "x";
        window = std::make_unique<kvoSymbolLibraryDlgC>(0, 0);
        window->Manage();
        window->LoadPreviewImages(folder.c_str());
    }
    void TearDown() override {
        // The window goes before the base fixture takes down its surroundings.
        window.reset();
        DialogTest::TearDown();
    }
    std::string folder;
    std::unique_ptr<kvoSymbolLibraryDlgC> window;
};

TEST_F(SymbolLibraryWindow, ResizingSwitchesOrientationAndSetsTheBarOfTheGrid) {
    ASSERT_EQ(window->Names().size(), 20u) << "only the drawings are listed";
    EXPECT_EQ(window->Orientation(), kvoSymbolLibraryDlgC::kHorizontal);
    EXPECT_EQ(window->Rows(), 1);
    EXPECT_EQ(window->Columns(), 6);
    EXPECT_TRUE(window->Limits().enabled);
    // The bar counts icons: twenty, less the six that one row shows, leaves 14.
    EXPECT_EQ(window->Limits().maximum, 14);

    window->_HandleResize(100, 400);
    EXPECT_EQ(window->Orientation(), kvoSymbolLibraryDlgC::kVertical);
    // Nine rows of two show 18 icons, which leaves a maximum of 2, and one line step moves by a
    // row of two.
    EXPECT_EQ(window->Rows(), 9);
    EXPECT_EQ(window->Columns(), 2);
    // The grid is 76 by 342, which is two by nine cells of 38 pixels.
    EXPECT_EQ(window->GridRect(), kvoRect(10, 10, 86, 352));
    EXPECT_TRUE(window->Bar(101)->IsVisible());
    EXPECT_FALSE(window->Bar(102)->IsVisible());
    EXPECT_EQ(window->Limits().maximum, 2);
    EXPECT_EQ(window->Limits().line, 2);

    // Wide enough for every icon: nothing to scroll.
    window->_HandleResize(900, 100);
    EXPECT_EQ(window->Orientation(), kvoSymbolLibraryDlgC::kHorizontal);
    // Two rows of 23 have room for 46 icons, more than the twenty there are.
    EXPECT_EQ(window->Rows(), 2);
    EXPECT_EQ(window->Columns(), 23);
    EXPECT_TRUE(window->Bar(102)->IsVisible());
    EXPECT_FALSE(window->Bar(101)->IsVisible());
    EXPECT_FALSE(window->Limits().enabled);
}

TEST_F(SymbolLibraryWindow, TheTitleNamesTheSymbolUnderThePointerOnlyWhenItChanges) {
    window->_HandleResize(100, 400); // vertical: two columns, numbered row by row
    EXPECT_EQ(window->_MapMousePosToSymbol(kvoPoint(15, 15)), 0);
    EXPECT_EQ(window->_MapMousePosToSymbol(kvoPoint(55, 15)), 1);
    // The grid starts at 10 and a cell is 38 wide and high, so y 55 is in the second row and the
    // index is 1 * 2 + 0 = 2.
    EXPECT_EQ(window->_MapMousePosToSymbol(kvoPoint(15, 55)), 2);
    // Here (86 - 10) / 38 is already 2, one past the last column. The far edge is counted to the
    // last cell instead, in row 8 and column 1, which is 17.
    EXPECT_EQ(window->_MapMousePosToSymbol(kvoPoint(86, 352)), 17) << "the far edges are in";
    EXPECT_EQ(window->_MapMousePosToSymbol(kvoPoint(5, 15)), -1);
    EXPECT_EQ(window->_MapMousePosToSymbol(kvoPoint(87, 15)), -1);

    EXPECT_EQ(window->_CheckSymbolUnderMouse(kvoPoint(55, 15)), 1);
    const std::string one = window->Names()[1];
    EXPECT_EQ(std::string(window->Title()), "Symbol Library -- " + one);
    // The result says whether a symbol is under the pointer, not whether the title changed, so
    // staying on the same symbol still gives 1.
    EXPECT_EQ(window->_CheckSymbolUnderMouse(kvoPoint(60, 20)), 1);
    EXPECT_EQ(window->NameUnderMouse(), one);
    EXPECT_EQ(window->_CheckSymbolUnderMouse(kvoPoint(15, 55)), 1);
    EXPECT_EQ(std::string(window->Title()), "Symbol Library -- " + window->Names()[2]);
    EXPECT_EQ(window->_CheckSymbolUnderMouse(kvoPoint(200, 15)), 0);
    EXPECT_STREQ(window->Title(), "Symbol Library");
}

// The fitted size is taken off at the dragged edge while the opposite edge stays. Dragging the
// left edge (0x1) moves left to 400 - 286 = 114, and dragging the top (0x4) moves top to 180 - 79
// = 101. A direction that is not dragged is fitted too, at its right or bottom edge.
TEST_F(SymbolLibraryWindow, ADraggedEdgeSnapsToWholeCellsAndTheCloseBoxOnlyHides) {
    struct Case {
        unsigned edges;
        kvoRect proposed, fitted;
    };
    // 300 x 80 fits to 286 x 79 (seven columns, one row).
    const Case cases[] = {
        {0x2 | 0x8, kvoRect(100, 100, 400, 180), kvoRect(100, 100, 386, 179)},
        {0x1, kvoRect(100, 100, 400, 180), kvoRect(114, 100, 400, 179)},
        {0x4, kvoRect(100, 100, 400, 180), kvoRect(100, 101, 386, 180)},
        {0x1 | 0x4, kvoRect(100, 100, 400, 180), kvoRect(114, 101, 400, 180)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edges " << c.edges);
        // The dialog answers by rewriting the rectangle inside the event, so each case needs a
        // fresh one.
        kvoEventDlg sizing(261);
        sizing.m_edges = c.edges;
        sizing.m_sizeRect = c.proposed;
        window->DispatchEvent(100, sizing);
        EXPECT_EQ(sizing.m_sizeRect, c.fitted);
    }
    kvoEventDlg close(259);
    window->DispatchEvent(100, close);
    // Closing ends the managed state but leaves the object and its list of names usable.
    EXPECT_FALSE(window->IsManaged());
    EXPECT_EQ(window->Names().size(), 20u) << "closed, not destroyed";
}

} // namespace
