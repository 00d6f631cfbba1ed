/*
 * Runs the hide and show commands on small documents and compares the shown flags of the whole
 * list before and after undo and redo. The tests set selected, locked and deleted flags directly,
 * issue a command and read the result back in list order. One undo is expected to take back a
 * whole command, however many entities it changed. The ghost display is the exception: it changes
 * entities only while its object lives.
 */
#include "display/views/hideshow.h"
#include "model/entities/linkmgr.h"
#include "model/entities/tests/document_fixture.h"
#include "model/preferences/prefs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class HideShow : public DocumentTest {
protected:
    // One flag per list element, in the order the tests create them. Deleted entities are
    // included, so they keep their position in the expected vectors.
    std::vector<unsigned char> Shown() {
        std::vector<unsigned char> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            out.push_back(el->Data()->m_flags.shown);
        return out;
    }
};

TEST_F(HideShow, HideThenUndoRestoresTheDrawing) {
    TestEnt* a = Ent();
    TestEnt* b = Ent();
    TestEnt* locked = Ent();
    locked->m_flags.locked = 1;
    a->m_flags.selected = b->m_flags.selected = locked->m_flags.selected = 1;
    BLANK_HideSelected();
    EXPECT_EQ(Shown(), (std::vector<unsigned char>{0, 0, 1}));
    EXPECT_EQ(a->m_flags.selected, 0);
    UNDO_UndoCmd(0);
    EXPECT_EQ(Shown(), (std::vector<unsigned char>{1, 1, 1}));
    UNDO_RedoCmd(0);
    EXPECT_EQ(Shown(), (std::vector<unsigned char>{0, 0, 1}));
}

TEST_F(HideShow, InvertTwiceAndShowAll) {
    Ent();
    TestEnt* b = Ent();
    Ent()->m_flags.shown = 0;
    b->m_flags.deleted = 1; // never touched
    const std::vector<unsigned char> start = Shown();
    // The start is 1, 1, 0. The deleted entity in the middle stays at 1 throughout, while the
    // outer two swap.
    BLANK_Invert();
    EXPECT_EQ(Shown(), (std::vector<unsigned char>{0, 1, 1}));
    BLANK_Invert();
    EXPECT_EQ(Shown(), start);
    BLANK_Invert();
    BLANK_OnAll();
    EXPECT_EQ(Shown(), (std::vector<unsigned char>{1, 1, 1}));
    UNDO_UndoCmd(0);
    EXPECT_EQ(Shown(), (std::vector<unsigned char>{0, 1, 1}));
}

TEST_F(HideShow, ParentWalksEndOnLinkCycles) {
    TestEnt* a = Ent();
    TestEnt* b = Ent();
    TestEnt* c = Ent();
    TestEnt* child = Ent();
    // child <- c <- b <- a <- c: a cycle above the child.
    ASSERT_EQ(LINK_AddPCLink(c, child, LINK_DIMENSION, 0, 1), 1);
    ASSERT_EQ(LINK_AddPCLink(b, c, LINK_DIMENSION, 0, 1), 1);
    ASSERT_EQ(LINK_AddPCLink(a, b, LINK_DIMENSION, 0, 1), 1);
    // This link closes the loop: from the child the walk goes c, b, a and then meets c again,
    // where it has to stop.
    ASSERT_EQ(LINK_AddPCLink(c, a, LINK_DIMENSION, 0, 1), 1);
    child->m_flags.selected = 1;
    BLANK_HideParentsOfSelected();
    EXPECT_EQ(Shown(), (std::vector<unsigned char>{0, 0, 0, 1}));
    // Selected again so that the second command has a starting point whatever the first did to the
    // flag.
    child->m_flags.selected = 1;
    BLANK_ShowParentsOfSelected();
    EXPECT_EQ(Shown(), (std::vector<unsigned char>{1, 1, 1, 1}));
    UNDO_UndoCmd(0);
    EXPECT_EQ(Shown(), (std::vector<unsigned char>{0, 0, 0, 1}));
}

TEST_F(HideShow, GhostsTakeAPaleColourAndAlwaysGo) {
    TestEnt* a = Ent();
    a->m_flags.pen.SetRGB(RGB8(200, 0, 100));
    a->m_flags.shown = 0;
    Ent();
    RGB8 bg(255, 255, 255);
    if (prefs && prefs->m_color) bg = prefs->m_color->GetBackground();
    {
        BlankGhosts ghosts;
        ASSERT_TRUE(ghosts.Show());
        EXPECT_EQ(a->m_flags.shown, 1);
        const RGB8 g = a->m_flags.pen.GetRGB();
        // The ghost keeps a fifth of its own colour. On white, red is 255 + (200 - 255) * 0.2 =
        // 244 and green is 204.
        EXPECT_EQ(g.red, static_cast<unsigned char>(bg.red + (200 - bg.red) * 0.2));
        EXPECT_EQ(g.green, static_cast<unsigned char>(bg.green + (0 - bg.green) * 0.2));
        a->m_flags.selected = 1; // picked: it still goes back hidden, to be shown undoably
    }
    // Leaving the block destroyed the ghosts, which put back both the hidden state and the pen.
    EXPECT_EQ(a->m_flags.shown, 0);
    EXPECT_TRUE(a->m_flags.pen.GetRGB() == RGB8(200, 0, 100));
    BLANK_ShowSelected();
    EXPECT_EQ(a->m_flags.shown, 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(a->m_flags.shown, 0);

    a->m_flags.shown = 1;
    BlankGhosts none;
    EXPECT_FALSE(none.Show()); // nothing hidden
}

} // namespace
