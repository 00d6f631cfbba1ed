// The Edit, Layout and Arrange commands that work on the selection and the layers, chosen from
// the menu bar of the running application: each does its change as one command that Edit > Undo
// takes back, and the menu shows the items enabled.
#include "app/tests/running_app.h"

#include "foundation/ui/menuids.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/hatch.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/dialogs/layerdlgs.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/undo/undo.h"
#include "platform/ui/menubar.h"

#include <string>
#include <vector>

namespace {

constexpr short kUndoItem = 1;
constexpr short kDirectionItem = 13, kLayerItem = 15, kSimplifyItem = 17, kShowPointsItem = 19,
                kRegenerateItem = 21, kRemoveLinksItem = 23;

class EditCommandsApp : public RunningApp {
protected:
    void TearDown() override {
        DLG_LayerChangeResponderSlot() = nullptr;
        RunningApp::TearDown();
    }
    static void Choose(short menu, short item) {
        menuBar->Action(unsigned(menu) * 256u + unsigned(item));
    }
    static short Enabled(short menu, short item) {
        kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(menu) * 256u + unsigned(item));
        return it ? it->IsEnabled() : -1;
    }
    static short Checked(short menu, short item) {
        kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(menu) * 256u + unsigned(item));
        return it ? it->IsChecked() : -1;
    }
    static void SelectOnly(std::vector<EntData*> const& ents) {
        gSelect->DeSelect(1);
        for (EntData* e : ents)
            gSelect->SelectOne(e, 0, 1, 1);
    }
    // The live entities of the drawing, in list order.
    static std::vector<EntData*> Order() {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()->CheckFlags()) out.push_back(el->Data());
        return out;
    }
    // An empty drawing with nothing to undo, whatever the start-up drawing held.
    static void Fresh() {
        gSelect->DeSelect(1);
        undo->Clear();
        thelist->FreeList(1);
    }
    // Ends the step with nothing to save, so that the quit asks nothing.
    static void Done() {
        gSelect->DeSelect(1);
        WINDOW_SetFileChanged(0);
    }
};

