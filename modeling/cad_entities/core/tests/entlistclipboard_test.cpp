// Copy and Paste through the clipboard list.

#include "modeling/cad_entities/core/entlistclipboard.h"
#include "modeling/cad_entities/core/entlistdelete.h"
#include "modeling/cad_entities/core/layers.h"
#include "modeling/cad_entities/core/tests/edit_fixture.h"

#include <gtest/gtest.h>

namespace {

// The base is a template parameter so that the same helpers serve the plain document tests and
// those that need injected window events.
template <class Base> class ClipboardFixture : public Base {
protected:
    EntListClass& Clipboard() { return *globals->m_clipboard; }
    long ClipboardCount() {
        long n = 0;
        for (EntListElement* el = Clipboard().GetFirst(); el; el = el->Next())
            ++n;
        return n;
    }
    // The pasted entities: those after the last one before the paste.
    std::vector<EntData*> After(EntData* last) {
        std::vector<EntData*> out;
        // The first element returned is collected too, so the counts expected below hold only if
        // SetCurrent answers the element after last. Callers must pass the entity that ended the
        // list before the paste, or older entities would be counted as pasted.
        for (EntListElement* el = thelist->SetCurrent(last); el; el = el->Next())
            out.push_back(el->Data());
        return out;
    }
};
using ClipboardTest = ClipboardFixture<DocumentTest>;
// The commands that ask for a point or an area, in a window that takes injected events.
using ClipboardInputTest = ClipboardFixture<EditTest>;

TEST_F(ClipboardTest, CopyPutsCopiesOfTheSelectionOnTheClipboard) {
    TestEnt* a = Ent({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    TestEnt* b = Ent();
    a->m_flags.selected = 1;
    ENTLIST_Copy(0);
    ASSERT_EQ(ClipboardCount(), 1);
    EntData* copy = Clipboard().GetFirstData();
    EXPECT_NE(copy, a);
    // The copy is a separate object, tied to its original only by the original's entity id.
    EXPECT_EQ(copy->m_sourceId, a->m_flags.entityId);
    EXPECT_EQ(Points(copy), Points(a));
    EXPECT_EQ(globals->m_pasteAtPoint, 1);
    // Copy leaves the paste point at -1, -1; AStoredPastePointPlacesTheCopies overwrites it after
    // copying to get a placed paste.
    EXPECT_EQ(globals->m_pasteX, -1);
    EXPECT_EQ(globals->m_pasteY, -1);
    EXPECT_EQ(sysEditMenu.scrapPuts, 1);
    EXPECT_EQ(menus_.Enabled(130, 7), 1);
    EXPECT_TRUE(undo->UndoStackIsEmpty()) << "copying changes no document";

    // Copying again replaces the clipboard's content.
    a->m_flags.selected = 0;
    b->m_flags.selected = 1;
    ENTLIST_Copy(0);
    ASSERT_EQ(ClipboardCount(), 1);
    EXPECT_EQ(Clipboard().GetFirstData()->m_sourceId, b->m_flags.entityId);
}

TEST_F(ClipboardTest, CopyWithNothingSelectedKeepsTheClipboard) {
    TestEnt* a = Ent();
    a->m_flags.selected = 1;
    ENTLIST_Copy(0);
    a->m_flags.selected = 0;
    menus_.enabled.clear();
    // With the selection cleared and the system scrap flag at 0, only the entity already on the
    // clipboard can account for the enabled item.
    sysScrapHoldsData = 0;
    ENTLIST_Copy(0);
    EXPECT_EQ(ClipboardCount(), 1);
    EXPECT_EQ(menus_.Enabled(130, 7), 1) << "what is there can still be pasted";

    // Now the entity list is emptied as well, so the scrap flag alone decides the next two
    // results.
    globals->m_clipboard->FreeList(1);
    menus_.enabled.clear();
    ENTLIST_Copy(0);
    EXPECT_EQ(menus_.Enabled(130, 7), -1) << "nothing on either clipboard";
    sysScrapHoldsData = 1;
    ENTLIST_Copy(0);
    EXPECT_EQ(menus_.Enabled(130, 7), 1);
}

TEST_F(ClipboardTest, PasteInPlacePutsSelectedCopiesOnTheWorkLayer) {
    const unsigned short other = layerlist->AddLayerUser("Other", 0, 0);
    TestEnt* a = Ent({Pt3D(2, 3, 0), Pt3D(4, 3, 0)});
    // The source is moved off the work layer so that a paste which merely kept the source's layer
    // would fail the layer check.
    a->m_flags.layerId = other;
    a->m_flags.selected = 1;
    ENTLIST_Copy(0);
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

    // Undo marks the pasted entity deleted (2) and leaves it in memory, so p stays readable and
    // redo restores the same object to 0.
    UNDO_UndoCmd(0);
    EXPECT_EQ(p->m_flags.deleted, 2);
    UNDO_RedoCmd(0);
    EXPECT_EQ(p->m_flags.deleted, 0);

    // The clipboard can be pasted again.
    ENTLIST_Paste(1);
    // The first paste was undone and redone, so it still counts beside the second one.
    EXPECT_EQ(After(a).size(), 2u);
}

TEST_F(ClipboardInputTest, OptionKeyPasteCentresTheCopiesOnThePickedPoint) {
    TestEnt* a = Ent({Pt3D(0, 0, 0), Pt3D(2, 0, 0)});
    TestEnt* b = Ent({Pt3D(0, 4, 0)});
    a->m_flags.selected = b->m_flags.selected = 1;
    ENTLIST_Copy(0);
    // The click is queued before the call because the paste asks for its point while it runs.
    Click(50, 50);
    ENTLIST_Paste(2);
    std::vector<EntData*> pasted = After(b);
    ASSERT_EQ(pasted.size(), 2u);
    // The copies' extents ran from (0, 0, 0) to (2, 4, 0): their centre (1, 2, 0) is now the
    // clicked point.
    EXPECT_TRUE(Near(pasted[0]->m_pts[0], Pt3D(49, 48, 0)));
    // One shift serves both copies: (50, 50, 0) - (1, 2, 0) = (49, 48, 0). It takes (2, 0, 0) to
    // (51, 48, 0) and b's (0, 4, 0) to (49, 52, 0), so their spacing is kept.
    EXPECT_TRUE(Near(pasted[0]->m_pts[1], Pt3D(51, 48, 0)));
    EXPECT_TRUE(Near(pasted[1]->m_pts[0], Pt3D(49, 52, 0)));

    // Picking another tool instead (the script runs dry) pastes nothing.
    NewOption = 0;
    // The first paste is already on the undo list, so the check compares with this count rather
    // than with zero.
    const long commands = undo->UndoCount();
    ENTLIST_Paste(2);
    EXPECT_EQ(undo->UndoCount(), commands);
    EXPECT_EQ(After(b).size(), 2u);
}

TEST_F(ClipboardTest, AStoredPastePointPlacesTheCopies) {
    TestEnt* a = Ent({Pt3D(0, 0, 0), Pt3D(2, 2, 0)});
    a->m_flags.selected = 1;
    ENTLIST_Copy(0);
    globals->m_pasteX = 100;
    globals->m_pasteY = 100;
    ENTLIST_Paste(1);
    std::vector<EntData*> pasted = After(a);
    ASSERT_EQ(pasted.size(), 1u);
    double x = 0, y = 0, z = 0;
    curview->WinToMod(100, 100, &x, &y, &z);
    // The source runs from (0, 0, 0) to (2, 2, 0), centre (1, 1, 0); putting that centre on the
    // converted window point leaves the first corner one unit less in x and y.
    EXPECT_TRUE(Near(pasted[0]->m_pts[0], Pt3D(x - 1, y - 1, z), 1e-6));
}

TEST_F(ClipboardTest, AnEmptyClipboardPastesAPictureFromTheSystem) {
    ENTLIST_Paste(1);
    EXPECT_TRUE(undo->UndoStackIsEmpty()) << "no picture, nothing pasted";

    sysEditMenu.picture = [] { return static_cast<EntData*>(new TestEnt); };
    ENTLIST_Paste(1);
    EntData* picture = thelist->GetLastData();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->m_flags.selected, 1);
    // Exactly one command: the earlier paste without a picture recorded nothing.
    EXPECT_EQ(undo->UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(picture->m_flags.deleted, 2);
}

TEST_F(ClipboardInputTest, CopyingAScreenAreaPutsAPictureOnTheSystemClipboard) {
    TestEnt* a = Ent();
    a->m_flags.selected = 1;
    // Filling the entity clipboard first gives the count of 0 below its meaning, since it would
    // otherwise have been empty all along.
    ENTLIST_Copy(0);
    Drag(Pt3D(20, 30, 0), {Pt3D(30, 40, 0), Pt3D(60, 70, 0)});
    ENTLIST_Copy(2);
    EXPECT_EQ(sysEditMenu.pictPuts, 1);
    EXPECT_EQ(ClipboardCount(), 0) << "the picture replaces the entities";
}

TEST_F(ClipboardTest, CutCopiesFirst) {
    TestEnt* a = Ent();
    a->m_flags.selected = 1;
    ENTLIST_Cut(1);
    // The cut entity is marked, not freed, so its id can still be compared with the copy's source
    // id.
    EXPECT_EQ(a->m_flags.deleted, 2);
    ASSERT_EQ(ClipboardCount(), 1);
    EXPECT_EQ(Clipboard().GetFirstData()->m_sourceId, a->m_flags.entityId);
    EXPECT_EQ(menus_.Enabled(130, 7), 1);
}

} // namespace
