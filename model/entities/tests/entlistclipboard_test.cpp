// Copy and Paste through the clipboard list.

#include "model/annotations/pict.h"
#include "model/entities/entlistclipboard.h"
#include "model/entities/entlistdelete.h"
#include "model/entities/layers.h"
#include "model/entities/tests/document_fixture.h"
#include "model/entities/tests/edit_fixture.h"
#include "model/system/sys_scrap.h"
#include "platform/system/sys_clipboard.h"
#include "platform/system/sys_pdf.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/sys_xselection.h"
#include "platform/system/testing/headless_screen.h"
#include "platform/system/testing/xpeer.h"
#include "platform/windows/kvowindowclass.h"

#include <gtest/gtest.h>

namespace {

// What the clipboard tests look at, over either fixture.
template <class Base> class ClipboardFixture : public Base {
protected:
    // Counts elements without looking at their flags, so an entity marked as deleted still counts
    // while it is in the list.
    long Count() {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            ++n;
        return n;
    }
    // The PNG form of an opaque black image of a size.
    static std::vector<unsigned char> Png(int w, int h) {
        // Four bytes a pixel, with alpha last: the zeros make it black, and setting bytes 3, 7, 11
        // and so on to 255 makes it opaque. The cast lets the product be computed as size_t.
        std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 0);
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
        SysImage* image = CreateCGImageFromRGBABitmap(w, h, rgba.data());
        // The clipboard does the encoding: the image goes on it and is read back as PNG. This
        // replaces and then clears whatever the system clipboard held, so call it before setting
        // up the content a test needs.
        SYS_PutImageOnClipboard(image);
        SYS_ReleaseImage(image);
        std::vector<unsigned char> png;
        SYS_GetClipboardFlavour(kSysPictureFlavour, &png);
        SYS_ClearClipboard();
        return png;
    }
    EntListClass& Clipboard() { return *globals->m_clipboard; }
    long ClipboardCount() {
        long n = 0;
        for (EntListElement* el = Clipboard().GetFirst(); el; el = el->Next())
            ++n;
        return n;
    }
    // The pasted entities: those after the last one before the paste.
    std::vector<EntData*> After(EntData* last) {
        // New entities are appended, so whatever follows last was pasted since. If last is still
        // at the end, SetCurrent gives null and the result is empty.
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->SetCurrent(last); el; el = el->Next())
            out.push_back(el->Data());
        return out;
    }
};

// A drawing window on a headless screen, its view filling it, and an empty system clipboard.
class ClipboardTest : public ClipboardFixture<DocumentTest> {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The screen has to exist before the window is created on it.
        SYSTEST_StartHeadlessScreen(640, 480);
        SYS_ClearClipboard();
        // The corners are inclusive: 20 to 419 and 40 to 339 make 400 by 300 pixels, the same size
        // as the view below. Tests add the offset (20, 40) to turn a window point into a screen
        // point.
        window_ = std::make_unique<kvoWindowClass>(kWinDrawing, 20, 40, 419, 339);
        ASSERT_EQ(SYS_CreateWindow(window_.get()), 1);
        globals->m_curWindow = window_->id;
        view_.SetWinLimits(0, 0, 399, 299);
        // 40 by 30 units have the same proportions as 400 by 300 pixels, which gives about ten
        // pixels to a unit.
        view_.viewMin = Pt3D(0, 0, -10);
        view_.viewMax = Pt3D(40, 30, 10);
        view_.UpdateExtents(view_.viewMin, view_.viewMax);
    }
    // The clipboard and the window are cleaned up while the backend is still set, and the base
    // class comes last, undoing SetUp from the end.
    void TearDown() override {
        SYS_ClearClipboard();
        globals->m_curWindow = -1;
        SYS_destroywindow(window_->id);
        WM_Reset();
        SYS_SetBackend(nullptr);
        DocumentTest::TearDown();
    }
    std::unique_ptr<kvoWindowClass> window_;
};

// The commands that ask for a point or an area, in a window that takes injected events.
class ClipboardInputTest : public ClipboardFixture<EditTest> {
protected:
    void SetUp() override {
        EditTest::SetUp();
        SYS_ClearClipboard();
    }
    void TearDown() override {
        SYS_ClearClipboard();
        EditTest::TearDown();
    }
};

