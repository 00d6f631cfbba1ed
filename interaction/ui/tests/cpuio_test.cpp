// The work-plane commands on a drawing in a headless window: the standard frames, the turns and
// the offset, named planes made, edited and deleted through the sub-menus, and undo.
#include "interaction/ui/cpuio.h"

#include "interaction/dialogs/viewdlgscript.h"
#include "interaction/dialogs/workplndlg.h"
#include "interaction/ui/testing/dialog_events.h"
#include "model/entities/cplane.h"
#include "model/entities/tests/edit_fixture.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"
#include "platform/ui/menubar.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A menu bar with the Planes menu's numbered items and its three plane sub-menus.
class PlanesBar : public kvoMenuBar {
public:
    // Commands are numbered menu * 256 + item, so item 4 of menu 133 is 133 * 256 + 4 = 34052, the
    // number Checked looks up. A 0 in the item list stands for a separator. The three sub-menus
    // start empty and are filled by the code under test, and Finalize comes after the whole tree
    // is built.
    PlanesBar() : kvoMenuBar(1) {
        auto* planes = new kvoMenu("Planes", 133 * 256, 1);
        for (short item : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 11})
            if (item)
                planes->AddItem(new kvoMenuItem(std::to_string(item).c_str(), 133 * 256 + item, 0,
                                                0, nullptr, 133, item));
            else
                planes->AddSeparatorItem();
        for (unsigned sub : {12u, 13u, 14u})
            planes->AddItem(new kvoMenu(std::to_string(sub).c_str(), sub * 256, 0));
        planes->AddSeparatorItem();
        for (short item : {18, 19})
            planes->AddItem(new kvoMenuItem(std::to_string(item).c_str(), 133 * 256 + item, 0, 0,
                                            nullptr, 133, item));
        Menu()->AddItem(planes);
        Finalize();
    }
    kvoMenu* Sub(unsigned id) const { return Menu()->FindMenu(id); }
    // Menu positions count from 1. A sub-menu that is not found gives an empty list and not a
    // crash, because the loop tests the pointer first.
    std::vector<std::string> Labels(unsigned id) const {
        std::vector<std::string> out;
        kvoMenu* m = Sub(id);
        for (long i = 1; m && i <= m->Records(); ++i)
            out.push_back(m->ItemAt(static_cast<int>(i))->Label());
        return out;
    }
    // Returns -1 for an item that does not exist, so a wrong number cannot pass for an unchecked
    // item.
    short Checked(unsigned item) const {
        kvoMenuItem* it = Menu()->FindItem(133 * 256 + item);
        return it ? it->IsChecked() : -1;
    }
};

