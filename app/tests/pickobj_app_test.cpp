// The pick list in the running application: a click of the select tool where several objects
// lie opens it beside the cursor; the row under the mouse is highlighted in the drawing, a click
// on a row selects that object, Escape selects nothing.
#include "app/tests/running_app.h"

#include "interaction/dialogs/pickobjdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrllist.h"
#include "model/annotations/hatch.h"
#include "model/curves/circle.h"
#include "model/entities/entlistextents.h"
#include "model/modeler/gei_measure.h"
#include "model/preferences/prefs.h"
#include "model/solids/primitives.h"
#include "model/views/view.h"
#include "platform/system/sys_mouse.h"
#include "platform/ui/menubar.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

class PickList : public RunningApp {
protected:
    // The pick list on the screen, null when none is shown.
    static kvoPickObjDlgC* Shown() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* p = dynamic_cast<kvoPickObjDlgC*>(d); p && p->IsManaged()) return p;
        return nullptr;
    }
    static kvoListControl* Rows(kvoPickObjDlgC* d) {
        return static_cast<kvoListControl*>(d->FindCtl(101));
    }
    static std::vector<std::string> Texts(kvoPickObjDlgC* d) {
        std::vector<std::string> out;
        unsigned n = 0;
        Rows(d)->GetItemCount(&n);
        for (unsigned i = 0; i < n; ++i) {
            char text[256] = {};
            Rows(d)->GetItem(i, text, sizeof text);
            out.push_back(text);
        }
        return out;
    }
    static std::string Name(EntData* e) {
        char text[256] = {};
        e->GetPartName(text, sizeof text);
        return text;
    }
    // The screen point in the middle of row i.
    static kvoPoint RowAt(kvoPickObjDlgC* d, unsigned i) {
        kvoRect r;
        EXPECT_TRUE(Rows(d)->GetItemBounds(r, i));
        kvoPoint p(static_cast<short>((r.left + r.right) / 2),
                   static_cast<short>((r.top + r.bottom) / 2));
        d->ClientToScreen(p);
        return p;
    }
    // The row of the list that names e; -1 when none does.
    static int RowOf(kvoPickObjDlgC* d, EntData* e) {
        const std::vector<std::string> texts = Texts(d);
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == Name(e)) return static_cast<int>(i);
        return -1;
    }
    // A fresh click of the select tool at the local pixel.
    void Click(short x, short y) {
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        SYS_ClearDoubleClick();
        clickAt = kvoPoint(x, y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    void ClickScreen(kvoPoint p) {
        script.PostMove(p.x, p.y);
        script.PostMouseDown(p.x, p.y);
        script.PostMouseUp(p.x, p.y);
    }
    // The list beside the last click: right of it past the pick box, its top at the click.
    void ExpectBesideTheClick(kvoPickObjDlgC* d) {
        kvoRect r;
        ASSERT_TRUE(d->GetBounds(r, 0));
        const short box = prefs->m_select->m_pickBoxSize;
        EXPECT_EQ(r.left, clickAt.x + 2 * box + 5);
        EXPECT_EQ(r.top, clickAt.y);
    }
    kvoPoint clickAt;
};

TEST_F(PickList, TwoOverlappingLinesAreOfferedAndTheRowClickedIsSelected) {
    LineClass* first = nullptr;
    LineClass* second = nullptr;
    short x = 0, y = 0;
    Step([&] {
        ASSERT_NE(prefs->m_select->m_ambPopup, 0) << "the list is on by default";
        short r[4];
        curDrawView->WinRect(r);
        y = static_cast<short>((r[1] + r[3]) / 2);
        x = static_cast<short>((r[0] + r[2]) / 2);
        first = Line(Model(short(x - 100), y), Model(short(x + 50), y));
        second = Line(Model(short(x - 50), y), Model(short(x + 100), y));
        ENTLIST_UpdateWindowExtents(1);
        Click(x, y);
    });
    int secondRow = -1;
    Step([&] {
        kvoPickObjDlgC* d = Shown();
        ASSERT_NE(d, nullptr) << "the click on both lines opens the list";
        ASSERT_EQ(Texts(d).size(), 2u);
        ExpectBesideTheClick(d);
        const int firstRow = RowOf(d, first);
        secondRow = RowOf(d, second);
        ASSERT_GE(firstRow, 0);
        ASSERT_GE(secondRow, 0);
        EXPECT_NE(firstRow, secondRow);
        EXPECT_EQ(first->m_flags.selected, 0);
        EXPECT_EQ(second->m_flags.selected, 0);
        const kvoPoint p = RowAt(d, unsigned(secondRow));
        script.PostMove(p.x, p.y);
    });
    Step([&] {
        kvoPickObjDlgC* d = Shown();
        ASSERT_NE(d, nullptr) << "hovering keeps the list open";
        EXPECT_EQ(second->m_flags.selected, 1) << "the line under the mouse is highlighted";
        EXPECT_EQ(first->m_flags.selected, 0);
        unsigned current = 99;
        Rows(d)->GetCurItem(&current, nullptr, 0);
        EXPECT_EQ(current, unsigned(secondRow)) << "and so is its row";
        const kvoPoint p = RowAt(d, unsigned(1 - secondRow));
        script.PostMove(p.x, p.y);
    });
    Step([&] {
        kvoPickObjDlgC* d = Shown();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(first->m_flags.selected, 1) << "the highlight follows the mouse";
        EXPECT_EQ(second->m_flags.selected, 0);
        ClickScreen(RowAt(d, unsigned(secondRow)));
    });
    Step([&] {
        EXPECT_EQ(Shown(), nullptr) << "a click on a row closes the list";
        EXPECT_NE(second->m_flags.selected, 0);
        EXPECT_EQ(first->m_flags.selected, 0);
        EXPECT_EQ(gSelect->count, 1);
        EXPECT_EQ(gSelect->First(), second);
        gSelect->DeSelect(1);
        Click(x, y);
    });
    Step([&] {
        kvoPickObjDlgC* d = Shown();
        ASSERT_NE(d, nullptr);
        const kvoPoint p = RowAt(d, 0);
        script.PostMove(p.x, p.y);
    });
    Step([&] {
        ASSERT_NE(Shown(), nullptr);
        script.PostKeyDown(27, 0x35);
        script.PostKeyUp(27, 0x35);
    });
    Step([&] {
        EXPECT_EQ(Shown(), nullptr) << "Escape closes the list";
        EXPECT_EQ(first->m_flags.selected, 0) << "and selects nothing";
        EXPECT_EQ(second->m_flags.selected, 0);
        EXPECT_EQ(gSelect->count, 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Two 4 x 4 x 1 blocks, one 1 above the other, in an isometric view of both.
void StackTwoBlocks(BlockClass** lower, BlockClass** upper) {
    *lower = new BlockClass(Pt3D(0, 0, 0), 4, 4, 1);
    *upper = new BlockClass(Pt3D(0, 0, 2), 4, 4, 1);
    for (BlockClass* b : {*lower, *upper}) {
        ASSERT_EQ(b->Regen(), 1);
        ASSERT_TRUE(thelist->Insert(b));
    }
    VIEW_SetCurview(1, 7, nullptr); // isometric
    curDrawView->UpdateExtents(Pt3D(-5, -5, -2), Pt3D(5, 5, 4));
    curDrawView->Change(1);
    ENTLIST_UpdateWindowExtents(1);
}

// Two blocks, one above the other, seen isometrically: a click of the select tool on the lower
// one's top face meets both, the list offers both and the row clicked selects that block whole,
// with no face of it lit, as the select tool picks objects.
TEST_F(PickList, OfTwoBlocksUnderAClickTheRowClickedSelectsThatBlockWhole) {
    BlockClass* lower = nullptr;
    BlockClass* upper = nullptr;
    Step([&] {
        StackTwoBlocks(&lower, &upper);
        Pt3D top(0, 0, 1);
        double props[23];
        if (GEI_MassProperties(lower, props)) top = Pt3D(props[1], props[2], 1);
        short x = 0, y = 0;
        curview->ModToWin(top, &x, &y);
        Click(x, y);
    });
    Step([&] {
        kvoPickObjDlgC* d = Shown();
        ASSERT_NE(d, nullptr) << "the click meets both blocks";
        const int row = RowOf(d, upper);
        ASSERT_GE(row, 0);
        ASSERT_GE(RowOf(d, lower), 0);
        ClickScreen(RowAt(d, unsigned(row)));
    });
    Step([&] {
        EXPECT_EQ(Shown(), nullptr);
        EXPECT_EQ(upper->m_flags.selected, 1);
        EXPECT_EQ(upper->m_numSelectPIds, 0) << "selected whole, no face of it lit";
        EXPECT_EQ(lower->m_flags.selected, 0);
        EXPECT_EQ(lower->m_numSelectPIds, 0);
        ASSERT_EQ(gSelect->count, 1);
        EXPECT_EQ(gSelect->records[0].entity, upper);
        EXPECT_LE(gSelect->records[0].pickCount, 1) << "the face under the pointer at most";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A responder's choice (a script answering the list) marks the row's object as a click on the
// row does: asked for whole objects, either block chosen is selected whole.
TEST_F(PickList, ABlockChosenByAResponderIsSelectedWholeAsTheClickedRowIs) {
    BlockClass* lower = nullptr;
    BlockClass* upper = nullptr;
    struct Case {
        const char* name;
        bool upper;
    };
    const Case cases[] = {{"the upper block", true}, {"the lower block", false}};
    // The steps run after the loop: each case's count lives beyond its iteration.
    int asked[std::size(cases)] = {};
    Step([&] { StackTwoBlocks(&lower, &upper); });
    for (Case const& c : cases) {
        int* times = &asked[&c - cases];
        Step([&, times, c] {
            gSelect->DeSelect(0);
            // The list is answered after this step: the responder keeps its own copies.
            EntData* target = c.upper ? upper : lower;
            kvoPickObjDlgResponderSlot() = [times, target](kvoPickObjDlgC& dlg) -> short {
                ++*times;
                for (short i = 0; i < dlg.Count(); ++i)
                    if (dlg.Candidate(i).entity == target) {
                        dlg.Choose(i);
                        break;
                    }
                return 1;
            };
            Pt3D top(0, 0, 1);
            double props[23];
            if (GEI_MassProperties(lower, props)) top = Pt3D(props[1], props[2], 1);
            short x = 0, y = 0;
            curview->ModToWin(top, &x, &y);
            Click(x, y);
        });
        Step([&, times, c] {
            SCOPED_TRACE(c.name);
            kvoPickObjDlgResponderSlot() = nullptr;
            EXPECT_EQ(*times, 1) << "the click meets both blocks";
            BlockClass* chosen = c.upper ? upper : lower;
            BlockClass* other = c.upper ? lower : upper;
            EXPECT_EQ(chosen->m_flags.selected, 1);
            EXPECT_EQ(chosen->m_numSelectPIds, 0) << "selected whole, no face of it lit";
            EXPECT_EQ(other->m_flags.selected, 0);
            ASSERT_EQ(gSelect->count, 1);
            EXPECT_EQ(gSelect->records[0].entity, chosen);
        });
    }
    Step([&] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// The edge of a hatched circle is the circle's and the hatch's: both are offered, and the
// circle's row selects the circle alone.
TEST_F(PickList, TheEdgeOfAHatchedCircleOffersCircleAndHatch) {
    CircleClass* circle = nullptr;
    EntData* hatch = nullptr;
    short cx = 0, cy = 0, radius = 80;
    Step([&] {
        short r[4];
        curDrawView->WinRect(r);
        cx = static_cast<short>((r[0] + r[2]) / 2);
        cy = static_cast<short>((r[1] + r[3]) / 2);
        const Pt3D centre = Model(cx, cy);
        circle = new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0),
                                 (Model(short(cx + radius), cy) - centre).length(), 0, 360);
        thelist->Insert(circle);
        circle->CalcDisplayPts(1, 0.0);
        circle->CalcExtents(17);
        circle->DrawAllWindows(kDrawNormal);
        gSelect->DeSelect(1);
        gSelect->SelectOne(circle, 0, 1, 0);
        // Pen > Hatch Selection.
        EXPECT_EQ(menuBar->Action(134 * 256 + 13), 1);
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data(); d && !d->m_flags.deleted && d->m_flags.type == ENT_HATCH)
                hatch = d;
        ASSERT_NE(hatch, nullptr);
        gSelect->DeSelect(1);
        ENTLIST_UpdateWindowExtents(1);
        Click(short(cx + radius), cy);
    });
    Step([&] {
        kvoPickObjDlgC* d = Shown();
        ASSERT_NE(d, nullptr) << "the circle's edge is the hatch's too";
        EXPECT_EQ(Texts(d).size(), 2u);
        ASSERT_GE(RowOf(d, hatch), 0);
        const int row = RowOf(d, circle);
        ASSERT_GE(row, 0);
        ClickScreen(RowAt(d, unsigned(row)));
    });
    Step([&] {
        EXPECT_EQ(Shown(), nullptr);
        EXPECT_NE(circle->m_flags.selected, 0);
        EXPECT_EQ(hatch->m_flags.selected, 0);
        EXPECT_EQ(gSelect->count, 1);
        EXPECT_EQ(gSelect->First(), circle);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