TEST_F(ClipboardTest, CopyPutsCopiesOfTheSelectionOnTheClipboard) {
    TestEnt* a = Ent({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    TestEnt* b = Ent();
    a->m_flags.selected = 1;
    ENTLIST_Copy(0);
    ASSERT_EQ(ClipboardCount(), 1);
    EntData* copy = Clipboard().GetFirstData();
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->m_sourceId, a->m_flags.entityId);
    EXPECT_EQ(Points(copy), Points(a));
    // A fresh copy resets the paste point: -1 in both coordinates means that none is stored.
    EXPECT_EQ(globals->m_pasteAtPoint, 1);
    EXPECT_EQ(globals->m_pasteX, -1);
    EXPECT_EQ(globals->m_pasteY, -1);
    // The system clipboard holds the drawing as a PDF page that poppler opens, and as a picture.
    std::vector<unsigned char> pdf;
    ASSERT_TRUE(SYS_GetClipboardFlavour(kSysPdfFlavour, &pdf));
    CGImageRef page = nullptr;
    CGRect box{};
    EXPECT_TRUE(Q2D_DrawPDFDataToCGImage(&page, pdf.data(), pdf.size(), &box));
    // A page was drawn and its box has a real width, so an empty page would not pass.
    EXPECT_GT(box.width, 20);
    SYS_ReleaseImage(page);
    EXPECT_TRUE(SYS_ClipboardHoldsPicture());
    // Item 7 of menu 130 is Paste, which a successful copy enables.
    EXPECT_EQ(menus_.Enabled(130, 7), 1);
    EXPECT_TRUE(undo->UndoStackIsEmpty()) << "copying changes no document";

    // Copying again replaces the clipboard's content.
    a->m_flags.selected = 0;
    b->m_flags.selected = 1;
    ENTLIST_Copy(0);
    ASSERT_EQ(ClipboardCount(), 1);
    EXPECT_EQ(Clipboard().GetFirstData()->m_sourceId, b->m_flags.entityId);
}

// An entity whose copy links itself below the original's parent, as a decal's copy hangs below
// its body, and brings a member of its own into the current list linked to it, as a group's
// copy brings copies of its members.
class LinkingEnt : public TestEnt {
public:
    EntData* Copy(Matrix4 const& m) override {
        EntData* copy = TestEnt::Copy(m);
        EntData* parent = nullptr;
        // Only an original with a parent gets these links; the member below is made either way.
        if (LINK_GetPLink(m_links, LINK_DATA, 1, &parent) && parent) {
            LINK_AddPCLink(parent, copy, LINK_DATA, 0, LINK_CLASS_NORMAL);
            LINK_AddOneLink(copy, parent, 0, LINK_SPATIAL);
        }
        auto* member = new TestEnt;
        // The member goes into whichever list is current during the copy, and it does so before
        // Copy returns. That is why the test finds it on the clipboard ahead of the copy.
        thelist->Insert(member);
        LINK_AddPCLink(copy, member, LINK_GROUP, 0, LINK_CLASS_NORMAL);
        return copy;
    }
};

TEST_F(ClipboardTest, CopiesKeepTheirLinksAmongThemselvesAndNoneIntoTheDrawing) {
    TestEnt* parent = Ent();
    auto* e = new LinkingEnt;
    thelist->Insert(e);
    ASSERT_EQ(LINK_AddPCLink(parent, e, LINK_DATA, 0, LINK_CLASS_NORMAL), 1);
    // Taken before the copy, so that a link the copy adds to the parent shows up as a difference.
    const long parentLinks = LINK_CountLinks(parent);
    e->m_flags.selected = 1;
    ENTLIST_Copy(0);
    ASSERT_EQ(ClipboardCount(), 2) << "the copy and the member it made";
    EntData* member = Clipboard().GetFirstData();
    EntData* copy = Clipboard().GetLastData();
    ASSERT_NE(copy, member);
    // Every link of the two clipboard entities must lead to one of the two. A record still
    // pointing at the parent in the drawing fails here.
    for (EntData* x : {member, copy})
        for (const SmartStruct* r = x->m_links; r; r = r->next)
            EXPECT_TRUE(r->target == member || r->target == copy) << "kind " << int(r->kind);
    EXPECT_NE(LINK_GetLinkFromParent(copy, member, LINK_GROUP), nullptr) << "the member stays";
    EXPECT_EQ(LINK_CountLinks(parent), parentLinks) << "the parent lists no copy";

    // With the drawing gone the clipboard still pastes and frees without reaching it.
    thelist->FreeList(1);
    ENTLIST_Paste(1);
    EXPECT_EQ(Count(), 2);
    Clipboard().FreeList(1);
}

TEST_F(ClipboardTest, CopyWithNothingSelectedKeepsTheClipboard) {
    TestEnt* a = Ent();
    a->m_flags.selected = 1;
    ENTLIST_Copy(0);
    a->m_flags.selected = 0;
    // Forgets the menu states seen so far, so that the next reading can only come from the copy
    // that follows.
    menus_.enabled.clear();
    // With the system clipboard empty, the copied entities alone must keep Paste enabled.
    SYS_ClearClipboard();
    ENTLIST_Copy(0);
    EXPECT_EQ(ClipboardCount(), 1);
    EXPECT_EQ(menus_.Enabled(130, 7), 1) << "what is there can still be pasted";

    globals->m_clipboard->FreeList(1);
    menus_.enabled.clear();
    ENTLIST_Copy(0);
    EXPECT_EQ(menus_.Enabled(130, 7), -1) << "nothing on either clipboard";
    // Png clears the system clipboard, but as an argument it is finished before the picture is put
    // there. A picture alone is enough to enable Paste, even with no copied entities.
    SYS_PutClipboardFlavour(kSysPictureFlavour, Png(4, 4));
    ENTLIST_Copy(0);
    EXPECT_EQ(menus_.Enabled(130, 7), 1);
}

TEST_F(ClipboardTest, PasteInPlacePutsSelectedCopiesOnTheWorkLayer) {
    // A layer other than the work layer, so that the pasted copy's change of layer can be seen.
    const unsigned short other = layerlist->AddLayerUser("Other", 0, 0);
    TestEnt* a = Ent({Pt3D(2, 3, 0), Pt3D(4, 3, 0)});
    a->m_flags.layerId = other;
    a->m_flags.selected = 1;
    ENTLIST_Copy(0);
    // Makes sure the original is selected before the paste, so that the paste has a selection to
    // clear.
    a->m_flags.selected = 1;

    ENTLIST_Paste(1);
    std::vector<EntData*> pasted = After(a);
    ASSERT_EQ(pasted.size(), 1u);
    EntData* p = pasted[0];
    EXPECT_EQ(Points(p), Points(a));
    EXPECT_EQ(p->m_flags.layerId, layerlist->GetWork());
    EXPECT_EQ(p->m_flags.selected, 1);
    EXPECT_EQ(a->m_flags.selected, 0) << "the selection was cleared first";
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(ClipboardCount(), 1) << "pasting leaves the clipboard";

    // Undo marks the pasted entity as deleted but keeps it in the list, so p stays valid for the
    // redo.
    UNDO_UndoCmd(0);
    EXPECT_EQ(p->m_flags.deleted, 2);
    UNDO_RedoCmd(0);
    EXPECT_EQ(p->m_flags.deleted, 0);

    // The clipboard can be pasted again.
    ENTLIST_Paste(1);
    // The first pasted copy is still there after the redo, so the second paste makes two.
    EXPECT_EQ(After(a).size(), 2u);
}

TEST_F(ClipboardInputTest, OptionKeyPasteCentresTheCopiesOnThePickedPoint) {
    TestEnt* a = Ent({Pt3D(0, 0, 0), Pt3D(2, 0, 0)});
    TestEnt* b = Ent({Pt3D(0, 4, 0)});
    a->m_flags.selected = b->m_flags.selected = 1;
    ENTLIST_Copy(0);
    // The click is queued before the paste, which then finds it when it asks for a point.
    Click(50, 50);
    ENTLIST_Paste(2);
    std::vector<EntData*> pasted = After(b);
    ASSERT_EQ(pasted.size(), 2u);
    // The copies' extents ran from (0, 0, 0) to (2, 4, 0): their centre (1, 2, 0) is now the
    // clicked point.
    EXPECT_TRUE(Near(pasted[0]->m_pts[0], Pt3D(49, 48, 0)));
    EXPECT_TRUE(Near(pasted[0]->m_pts[1], Pt3D(51, 48, 0)));
    EXPECT_TRUE(Near(pasted[1]->m_pts[0], Pt3D(49, 52, 0)));

    // Picking another tool instead (the script runs dry) pastes nothing.
    NewOption = 0;
    const long commands = undo->UndoCount();
    ENTLIST_Paste(2);
    EXPECT_EQ(undo->UndoCount(), commands);
    EXPECT_EQ(After(b).size(), 2u);
}

TEST_F(ClipboardTest, AStoredPastePointPlacesTheCopies) {
    TestEnt* a = Ent({Pt3D(0, 0, 0), Pt3D(2, 2, 0)});
    a->m_flags.selected = 1;
    ENTLIST_Copy(0);
    // Set after the copy, because copying resets the stored point to -1. The values are window
    // pixels, not model units.
    globals->m_pasteX = 100;
    globals->m_pasteY = 100;
    ENTLIST_Paste(1);
    std::vector<EntData*> pasted = After(a);
    ASSERT_EQ(pasted.size(), 1u);
    double x = 0, y = 0, z = 0;
    curview->WinToMod(100, 100, &x, &y, &z);
    // The copies' extents run from (0, 0, 0) to (2, 2, 0), so their centre (1, 1, 0) lands on the
    // stored point and the first corner one unit below it in x and y.
    EXPECT_TRUE(Near(pasted[0]->m_pts[0], Pt3D(x - 1, y - 1, z), 1e-6));
}

TEST_F(ClipboardTest, AnEmptyClipboardPastesAPictureFromTheSystem) {
    ENTLIST_Paste(1);
    EXPECT_TRUE(undo->UndoStackIsEmpty()) << "no picture, nothing pasted";

    SYS_PutClipboardFlavour(kSysPictureFlavour, Png(30, 20));
    ENTLIST_Paste(1);
    EXPECT_TRUE(undo->UndoStackIsEmpty()) << "a picture without its PDF page pastes nothing";

    // Putting an image on the clipboard, instead of PNG bytes alone, also supplies the PDF page
    // this paste needs.
    SysImage* image = SYS_NewImage(30, 20);
    SYS_PutImageOnClipboard(image);
    SYS_ReleaseImage(image);
    ENTLIST_Paste(1);
    // The cast gives null if the last entity is not a picture, so it checks the type as well.
    auto* picture = dynamic_cast<PictClass*>(thelist->GetLastData());
    ASSERT_NE(picture, nullptr);
    int w = 0, h = 0;
    SYS_GetCGImageSizes(picture->Image(), &w, &h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(picture->m_flags.selected, 1);
    EXPECT_EQ(undo->UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(picture->m_flags.deleted, 2);
}

TEST_F(ClipboardInputTest, CopyingAScreenAreaPutsAPictureOnTheSystemClipboard) {
    // Entities are copied first, so that the area copy has something to replace.
    TestEnt* a = Ent();
    a->m_flags.selected = 1;
    ENTLIST_Copy(0);
    // Pressed at (20, 30) and released at (60, 70), with one move in between. The area is 40 by
    // 40, and the picture must have as many pixels, one for each unit in this window.
    Drag(Pt3D(20, 30, 0), {Pt3D(30, 40, 0), Pt3D(60, 70, 0)});
    ENTLIST_Copy(2);
    std::vector<unsigned char> png;
    ASSERT_TRUE(SYS_GetClipboardFlavour(kSysPictureFlavour, &png));
    SysImage* copied = SYS_ImageFromPNGData(png.data(), png.size());
    int w = 0, h = 0;
    SYS_GetCGImageSizes(copied, &w, &h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 40);
    SYS_ReleaseImage(copied);
    EXPECT_EQ(ClipboardCount(), 0) << "the picture replaces the entities";
}

TEST_F(ClipboardTest, CutCopiesFirst) {
    TestEnt* a = Ent();
    a->m_flags.selected = 1;
    ENTLIST_Cut(1);
    // The cut entity is only marked and stays in memory, so its flags and id can still be compared
    // with the copy's.
    EXPECT_EQ(a->m_flags.deleted, 2);
    ASSERT_EQ(ClipboardCount(), 1);
    EXPECT_EQ(Clipboard().GetFirstData()->m_sourceId, a->m_flags.entityId);
    EXPECT_EQ(menus_.Enabled(130, 7), 1);
}

TEST_F(ClipboardTest, APastedPictureSpansFromThePointerByItsPixelSize) {
    // made is both the result expected from SYS_GetScrap and the number of entities the list
    // should gain.
    struct Case {
        const char* name;
        int w, h;
        bool pointerInWindow;
        short made;
    } cases[] = {{"at the pointer", 30, 20, true, 1},
                 {"no window under the pointer", 30, 20, false, 1},
                 {"2048 pixels wide", 2048, 2, true, 1},
                 {"wider than 2048 pixels", 2049, 2, true, 0},
                 {"taller than 2048 pixels", 2, 2049, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SYS_ClearClipboard();
        SYS_PutClipboardFlavour(kSysPictureFlavour, Png(c.w, c.h));
        // Mode 1 only asks whether there is something to paste and needs no place for an entity;
        // mode 2 makes it. The question is answered with 1 even for a picture that is too large to
        // be made.
        EXPECT_EQ(SYS_GetScrap(1, nullptr, true), 1);
        auto* backend = static_cast<SysHeadlessBackend*>(SYS_Backend());
        // The pointer over window point (50, 60), or over the desk.
        if (c.pointerInWindow)
            backend->queue.PostMove(20 + 50, 40 + 60);
        else
            backend->queue.PostMove(600, 460);
        const long before = Count();
        EntData* made = nullptr;
        EXPECT_EQ(SYS_GetScrap(2, &made, true), c.made);
        EXPECT_EQ(Count(), before + c.made);
        if (!c.made) {
            EXPECT_EQ(made, nullptr);
            // A refused picture leaves no entity behind, so there are no corners to compare.
            continue;
        }
        ASSERT_NE(made, nullptr);
        // Without a window under the pointer, the picture starts at the window's origin.
        const short x = c.pointerInWindow ? 50 : 0, y = c.pointerInWindow ? 60 : 0;
        ASSERT_EQ(made->NumDefPts, 4);
        // Opposite corners come first: for 30 by 20 pixels at (50, 60) the points are (50, 60),
        // (80, 80), (50, 80) and (80, 60).
        const short wx[4] = {x, short(x + c.w), x, short(x + c.w)};
        const short wy[4] = {y, short(y + c.h), short(y + c.h), y};
        for (int i = 0; i < 4; ++i) {
            double mx = 0, my = 0, mz = 0;
            curview->WinToMod(wx[i], wy[i], &mx, &my, &mz);
            EXPECT_TRUE(Near(made->m_pts[i], Pt3D(mx, my, mz), 1e-9)) << "corner " << i;
        }
        // The extents are the picture's own, not an icon's box.
        Pt3D lo, hi;
        made->GetExtents(0, &lo, &hi);
        short lx = 0, ly = 0, hx = 0, hy = 0;
        curview->ModToWin(lo, &lx, &ly);
        curview->ModToWin(hi, &hx, &hy);
        // The extents are taken back to window pixels. Either axis may run the other way there,
        // hence the absolute value, and rounding to whole pixels may cost one.
        EXPECT_NEAR(std::abs(hx - lx), c.w, 1);
        EXPECT_NEAR(std::abs(hy - ly), c.h, 1);
    }
    // Nothing on the clipboard: no entity, whatever is asked.
    SYS_ClearClipboard();
    EntData* made = nullptr;
    EXPECT_EQ(SYS_GetScrap(1, nullptr, true), 0);
    EXPECT_EQ(SYS_GetScrap(2, &made, true), 0);
    EXPECT_EQ(SYS_GetPictureFromClipboard(2, &made, true), 0);
}

// The desktop's clipboard between this program and another X client; these run under Xvfb and
// are skipped without an X display.
class DesktopClipboardTest : public ClipboardTest {
protected:
    void SetUp() override {
        ClipboardTest::SetUp();
        // If the peer does not open, XSEL_Open is not tried. The base SetUp comes first, so a
        // skipped test still has everything its TearDown takes down.
        if (!peer_.Open() || !XSEL_Open()) GTEST_SKIP() << "no X display";
    }
    // Runs after a skipped SetUp too, so XSEL_Close may be called although XSEL_Open failed or was
    // never reached.
    void TearDown() override {
        XSEL_Close();
        ClipboardTest::TearDown();
    }
    XPeer peer_;
};

TEST_F(DesktopClipboardTest, ACopiedDrawingReachesOtherProgramsAsAPdfPage) {
    Ent({Pt3D(0, 0, 0), Pt3D(10, 5, 0)})->m_flags.selected = 1;
    ENTLIST_Copy(0);
    EXPECT_TRUE(XSEL_Owned());
    std::vector<unsigned char> pdf, png, other;
    // Both ends of the exchange live in this process, so XSEL_Service is passed along to answer
    // the request while the peer waits for the data.
    ASSERT_TRUE(peer_.Request(kSysPdfFlavour, &pdf, XSEL_Service));
    CGImageRef page = nullptr;
    CGRect box{};
    EXPECT_TRUE(Q2D_DrawPDFDataToCGImage(&page, pdf.data(), pdf.size(), &box));
    EXPECT_GT(box.width, 20);
    SYS_ReleaseImage(page);
    ASSERT_TRUE(peer_.Request(kSysPictureFlavour, &png, XSEL_Service));
    SysImage* image = SYS_ImageFromPNGData(png.data(), png.size());
    EXPECT_NE(image, nullptr);
    SYS_ReleaseImage(image);
    EXPECT_FALSE(peer_.Request("text/html", &other, XSEL_Service)) << "a flavour we lack";
}

TEST_F(DesktopClipboardTest, APictureFromAnotherProgramPastesAtThePointer) {
    // Made before the peer serves it, because Png uses the system clipboard itself and would take
    // the selection back.
    std::vector<unsigned char> png = Png(30, 20);
    peer_.Serve(kSysPictureFlavour, png);
    // Losing the selection takes a moment to arrive, so this waits in steps of 10 ms, for about a
    // second at most.
    for (int i = 0; i < 100 && XSEL_Owned(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(XSEL_Owned()) << "the other program took the selection over";
    EXPECT_EQ(SYS_GetScrap(1, nullptr, true), 1);
    static_cast<SysHeadlessBackend*>(SYS_Backend())->queue.PostMove(20 + 50, 40 + 60);
    EntData* made = nullptr;
    ASSERT_EQ(SYS_GetScrap(2, &made, true), 1);
    ASSERT_NE(made, nullptr);
    double mx = 0, my = 0, mz = 0;
    curview->WinToMod(50, 60, &mx, &my, &mz);
    EXPECT_TRUE(Near(made->m_pts[0], Pt3D(mx, my, mz), 1e-9));
    // The corner opposite the pointer, 30 pixels across and 20 down, which is the entity's second
    // point.
    curview->WinToMod(50 + 30, 60 + 20, &mx, &my, &mz);
    EXPECT_TRUE(Near(made->m_pts[1], Pt3D(mx, my, mz), 1e-9));
    // The other program offers no PDF page: that paste makes nothing.
    EXPECT_EQ(SYS_GetPictureFromClipboard(2, &made, true), 0);
}

// Back in front, the program finds another program's picture on the clipboard: Edit > Paste
// takes that picture, not the entities copied before. Its own copy keeps the entities.
TEST_F(DesktopClipboardTest, AnotherProgramsPictureFoundOnResumeReplacesTheCopiedEntities) {
    MENUBAR_InstallPlatformHooks();
    auto* backend = static_cast<SysHeadlessBackend*>(SYS_Backend());
    // Posts an event that says the program is in front again, then fetches one event so that it
    // gets handled. What SYS_GetEvent returns is not looked at.
    auto resume = [backend] {
        EventRecord e;
        e.what = kEvtOS;
        e.message = kOSSuspendResume | kOSResume;
        backend->queue.Post(e);
        short x = 0, y = 0, button = 0, win = -1;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &win, 0);
    };
    Ent({Pt3D(0, 0, 0), Pt3D(10, 5, 0)})->m_flags.selected = 1;
    ENTLIST_Copy(0);
    ASSERT_EQ(ClipboardCount(), 1);
    // The selection is still ours here, so coming back to the front must not drop the copied
    // entities.
    resume();
    EXPECT_EQ(ClipboardCount(), 1) << "our own copy stays the entities";
    // Building the PNG clears the system clipboard but not the list of copied entities; that list
    // is emptied only by the resume further down.
    peer_.Serve(kSysPictureFlavour, Png(30, 20));
    for (int i = 0; i < 100 && XSEL_Owned(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(XSEL_Owned()) << "the other program took the selection over";
    // Forgets the Paste state left by the copy, so that the 1 below must come from the second
    // resume.
    menus_.enabled.clear();
    resume();
    EXPECT_EQ(ClipboardCount(), 0) << "the other program's picture is the clipboard now";
    EXPECT_EQ(menus_.Enabled(130, 7), 1) << "Paste";
    NewOption = 0;
}

} // namespace