class WorkPlaneCommands : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        // The captions and message titles come from the string table, so the texts that the tests
        // compare are supplied here.
        strings_ = std::make_unique<TestStrings>(
            std::map<int32_t, std::string>{{860, "Work Plane"},
                                           {4666, "Plane"},
                                           {4667, "World Plane"},
                                           {4668, "Dynamic Plane"},
                                           {5114, "Delete Work Plane"},
                                           {5117, "Work Plane"}});
        // An oblique view, in which no standard plane is seen edge-on.
        curview->MakeView(Pt3D(100, -100, 100), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        bar_ = std::make_unique<PlanesBar>();
        menuBar = bar_.get();
        // The current plane pointer must lead to an object before CP_SetWorkPlane fills it. The
        // object belongs to the fixture and outlives the commands.
        cp = &plane_;
        CP_SetWorkPlane(cp_FindGlobalWorkPln(1), 0);
        // Connects the commands with the plane code once the bar and the current plane exist;
        // TearDown puts empty services in their place.
        CPUIO_Install();
        prefs->m_general->m_aerospaceViewDefs = 0;
    }
    // The global pointers are cleared before the objects behind them go, so nothing can reach the
    // menu bar while it is being deleted.
    void TearDown() override {
        DLG_ViewDialogScriptSlot() = nullptr;
        CP_SetServices(CPServices{});
        cp = nullptr;
        menuBar = nullptr;
        bar_.reset();
        strings_.reset();
        EditTest::TearDown();
    }
    // Answers every work plane dialog with the names in turn (keeping the frame); an exhausted
    // list cancels.
    void Names(std::vector<std::string> names) {
        // The script keeps its own copy of the list and shortens it with each OK, so one command
        // that asks twice uses two names. Titles and proposals are noted before anything is typed
        // and add up over the whole test, even when Names is called again.
        DLG_ViewDialogScriptSlot() = [this, names](kvoDialog& d) mutable {
            titles_.push_back(d.GetUserValue() & 4 ? 5220u : 2517u);
            proposed_.push_back(dlgev::Text(d, kvoWorkPlnDlgC::kName));
            // Cancelling when the names run out also ends a dialog that would otherwise be asked
            // again and again after a refused name.
            if (names.empty()) {
                dlgev::Press(d, kvoIdCancel);
                return short(0);
            }
            // With bit 2 set in the user value no name is typed, and the dialog is confirmed as it
            // stands.
            if (!(d.GetUserValue() & 2))
                dlgev::Type(d, kvoWorkPlnDlgC::kName, names.front().c_str());
            names.erase(names.begin());
            dlgev::Press(d, kvoIdOK);
            return short(0);
        };
    }
    long Entities() {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            ++n;
        return n;
    }
    CPClass* Named(const char* name) { return cp_FindAnyWorkPln(name, CP_KIND_NAMED, 0, 0); }
    // Deleted planes stay in the entity list while their deletion can be undone, so they have to
    // be skipped by their flag. The cast picks the planes out of the other entities.
    long NamedCount() {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* p = dynamic_cast<CPClass*>(el->Data());
                p && p->Kind() == CP_KIND_NAMED && !p->m_flags.deleted)
                ++n;
        return n;
    }
    // The axes come from floating-point turns and normalising, so they are compared within 1e-9
    // and not exactly.
    static void ExpectNear(Pt3D const& a, Pt3D const& b) {
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
        EXPECT_NEAR(a.z, b.z, 1e-9);
    }

    std::unique_ptr<TestStrings> strings_;
    CPClass plane_{CP_KIND_WORLD};
    std::unique_ptr<PlanesBar> bar_;
    std::vector<unsigned> titles_;
    std::vector<std::string> proposed_;
};