TEST_F(EditCommandsApp, TheSelectionCommandsAreEnabledWithASelectionAndUndoneInOneStep) {
    Step([&] {
        Fresh();
        LineClass* line = Line(Model(100, 100), Model(300, 200));
        const Pt3D start = line->GetPts(0), end = line->GetPts(1);
        SelectOnly({line});
        for (short item :
             {kDirectionItem, kLayerItem, kSimplifyItem, kShowPointsItem, kRemoveLinksItem}) {
            SCOPED_TRACE(item);
            EXPECT_EQ(Enabled(kEditMenu, item), 1);
        }

        // Edit > Reverse Direction turns the line round; Undo turns it back.
        Choose(kEditMenu, kDirectionItem);
        EXPECT_TRUE(line->GetPts(0) == end && line->GetPts(1) == start);
        Choose(kEditMenu, kUndoItem);
        EXPECT_TRUE(line->GetPts(0) == start && line->GetPts(1) == end);

        // Edit > Show Points marks the defining points and checks the item.
        SelectOnly({line});
        Choose(kEditMenu, kShowPointsItem);
        EXPECT_EQ(line->m_flags.displayBits & ENT_SHOW_POINTS, ENT_SHOW_POINTS);
        EXPECT_EQ(Checked(kEditMenu, kShowPointsItem), 1);
        Choose(kEditMenu, kUndoItem);
        EXPECT_EQ(line->m_flags.displayBits & ENT_SHOW_POINTS, 0);
        // With nothing selected it switches the default for new entities.
        gSelect->DeSelect(1);
        const unsigned char before = globals->m_showPoints;
        Choose(kEditMenu, kShowPointsItem);
        EXPECT_NE(globals->m_showPoints, before);
        EXPECT_EQ(Checked(kEditMenu, kShowPointsItem), globals->m_showPoints ? 1 : 0);
        Choose(kEditMenu, kShowPointsItem);
        EXPECT_EQ(globals->m_showPoints, before);

        // Edit > Change Layer moves the selection to the layer the dialog gives.
        const unsigned short target = layerlist->AddLayerUser("Target", 0, 1, 0);
        ASSERT_NE(target, LAYER_NONE);
        layerlist->SetVisible(target, 1);
        std::string asked;
        DLG_LayerChangeResponderSlot() = [&](const char* title, unsigned short* id) {
            asked = title ? title : "";
            *id = target;
            return short(1);
        };
        const unsigned short home = line->m_flags.layerId;
        SelectOnly({line});
        Choose(kEditMenu, kLayerItem);
        EXPECT_FALSE(asked.empty()) << "the layer dialog has its title";
        EXPECT_EQ(line->m_flags.layerId, target);
        Choose(kEditMenu, kUndoItem);
        EXPECT_EQ(line->m_flags.layerId, home);
        Done();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(EditCommandsApp, SimplifyReplacesADegenerateLineByAPointAndSaysSo) {
    Step([&] {
        Fresh();
        const Pt3D at = Model(200, 200);
        LineClass* line = Line(at, at);
        SelectOnly({line});
        boxes.clear();
        Choose(kEditMenu, kSimplifyItem);
        EXPECT_EQ(line->m_flags.membership, 1) << "the line is taken out of the drawing";
        const std::vector<EntData*> live = Order();
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(live[0]->m_flags.type, ENT_POINT);
        EXPECT_TRUE(live[0]->GetPts(0) == at);
        ASSERT_EQ(boxes.size(), 1u) << "the counts are reported";
        EXPECT_NE(boxes[0].text.find('1'), std::string::npos) << boxes[0].text;
        Choose(kEditMenu, kUndoItem);
        ASSERT_EQ(Order().size(), 1u);
        EXPECT_EQ(Order()[0], line);
        Done();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(EditCommandsApp, RegenerateBringsWhatIsDueUpToDateAndRemoveLinksCutsThemForGood) {
    Step([&] {
        Fresh();
        auto* circle = new CircleClass(Model(200, 200), 1.0);
        thelist->Insert(circle);
        circle->Regen();
        auto* hatch = new HatchClass(static_cast<HatchClass::HatchStruct const*>(nullptr));
        LINK_AddPCLink(circle, hatch, LINK_HATCH, 0, LINK_CLASS_NORMAL);
        thelist->Insert(hatch);
        hatch->Regen();

        // Edit > Regenerate All: the hatch that follows a changed circle is made again and
        // the item goes grey once nothing is due.
        LINK_SetRegenDue(0, circle);
        EXPECT_EQ(hatch->m_flags.regenDue, 1);
        EXPECT_EQ(Enabled(kEditMenu, kRegenerateItem), 1);
        Choose(kEditMenu, kRegenerateItem);
        EXPECT_EQ(hatch->m_flags.regenDue, 0);
        EXPECT_EQ(Enabled(kEditMenu, kRegenerateItem), 0);

        // Edit > Remove Links asks first; declined, the links stay.
        SelectOnly({hatch});
        answers = {0};
        boxes.clear();
        Choose(kEditMenu, kRemoveLinksItem);
        ASSERT_EQ(boxes.size(), 1u) << "asked before";
        EXPECT_EQ(LINK_CountLinks(hatch), 1);
        // Confirmed, they go on both sides, and the change cannot be undone.
        SelectOnly({hatch});
        answers = {1};
        Choose(kEditMenu, kRemoveLinksItem);
        EXPECT_EQ(LINK_CountLinks(hatch), 0);
        EXPECT_EQ(LINK_CountLinks(circle), 0);
        EXPECT_TRUE(undo->UndoStackIsEmpty());
        Done();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(EditCommandsApp, ArrangeMovesTheSelectionInTheDrawingOrder) {
    Step([&] {
        Fresh();
        LineClass* a = Line(Model(100, 100), Model(200, 100));
        LineClass* b = Line(Model(100, 150), Model(200, 150));
        LineClass* c = Line(Model(100, 200), Model(200, 200));
        struct Case {
            const char* name;
            EntData* selected;
            short item;
            std::vector<EntData*> order;
        };
        const Case cases[] = {
            {"move to back", c, 4, {c, a, b}},          {"move forward", c, 1, {a, c, b}},
            {"move to front", a, 2, {c, b, a}},         {"move backward", a, 3, {c, a, b}},
            {"move forward the last", b, 1, {c, a, b}},
        };
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            SelectOnly({k.selected});
            EXPECT_EQ(Enabled(kArrangeMenu, k.item), 1);
            Choose(kArrangeMenu, k.item);
            EXPECT_EQ(Order(), k.order);
        }
        // With nothing selected the order stays.
        gSelect->DeSelect(1);
        Choose(kArrangeMenu, 4);
        EXPECT_EQ(Order(), (std::vector<EntData*>{c, a, b}));
        Done();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(EditCommandsApp, TheLayoutLayerCommandsMoveTheWorkLayerAndShowItAlone) {
    Step([&] {
        Fresh();
        const unsigned short first = layerlist->GetWork();
        const unsigned short next = layerlist->AddLayerUser("Next", 0, 1, 0);
        ASSERT_NE(next, LAYER_NONE);
        LineClass* line = Line(Model(100, 100), Model(200, 100));
        SelectOnly({line});

        // Layout > Next Layer works on the next user layer and hides the others.
        Choose(kLayoutMenu, 2);
        EXPECT_EQ(layerlist->GetWork(), next);
        EXPECT_EQ(layerlist->IsVisible(first), 0);
        EXPECT_EQ(line->m_flags.selected, 0) << "what is hidden is not kept selected";
        // Layout > Previous Layer goes back.
        Choose(kLayoutMenu, 3);
        EXPECT_EQ(layerlist->GetWork(), first);
        EXPECT_EQ(layerlist->IsVisible(next), 0);

        // Layout > Isolate Layer works on the layer the dialog gives.
        DLG_LayerChangeResponderSlot() = [&](const char*, unsigned short* id) {
            *id = next;
            return short(1);
        };
        Choose(kLayoutMenu, 1);
        EXPECT_EQ(layerlist->GetWork(), next);
        EXPECT_EQ(layerlist->IsVisible(first), 0);
        // Cancelled, nothing changes.
        DLG_LayerChangeResponderSlot() = [](const char*, unsigned short*) { return short(0); };
        Choose(kLayoutMenu, 1);
        EXPECT_EQ(layerlist->GetWork(), next);
        Done();
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
