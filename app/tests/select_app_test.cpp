// The select tool in the running application: it is the tools palette's first tool and a
// click on a line selects it.
#include "app/tests/running_app.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "platform/system/sys_mouse.h"

#include "interaction/dialogs/eyedropdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/popup.h"
#include "model/annotations/group.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/entlistedit.h"
#include "model/entities/entlistextents.h"
#include "model/entities/layers.h"
#include "model/views/view.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_windows.h"

#include <utility>
#include <vector>

namespace {

class SelectTool : public RunningApp {};

TEST_F(SelectTool, AClickOnALineSelectsItWithTheFirstTool) {
    LineClass* line = nullptr;
    Step([&] {
        ASSERT_NE(thelist, nullptr);
        ASSERT_NE(curDrawView, nullptr);
        short r[4];
        curDrawView->WinRect(r);
        Pt3D a, b;
        curDrawView->WinToMod(r[0] + 100, (r[1] + r[3]) / 2, &a.x, &a.y, &a.z);
        curDrawView->WinToMod(r[2] - 100, (r[1] + r[3]) / 2, &b.x, &b.y, &b.z);
        line = new LineClass(a, b);
        thelist->Insert(line);
        line->Regen();
        ENTLIST_UpdateWindowExtents(1);
        short x = static_cast<short>((r[0] + r[2]) / 2), y = static_cast<short>((r[1] + r[3]) / 2);
        SYS_LocalToGlobal(globals->m_curWindow, &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    Step([&] {
        ASSERT_NE(line, nullptr);
        // Selected, and marked as the entity the line's quick bar edits.
        EXPECT_NE(line->m_flags.selected, 0);
        ASSERT_NE(gSelect, nullptr);
        EXPECT_EQ(gSelect->count, 1);
        EXPECT_EQ(gSelect->First(), line);
        ASSERT_NE(select_popup, nullptr) << "the Select palette was built at start-up";
        EXPECT_EQ(select_popup->GetNumItems(), 3);
        EXPECT_EQ(globals->m_menuId, 100);
        EXPECT_EQ(globals->m_menuItem, 0);
        EXPECT_EQ(ENTSEL_DeepSelectIsCurrentTool(), 0);
        select_popup->SetCurOption(2, 0);
        EXPECT_EQ(ENTSEL_DeepSelectIsCurrentTool(), 1);
        select_popup->SetCurOption(0, 0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SelectTool, TheSelectItemWithASecondValueSelectsEverythingOnce) {
    std::vector<LineClass*> lines;
    Step([&] {
        ASSERT_NE(thelist, nullptr);
        for (int i = 0; i < 3; ++i) {
            lines.push_back(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 1, 0)));
            thelist->Insert(lines.back());
            lines.back()->Regen();
        }
        ASSERT_NE(select_popup, nullptr);
        select_popup->SetCurOption(0, 1);
        NewOption = 1; // the palette's choice restarts the tool
    });
    Step([&] {
        for (LineClass* l : lines)
            EXPECT_EQ(l->m_flags.selected, 1);
        EXPECT_EQ(gSelect->count, 3);
        short option = -1, second = -1;
        select_popup->GetCurOption(&option, &second);
        EXPECT_EQ(option, 0);
        EXPECT_EQ(second, 0) << "select-all happens once";
    });
    EXPECT_EQ(Run(), 0);
}

// A click takes what lies in the selection preferences' pick box (8 pixels) around the pointer,
// wherever the snap would put the point: here the grid's points lie pixels away from the arc.
TEST_F(SelectTool, AClickThreePixelsFromAnArcPicksIt) {
    struct Case {
        const char* name;
        short dx, dy; // from the top of the arc
        bool picked;
    };
    const Case cases[] = {
        {"on it", 0, 0, true},
        {"3 pixels outside", 0, -3, true},
        {"3 pixels inside", 0, 3, true},
        {"3 pixels outside and 3 along", 3, -3, true},
        {"5 pixels outside", 0, -5, false},
    };
    CircleClass* arc = nullptr;
    short top = 0, middle = 0;
    Step([&] {
        short r[4];
        curDrawView->WinRect(r);
        middle = static_cast<short>((r[0] + r[2]) / 2);
        const short cy = static_cast<short>((r[1] + r[3]) / 2);
        top = static_cast<short>(cy - 100);
        const Pt3D centre = Model(middle, cy);
        arc = new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0),
                              (Model(middle, top) - centre).length(), 0, 180);
        thelist->Insert(arc);
        arc->CalcDisplayPts(1, 0.0);
        arc->CalcExtents(17);
        arc->DrawAllWindows(kDrawNormal);
        ENTLIST_UpdateWindowExtents(1);
    });
    for (Case const& c : cases) {
        Step([&, c] {
            short x = static_cast<short>(middle + c.dx), y = static_cast<short>(top + c.dy);
            SYS_LocalToGlobal(globals->m_curWindow, &x, &y);
            // Each case is a click of its own, not the second of a double click.
            SYS_ClearDoubleClick();
            script.PostMove(x, y);
            script.PostMouseDown(x, y);
            script.PostMouseUp(x, y);
        });
        Step([&, c] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(arc->m_flags.selected != 0, c.picked);
            gSelect->DeSelect(1);
        });
    }
    EXPECT_EQ(Run(), 0);
}

// A line that counts how often anything asks whether it is shown.
class CountingLine : public LineClass {
public:
    using LineClass::LineClass;
    bool CheckFlags() const override {
        ++checks;
        return LineClass::CheckFlags();
    }
    mutable long checks = 0;
};

// While nothing happens the tool keeps asking what lies under the pointer; it looks only at what
// lies near it, so a still pointer costs the same over a drawing of any size: a selected line far
// from the pointer is not looked at once.
TEST_F(SelectTool, IdlePassesLookOnlyAtWhatLiesNearThePointer) {
    CountingLine* spy = nullptr;
    Step([&] {
        short r[4];
        curDrawView->WinRect(r);
        // A block of selected lines at the window's top left, the spy at its right edge.
        for (int i = 0; i < 2000; ++i) {
            const short x = static_cast<short>(r[0] + 20 + (i % 50) * 6);
            const short y = static_cast<short>(r[1] + 20 + (i / 50) * 6);
            Line(Model(x, y), Model(short(x + 4), short(y + 4)))->m_flags.selected = 1;
        }
        const short sy = static_cast<short>((r[1] + r[3]) / 2);
        spy = new CountingLine(Model(short(r[2] - 120), sy), Model(short(r[2] - 20), sy));
        thelist->Insert(spy);
        spy->Regen();
        spy->DrawAllWindows(kDrawNormal);
        spy->m_flags.selected = 1;
        ENTLIST_UpdateWindowExtents(1);
        // Empty paper: below the block, left of the spy.
        MoveLocal(short(r[0] + 200), short(r[3] - 30));
    });
    Step([&] { spy->checks = 0; });
    for (int pass = 0; pass < 5; ++pass)
        Step([] {});
    Step([&] { EXPECT_EQ(spy->checks, 0) << "looks at a line far from the still pointer"; });
    EXPECT_EQ(Run(), 0);
}

// A change of the selection tells the menus, the feature tree and the pen's state once: one
// count of the drawing answers them all, and a selected group's members, which follow it
// during the telling, are counted again.
TEST_F(SelectTool, OneSelectionChangeCountsTheDrawingOnceForEveryMenu) {
    struct Case {
        const char* drawing;
        bool group;
        long walks;
    };
    const Case cases[] = {{"lines", false, 1}, {"lines and a selected group", true, 2}};
    for (Case const& c : cases) {
        Step([&] {
            SCOPED_TRACE(c.drawing);
            ASSERT_NE(thelist, nullptr);
            ASSERT_NE(gSelect, nullptr);
            gSelect->DeSelect(0);
            std::vector<LineClass*> lines;
            for (int i = 0; i < 4; ++i) {
                lines.push_back(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 1, 0)));
                thelist->Insert(lines.back());
                lines.back()->Regen();
            }
            EntData* group = nullptr;
            if (c.group) {
                kvoList members;
                members.Add(lines[2]);
                members.Add(lines[3]);
                group = GROUP_CreateFromList(&members);
                ASSERT_NE(group, nullptr);
                thelist->Insert(group);
            }
            ENTSEL_NotifySelect(1);
            gSelect->SelectOne(lines[0], 0, 1, 0);
            if (group) gSelect->SelectOne(group, 0, 1, 0);
            const long before = ENTSEL_CensusWalks();
            ENTSEL_NotifySelect(2);
            EXPECT_EQ(ENTSEL_CensusWalks() - before, c.walks);
            EXPECT_EQ(lines[0]->m_flags.selected, 1);
            EXPECT_EQ(lines[1]->m_flags.selected, 0);
            if (group) {
                EXPECT_EQ(lines[2]->m_flags.selected, 1) << "a member follows its group";
                EXPECT_EQ(lines[3]->m_flags.selected, 1);
            }
            gSelect->DeSelect(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

} // namespace

// The eyedropper's Option key shows its filters, all off; the layer's box checked there moves
// the next target onto the source's layer.
TEST_F(SelectTool, TheEyedropperFiltersShowOnOptionAndTheirLayerBoxCopiesTheLayer) {
    LineClass *source = nullptr, *target = nullptr;
    unsigned short sourceLayer = 0;
    short sx = 0, sy = 0, tx = 0, ty = 0;
    auto dialog = [] { return dynamic_cast<kvoEyeDropperFiltersDlgC*>(entlist_pEyeDropDlg); };
    Step([&] {
        // The tool waits for the script's next clicks rather than ending when it runs dry.
        script.waitForSteps = true;
        short r[4];
        curDrawView->WinRect(r);
        auto at = [&](short y) {
            Pt3D a, b;
            curDrawView->WinToMod(r[0] + 100, int(y), &a.x, &a.y, &a.z);
            curDrawView->WinToMod(r[2] - 100, int(y), &b.x, &b.y, &b.z);
            auto* line = new LineClass(a, b);
            thelist->Insert(line);
            line->Regen();
            return line;
        };
        const short y1 = short(r[1] + (r[3] - r[1]) / 3), y2 = short(r[1] + 2 * (r[3] - r[1]) / 3);
        source = at(y1);
        target = at(y2);
        sourceLayer = layerlist->AddLayerUser("Source", 0, 0);
        source->m_flags.layerId = sourceLayer;
        ENTLIST_UpdateWindowExtents(1);
        sx = tx = short((r[0] + r[2]) / 2);
        sy = y1;
        ty = y2;
        SYS_LocalToGlobal(globals->m_curWindow, &sx, &sy);
        SYS_LocalToGlobal(globals->m_curWindow, &tx, &ty);
        ASSERT_NE(select_popup, nullptr);
        select_popup->SetCurOption(1, 0);
        NewOption = 1; // the palette's choice restarts the tool
    });
    // Option held as the pointer moves: a key of its own would end the pick.
    Step([&] {
        script.PostMove(sx, short(sy + 40), kModOption);
        script.PostMove(sx, short(sy + 41), 0);
    });
    Step([&] {
        kvoEyeDropperFiltersDlgC* d = dialog();
        ASSERT_NE(d, nullptr) << "Option shows the filters";
        EXPECT_TRUE(d->IsShown());
        for (unsigned id = 101; id <= 104; ++id)
            EXPECT_EQ(static_cast<kvoCheckBtnControl*>(d->FindCtl(id))->IsChecked(), 0) << id;
        const ControlClass* reserved =
            SYS_ControlRecord(d->FindCtl(kvoEyeDropperFiltersDlgC::kReserved)->GetSysObj());
        ASSERT_NE(reserved, nullptr);
        EXPECT_FALSE(reserved->nativeActive);
        kvoRect b;
        ASSERT_TRUE(d->FindCtl(kvoEyeDropperFiltersDlgC::kLayer)->GetBounds(b, 0));
        const short x = short(b.left + 8), y = short((b.top + b.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    Step([&] {
        EXPECT_EQ(entlist_EDFlags.copyLayer, 1) << "written at once";
        EXPECT_EQ(entlist_EDFlags.copyPen + entlist_EDFlags.copyColor, 0);
        // The source, then the target.
        for (auto [x, y] : {std::pair{sx, sy}, std::pair{tx, ty}}) {
            script.PostMove(x, y);
            script.PostMouseDown(x, y);
            script.PostMouseUp(x, y);
        }
    });
    Step([&] {
        EXPECT_EQ(target->LayerId(), sourceLayer) << "the target went to the source's layer";
        entlist_EDFlags = kvoEyeDropFlags();
        select_popup->SetCurOption(0, 0);
        NewOption = 1;
    });
    EXPECT_EQ(Run(), 0);
    entlist_EDFlags = kvoEyeDropFlags();
}