TEST_F(WorkPlaneCommands, StandardPlanesGiveTheirFramesAndCheckMarks) {
    struct Case {
        const char* name;
        short cmd, aero;
        Pt3D x, normal;
        short checkedItem; // 0: none of items 2 to 4
    } cases[] = {
        {"front", 2, 0, Pt3D(1, 0, 0), Pt3D(0, -1, 0), 2},
        {"front, aerospace", 2, 1, Pt3D(0, -1, 0), Pt3D(-1, 0, 0), 0},
        {"side", 3, 0, Pt3D(0, 1, 0), Pt3D(1, 0, 0), 3},
        {"top", 4, 0, Pt3D(1, 0, 0), Pt3D(0, 0, 1), 4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case, because the same command 2 gives a different frame with it: the x
        // axis turns from (1, 0, 0) to (0, -1, 0), and then no standard item is checked.
        prefs->m_general->m_aerospaceViewDefs = c.aero;
        EXPECT_EQ(CPUIO_Modify(c.cmd), 1);
        EXPECT_EQ(cp->Kind(), CP_KIND_DYNAMIC) << "defined planes end in the dynamic plane";
        ExpectNear(cp->Data().xAxis, c.x);
        ExpectNear(cp->Data().normal, c.normal);
        // All three items are looked at, so a check mark left over from the case before is noticed
        // too.
        for (short item = 2; item <= 4; ++item)
            EXPECT_EQ(bar_->Checked(item), item == c.checkedItem ? 1 : 0) << item;
    }
}

TEST_F(WorkPlaneCommands, TheTriadCommandShowsAndHidesTheTriad) {
    // A known starting state; the command takes no target state and just reverses the current one.
    prefs->m_general->ShowTriad(1);
    EXPECT_EQ(CPUIO_Modify(16), 1);
    EXPECT_EQ(prefs->m_general->m_triadShown, 0);
    EXPECT_EQ(CPUIO_Modify(16), 1);
    EXPECT_EQ(prefs->m_general->m_triadShown, 1);
}

// A plane station gives its own normal, however it is tilted; other own-data surfaces none.
TEST_F(WorkPlaneCommands, APlaneStationGivesItsOwnNormal) {
    SurfClass station;
    station.m_flags.SetSubType(SurfClass::kPlane);
    // Normalised to about (0, 0.707, 0.707), a direction that matches no standard plane, so the
    // result can come only from the station itself.
    station.normal = Pt3D(0, 1, 1).normal();
    Pt3D n;
    ASSERT_EQ(CPFromEntity(&station, 0, 0.5, 0.5, &n), 1);
    ExpectNear(n, Pt3D(0, 1, 1).normal());
    SurfClass triad;
    triad.m_flags.SetSubType(SurfClass::kSketchTriad);
    triad.normal = Pt3D(0, 0, 1);
    EXPECT_EQ(CPFromEntity(&triad, 0, 0.5, 0.5, &n), 0);
}

TEST_F(WorkPlaneCommands, TwoQuarterTurnsAboutTheNormalReverseTheAxes) {
    CPUIO_Modify(2);
    CPClass::Block moved = cp->SaveData();
    // Moves the origin away from zero. A turn about the world's origin would carry this point
    // along, while a turn about the plane's own normal leaves it in place.
    moved.data.origin = Pt3D(1, 2, 3);
    cp->CopyData(moved);
    EXPECT_EQ(CPUIO_Modify(32), 1);
    // The front plane has x = (1, 0, 0) and y = (0, 0, 1). A quarter turn brings x to where y was,
    // and the second one brings it to (-1, 0, 0).
    ExpectNear(cp->Data().xAxis, Pt3D(0, 0, 1));
    EXPECT_EQ(CPUIO_Modify(32), 1);
    ExpectNear(cp->Data().xAxis, Pt3D(-1, 0, 0));
    ExpectNear(cp->Data().yAxis, Pt3D(0, 0, -1));
    ExpectNear(cp->Data().normal, Pt3D(0, -1, 0));
    ExpectNear(cp->Data().origin, Pt3D(1, 2, 3));
}

TEST_F(WorkPlaneCommands, UnknownCommandNumbersChangeNothing) {
    CPUIO_Modify(4);
    CPClass::Block before = cp->SaveData();
    const long id = cp->m_flags.entityId;
    const long entities = Entities();
    // Besides numbers outside the range, the list holds gaps between valid commands, such as 10,
    // 14 and 15. The entity count shows that a refused number leaves no new plane behind.
    for (short cmd : {0, 10, 14, 15, 20, 33, 99, -1}) {
        SCOPED_TRACE(cmd);
        EXPECT_EQ(CPUIO_Modify(cmd), 0);
        EXPECT_EQ(cp->m_flags.entityId, id);
        EXPECT_EQ(cp->Kind(), CP_KIND_DYNAMIC);
        ExpectNear(cp->Data().origin, before.data.origin);
        EXPECT_EQ(Entities(), entities);
    }
    // The world plane stays current through an unknown number: no dynamic copy is made.
    CPUIO_Modify(1);
    // The loop above began with the dynamic plane and so could not show a switch to it. Beginning
    // with the world plane makes such a switch visible.
    EXPECT_EQ(CPUIO_Modify(40), 0);
    EXPECT_EQ(cp->Kind(), CP_KIND_WORLD);
}

TEST_F(WorkPlaneCommands, ADegenerateFrameIsRefusedWithTheAlert) {
    AnswerBoxes(1);
    CPUIO_Modify(4);
    CPClass* dynamic = cp_FindDynWorkPln(0);
    ASSERT_NE(dynamic, nullptr);
    // Parallel axes typed into the dialog of sub-menu 13.
    DLG_ViewDialogScriptSlot() = [](kvoDialog& d) {
        // Types the x direction (0, 0, 3), which is parallel to the top plane's normal (0, 0, 1),
        // so no frame can be built from the two. The three number fields lie two ids apart.
        dlgev::Type(d, kvoWorkPlnDlgC::kXDirX, "0");
        dlgev::Type(d, kvoWorkPlnDlgC::kXDirX + 2, "0");
        dlgev::Type(d, kvoWorkPlnDlgC::kXDirX + 4, "3");
        dlgev::Press(d, kvoIdOK);
        return short(0);
    };
    cp_MenuAction(13, static_cast<unsigned>(dynamic->m_flags.entityId));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, SS_Text(860));
    // Neither the edited plane nor the current one may keep any part of the refused input, so both
    // are checked against the top plane's frame.
    ExpectNear(dynamic->Data().normal, Pt3D(0, 0, 1));
    ExpectNear(cp->Data().yAxis, Pt3D(0, 1, 0));
}

TEST_F(WorkPlaneCommands, NamedPlanesAreMadeOnceEachAndUndone) {
    Names({"Bench", "bench", "Desk"});
    AnswerBoxes(1);
    // The command returns 0 even when it makes a plane, so success is read from the plane that now
    // exists and not from the result.
    EXPECT_EQ(CPUIO_Modify(11), 0);
    ASSERT_NE(Named("Bench"), nullptr);
    EXPECT_EQ(cp->Kind(), CP_KIND_NAMED);
    EXPECT_EQ(proposed_.front(), "Plane01") << "a free default name is proposed";
    EXPECT_EQ(titles_.front(), 2517u);
    EXPECT_EQ(WINDOW_fileChangedState, 1) << "the document is marked";

    // "bench" is taken (case aside): the alert, then the dialog again.
    EXPECT_EQ(CPUIO_Modify(11), 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].text.find("\"bench\" already exists"), std::string::npos);
    EXPECT_NE(Named("Desk"), nullptr);
    EXPECT_EQ(NamedCount(), 2);
    EXPECT_EQ(bar_->Labels(12), (std::vector<std::string>{"Bench", "Desk"}));

    // Undo takes back the last command alone: "Desk" goes and "Bench" stays, and Redo brings
    // "Desk" back.
    UNDO_UndoCmd(0);
    EXPECT_EQ(Named("Desk"), nullptr) << "Undo takes back the made plane";
    EXPECT_EQ(NamedCount(), 1);
    UNDO_RedoCmd(0);
    EXPECT_NE(Named("Desk"), nullptr);
}

TEST_F(WorkPlaneCommands, WithEveryDefaultNameTakenTheSaveIsRefused) {
    for (int i = 1; i <= 99; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Plane%02d", i);
        // With 1 as its last argument the search makes a plane that it does not find, which fills
        // all the names from Plane01 to Plane99.
        ASSERT_NE(cp_FindAnyWorkPln(name, CP_KIND_NAMED, 0, 1), nullptr);
    }
    CPClass* first = Named("Plane01");
    // Kept to show that a save without a free name does not fall back on overwriting an existing
    // plane.
    const CPClass::Block before = first->SaveData();
    CPUIO_Modify(2); // the current plane differs from the first named plane
    Names({"Anything"});
    AnswerBoxes(1);
    EXPECT_EQ(CPUIO_Modify(11), 0);
    EXPECT_EQ(boxes_.size(), 1u) << "the user is told";
    // The script has an answer ready, so a dialog that did open would leave its proposal here and
    // "Anything" would exist.
    EXPECT_TRUE(proposed_.empty()) << "no dialog is shown";
    ExpectNear(first->Data().normal, before.data.normal);
    EXPECT_EQ(Named("Anything"), nullptr);
    EXPECT_EQ(NamedCount(), 99);
}

TEST_F(WorkPlaneCommands, SubMenusListPlanesByIdAndRefuseDuplicateNames) {
    CPUIO_Modify(4); // the dynamic plane
    Names({"Alpha", "Beta"});
    CPUIO_Modify(11);
    CPUIO_Modify(11);
    CPClass* alpha = Named("Alpha");
    CPClass* beta = Named("Beta");
    ASSERT_TRUE(alpha && beta);
    // The dynamic plane is listed because command 4 made one, and the named planes follow in the
    // order they were made. Positions count from 1, so Alpha is item 2 and Beta is item 3 below.
    const std::vector<std::string> listed{"Dynamic Plane", "Alpha", "Beta"};
    for (unsigned sub : {12u, 13u, 14u})
        EXPECT_EQ(bar_->Labels(sub), listed) << sub;
    EXPECT_FALSE(bar_->Sub(14)->ItemAt(1)->IsEnabled()) << "the dynamic plane cannot be deleted";

    // An item keeps its plane's id: a second plane of another kind bearing the label is not it.
    CPClass* world = cp_FindGlobalWorkPln(1);
    // Gives the world plane the label of a listed plane. A lookup by label could now pick the
    // wrong one, which the id and kind checks would show.
    world->SetName("Alpha");
    bar_->Sub(12)->ItemAt(2)->Callback();
    EXPECT_EQ(cp->m_flags.entityId, alpha->m_flags.entityId);
    EXPECT_EQ(cp->Kind(), CP_KIND_NAMED);

    // Renaming Beta to "alpha" is refused and asked again; the second answer is taken.
    AnswerBoxes(1);
    Names({"alpha", "Gamma"});
    bar_->Sub(13)->ItemAt(3)->Callback();
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_STREQ(beta->StoredName(), "Gamma");
    EXPECT_EQ(titles_.back(), 5220u) << "the alternative title";
    // Editing a plane through sub-menu 13 also makes it the current plane, even though Alpha was
    // current before.
    EXPECT_EQ(cp->m_flags.entityId, beta->m_flags.entityId);
    UNDO_UndoCmd(0);
    EXPECT_STREQ(beta->StoredName(), "Beta") << "the rename is one undo command";
}

TEST_F(WorkPlaneCommands, DeletingANamedPlaneIsUndoable) {
    Names({"Alpha"});
    CPUIO_Modify(11);
    CPClass* alpha = Named("Alpha");
    ASSERT_NE(alpha, nullptr);
    const long id = alpha->m_flags.entityId;
    // Sets the answer for the question that follows. The same menu action runs twice, and only the
    // answer decides whether the plane goes.
    AnswerBoxes(0); // declined: the plane is only made current
    cp_MenuAction(14, static_cast<unsigned>(id));
    EXPECT_NE(Named("Alpha"), nullptr);
    AnswerBoxes(1);
    cp_MenuAction(14, static_cast<unsigned>(id));
    EXPECT_EQ(Named("Alpha"), nullptr);
    EXPECT_EQ(cp->Kind(), CP_KIND_WORLD) << "the world plane comes next";
    // A deleted plane is marked and not freed, so alpha can still be read here, and Undo brings
    // back the same object, as the pointer comparison at the end shows.
    EXPECT_EQ(alpha->m_flags.deleted, 2) << "pending until the command is gone";
    // The list is empty, without even a dynamic plane, because no standard plane command ran in
    // this test.
    EXPECT_EQ(bar_->Labels(12).size(), 0u);
    UNDO_UndoCmd(0);
    EXPECT_EQ(Named("Alpha"), alpha) << "Undo takes back the deletion";
}

} // namespace
