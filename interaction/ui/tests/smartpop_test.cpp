// The right-click menus on a drawing in a headless window, read on the toolkit's menu model
// before they would be shown: the window menu and its work-plane and kind submenus, the entity
// menu's measurements and its rename, and the attribute submenus with undo.
#include "interaction/ui/smartpop.h"

#include "interaction/ui/events/events.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/drafting/auxview.h"
#include "model/entities/cplane.h"
#include "model/entities/tests/edit_fixture.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "platform/system/sys_draw2d.h"
#include "platform/ui/menubar.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the last menu held, and the answer the test gives.
struct Seen {
    unsigned rootId = 0;
    std::vector<std::string> labels;                  // of the root, in position order
    std::map<unsigned, std::vector<std::string>> sub; // submenu id -> labels
    std::map<unsigned, std::vector<short>> checked;   // submenu id -> checked positions
    std::map<unsigned, std::vector<unsigned>> items;  // submenu id -> item numbers
    unsigned answerMenu = 0;
    int answerItem = 0;
    int menus = 0;
};
Seen gSeen;

// Walks the menu by position, counted from 1, and files what it finds under the menu's id. The id
// is the command divided by 256 and the item number its low byte: command 10243 is item 3 of menu
// 40. It adds to the lists in gSeen, so callers clear those first.
void Read(kvoMenu* m, unsigned id) {
    for (long p = 1; p <= m->Records(); ++p) {
        if (kvoMenu* s = m->SubmenuAt(static_cast<int>(p))) {
            // A submenu is read into its own lists and leaves no label in its parent, although it
            // still uses up a position there.
            Read(s, s->Cmd() / 256);
            continue;
        }
        kvoMenuItem* it = m->ItemAt(static_cast<int>(p));
        // Separators are listed too, so the labels keep their order on the menu. The item numbers
        // below leave out entries without a command, so the two lists do not share indexes.
        gSeen.sub[id].push_back(it && it->Label() ? it->Label() : "");
        if (it && it->IsChecked()) gSeen.checked[id].push_back(static_cast<short>(p));
        if (it && it->Cmd()) gSeen.items[id].push_back(it->Cmd() & 0xFF);
    }
}

// Installed in place of the user: it records the menu and hands back the prepared answer.
bool Observe(kvoPopupMenu& menu, unsigned* menuId, int* item) {
    const unsigned answerMenu = gSeen.answerMenu;
    const int answerItem = gSeen.answerItem;
    const int menus = gSeen.menus + 1;
    // Clearing drops the answer too, which is why it was copied first. An answer therefore serves
    // one menu, and the next one gets 0 and 0 unless Answer is called again. Only the count of
    // menus is carried over.
    gSeen = Seen();
    gSeen.menus = menus;
    gSeen.rootId = menu.Menu()->Cmd() / 256;
    Read(menu.Menu(), gSeen.rootId);
    gSeen.labels = gSeen.sub[gSeen.rootId];
    *menuId = answerMenu;
    *item = answerItem;
    return true;
}

class ContextMenus : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        // Supplies the captions of the measurement items, which the tests compare as the
        // beginnings of the labels.
        strings_ =
            std::make_unique<TestStrings>(std::map<int32_t, std::string>{{618, "Length"},
                                                                         {2117, "Start"},
                                                                         {2118, "End"},
                                                                         {2119, "Radius"},
                                                                         {2120, "Length"},
                                                                         {378, "Diameter"},
                                                                         {2114, "Circumference"},
                                                                         {2115, "Major"},
                                                                         {2116, "Minor"},
                                                                         {4667, "World Plane"},
                                                                         {4668, "Dynamic Plane"}});
        gSeen = Seen();
        SMARTPOP_menuObserver = Observe;
        // The global work plane points at a member of this fixture, so TearDown must clear it
        // before the fixture goes.
        cp = &plane_;
        // A bar without menus: the pen palettes and the plane menu find nothing to update.
        bar_ = std::make_unique<kvoMenuBar>(1);
        menuBar = bar_.get();
    }
    void TearDown() override {
        SMARTPOP_menuObserver = nullptr;
        SYS_SetColorPickerResponder(nullptr);
        cp = nullptr;
        // Cleared before the bar is deleted, so the global never points at a dead object.
        menuBar = nullptr;
        bar_.reset();
        strings_.reset();
        EditTest::TearDown();
    }
    // Has to be called before the action that opens the menu.
    void Answer(unsigned menu, int item) {
        gSeen.answerMenu = menu;
        gSeen.answerItem = item;
    }
    // A right click (a press with Control) through the tool event wait.
    void RightClick(double x, double y) {
        Click(x, y, kModControl);
        short px = 0, py = 0, b = 0, w = -1;
        char key = 126;
        // The wait itself handles the Control press and runs the menu before it returns.
        EVT_GetMouse(&px, &py, &key, &b, 0, &w);
        // The flag is global, so whatever the menu left in it is kept from the next step.
        NewOption = 0;
    }
    std::unique_ptr<TestStrings> strings_;
    std::unique_ptr<kvoMenuBar> bar_;
    CPClass plane_{CP_KIND_WORLD};
};

TEST_F(ContextMenus, ARightClickOnEmptySpaceClearsTheSelectionAndShowsTheWindowMenu) {
    TestEnt* far = Selected({Pt3D(300, 300, 0), Pt3D(350, 300, 0)});
    RightClick(50, 50);
    EXPECT_EQ(gSeen.menus, 1);
    EXPECT_EQ(gSeen.rootId, 35u);
    EXPECT_EQ(far->m_flags.selected, 0) << "the selection is cleared";
    ASSERT_EQ(gSeen.labels.size(), 16u) << "items and separators (submenus apart)";
    // Menu 35 is the window menu, and 62 and 41 are two of its submenus.
    EXPECT_EQ(gSeen.items[35].front(), 1u);
    EXPECT_EQ(gSeen.items[62], (std::vector<unsigned>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(gSeen.items[41].size(), 9u) << "no user views";
}

TEST_F(ContextMenus, NamedPlanesAreListedFromItemEighteenAndTheChosenOneIsChecked) {
    // With a last argument of 1 a missing plane is made; the check further down passes 0 and only
    // looks it up.
    for (const char* name : {"A", "B", "C"})
        ASSERT_NE(cp_FindAnyWorkPln(name, CP_KIND_NAMED, 0, 1), nullptr);
    // The planes take items 18, 19 and 20 in the order A, B, C, so 19 chooses B.
    Answer(42, 19);
    HandleWindowPopup(10, 10);
    std::vector<unsigned> const& items = gSeen.items[42];
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(std::vector<unsigned>(items.end() - 3, items.end()),
              (std::vector<unsigned>{18, 19, 20}));
    // Index 9 is the tenth position. The named planes follow at 11, 12 and 13, which is why item
    // 19 is checked at position 12 below.
    EXPECT_EQ(gSeen.sub[42][9], "-") << "a separator before the named planes";
    EXPECT_STREQ(cp->StoredName() ? cp->StoredName() : "", "") << "the name stays cp's own";
    // The choice copies the plane's identity and kind into cp; cp stays the same object.
    EXPECT_EQ(cp->m_flags.entityId, cp_FindAnyWorkPln("B", CP_KIND_NAMED, 0, 0)->m_flags.entityId);
    EXPECT_EQ(cp->Kind(), CP_KIND_NAMED);
    // The second menu is opened without a choice, only to read where the check mark went.
    Answer(0, 0);
    HandleWindowPopup(10, 10);
    EXPECT_EQ(gSeen.checked[42], (std::vector<short>{12})) << "position 12 holds item 19";
}

// The same code 5 covers different types for the two commands: Select takes the dimension alone,
// Hide and Show take the text as well. The plain object checks that nothing else is touched.
TEST_F(ContextMenus, AnnotationsAreDimensionsForSelectButAlsoTextForHideAndShow) {
    TestEnt* dim = Ent();
    dim->m_flags.SetType(ENT_DIMEN);
    TestEnt* text = Ent();
    text->m_flags.SetType(ENT_TEXT);
    TestEnt* other = Ent();
    SelectAllTypes(5);
    EXPECT_EQ(dim->m_flags.selected, 1);
    EXPECT_EQ(text->m_flags.selected, 0);
    EXPECT_EQ(other->m_flags.selected, 0);
    HideAllTypes(5);
    EXPECT_EQ(dim->m_flags.shown, 0);
    EXPECT_EQ(text->m_flags.shown, 0);
    EXPECT_EQ(other->m_flags.shown, 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(dim->m_flags.shown, 1) << "hiding is one undoable command";
    EXPECT_EQ(text->m_flags.shown, 1);
    // Set directly and not through a command, so Show starts from three hidden objects.
    other->m_flags.shown = dim->m_flags.shown = text->m_flags.shown = 0;
    ShowAllTypes(5);
    EXPECT_EQ(dim->m_flags.shown, 1);
    EXPECT_EQ(text->m_flags.shown, 1);
    EXPECT_EQ(other->m_flags.shown, 0);
    for (unsigned code : {0u, 7u}) {
        // The dimension is still selected from above and would spoil the count of zero. Codes 0
        // and 7 select nothing.
        gSelect->DeSelect(0);
        SelectAllTypes(code);
        EXPECT_EQ(ENTSEL_GetFlagCount(1), 0) << code;
    }
}

// Hide and Show take the objects of the drawing view being edited, or without one the model's,
// never those of other views.
TEST_F(ContextMenus, HideAndShowTakeOnlyTheEditedDrawingViewOrTheModel) {
    TestEnt* model = Ent();
    TestEnt* seen = Ent();
    AuxViewClass view;
    view.m_flags.entityId = 55;
    // An object belongs to a view when this number equals the view's entity id.
    seen->m_flags.ownerViewId = 55;
    HideAllTypes(1);
    EXPECT_EQ(model->m_flags.shown, 0);
    EXPECT_EQ(seen->m_flags.shown, 1) << "a drawing view's line is not the model's";
    globals->m_activeAuxView = &view;
    HideAllTypes(1);
    EXPECT_EQ(seen->m_flags.shown, 0) << "while its view is edited";
    // Both are hidden first, so an object found shown can only be the work of this one call.
    model->m_flags.shown = 0;
    seen->m_flags.shown = 0;
    ShowAllTypes(1);
    EXPECT_EQ(seen->m_flags.shown, 1);
    EXPECT_EQ(model->m_flags.shown, 0) << "the model is not the edited view's";
    // The view is a local object, so the global pointer has to be cleared before the test ends.
    globals->m_activeAuxView = nullptr;
}

// While a drawing view is edited, a click on an object gets the entity menu; on nothing the
// view answers (its menu inside it), and the window menu stays shut.
TEST_F(ContextMenus, TheEditedDrawingViewAnswersOnlyWhereNoObjectIs) {
    // Static, because the hook is a plain function pointer and its lambda can capture nothing. It
    // is reset separately, since the initial value is set only once if the test is repeated.
    static int asked = 0;
    asked = 0;
    SMARTPOP_drawingViewPopUp = [](short, short) -> short {
        ++asked;
        // 1 tells the caller that the view has answered and no further menu is needed.
        return 1;
    };
    auto* line = Add<LineClass>(ENT_LINE, {Pt3D(100, 200, 0), Pt3D(300, 200, 0)});
    line->Regen();
    RightClick(200, 200);
    EXPECT_EQ(gSeen.menus, 1);
    EXPECT_EQ(gSeen.rootId, 34u) << "the entity menu";
    EXPECT_EQ(asked, 0);
    RightClick(50, 50);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(gSeen.menus, 1) << "no window menu";
    // The hook is global too: left in place, it would swallow clicks in later tests.
    SMARTPOP_drawingViewPopUp = nullptr;
    RightClick(50, 50);
    EXPECT_EQ(gSeen.rootId, 35u) << "no view edited: the window menu";
}

// Checks which measurement lines each shape gets and how the item counter moves. An object without
// usable geometry, such as the line without points, gets only its name.
TEST_F(ContextMenus, CurvesShowTheirMeasurements) {
    auto* arc = new CircleClass;
    arc->Radius(2);
    arc->StartAngle(0);
    arc->EndAngle(90);
    arc->Angle(90);
    auto* full = new CircleClass;
    full->Radius(2);
    auto* bare = new LineClass;
    auto* ellipse = new EllipseClass;
    ellipse->StartAngle(0);
    ellipse->EndAngle(360);
    struct Case {
        const char* name;
        EntData* e;
        std::vector<std::string> prefixes; // after the name item
    } cases[] = {
        {"arc", arc, {"Radius: ", "Start: ", "End: ", "Length: "}},
        {"full circle", full, {"Diameter: ", "Circumference: "}},
        {"line without points", bare, {}},
        {"whole ellipse", ellipse, {"Major: ", "Minor: ", "Circumference: "}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        kvoPopupMenu menu(34);
        unsigned next = 7;
        _AddEntMenuParameters(c.e, next, &menu);
        // The counter is passed by reference and moves on by one for the name and one for each
        // measurement. The arc goes from 7 to 12, the bare line from 7 to 8.
        EXPECT_EQ(next, 8 + c.prefixes.size());
        ASSERT_EQ(menu.Menu()->Records(), long(1 + c.prefixes.size()));
        for (size_t i = 0; i < c.prefixes.size(); ++i) {
            // Positions start at 1 and the name is there, so measurement i is at i + 2.
            const std::string label = menu.Menu()->ItemAt(int(i + 2))->Label();
            // Searching backwards from position 0 can match only at the start, so this tests the
            // prefix.
            EXPECT_EQ(label.rfind(c.prefixes[i], 0), 0u) << label;
        }
    }
    kvoPopupMenu menu(34);
    unsigned next = 1;
    _AddEntMenuParameters(arc, next, &menu);
    EXPECT_NE(std::string(menu.Menu()->ItemAt(4)->Label()).find("90"), std::string::npos)
        << "the end angle";
    // These objects were never added to the drawing, so the test deletes them itself. The casts
    // give the list one common type.
    for (EntData* e : {static_cast<EntData*>(arc), static_cast<EntData*>(full),
                       static_cast<EntData*>(bare), static_cast<EntData*>(ellipse)})
        delete e;
}

TEST_F(ContextMenus, ColourChecksAndACancelledPickerChangeNothing) {
    TestEnt* a = Ent();
    TestEnt* b = Ent();
    a->Color(RGB8{255, 0, 0});
    b->Color(RGB8{255, 0, 0});
    std::vector<EntData*> both{a, b};
    struct Case {
        RGB8 second;
        std::vector<short> checked;
    } cases[] = {{{255, 0, 0}, {3}}, {{0, 0, 255}, {}}, {{10, 20, 30}, {}}};
    // A colour is checked only when all objects share it and the menu lists it. Red with red
    // checks position 3, red with blue checks none, and the shared (10, 20, 30) is not in the
    // list.
    for (Case const& c : cases) {
        b->Color(c.second);
        if (c.second.red == 10) a->Color(c.second);
        kvoPopupMenu menu(34);
        AddColor(both, &menu);
        // Read appends, so the result of the previous round has to go first.
        gSeen = Seen();
        Read(menu.Menu(), 34);
        EXPECT_EQ(gSeen.checked[40], c.checked);
    }
    a->Color(RGB8{255, 0, 0});
    a->m_flags.selected = 1;
    const long commands = undoList_.UndoCount();
    SYS_SetColorPickerResponder(nullptr); // every pick is cancelled
    std::vector<EntData*> one{a};
    // Item 9 goes through the colour picker. Cancelling it leaves the colour, the selection and
    // the undo list untouched.
    HandleColor(one, 9);
    EXPECT_EQ(a->Color().red, 255);
    EXPECT_EQ(a->m_flags.selected, 1);
    EXPECT_EQ(undoList_.UndoCount(), commands);
    // Item 7 sets blue directly and adds one undo step.
    HandleColor(one, 7);
    EXPECT_EQ(a->Color().blue, 255);
    EXPECT_EQ(a->m_flags.selected, 1);
    EXPECT_EQ(undoList_.UndoCount(), commands + 1);
}

TEST_F(ContextMenus, ResolutionItemFourSetsLevelTwoAndUndoRestoresIt) {
    TestEnt* e = Selected({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    e->m_flags.resolution = 4;
    std::vector<EntData*> one{e};
    kvoPopupMenu menu(34);
    AddResolution(one, &menu);
    gSeen = Seen();
    Read(menu.Menu(), 34);
    EXPECT_EQ(gSeen.checked[37], (std::vector<short>{1})) << "level 4 is item 1";
    // Item numbers are not levels: level 4 sits at item 1, while item 4 sets level 2.
    HandleResolution(one, 4);
    EXPECT_EQ(e->m_flags.resolution, 2);
    EXPECT_EQ(e->m_flags.selected, 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(e->m_flags.resolution, 4);
    EXPECT_EQ(e->m_flags.selected, 0) << "the flag block was recorded unselected";
}

TEST_F(ContextMenus, TheEntityMenuSelectsItsObjectAloneAndRenamesInUndo) {
    TestEnt* e = Ent({Pt3D(100, 100, 0), Pt3D(200, 100, 0)});
    TestEnt* other = Selected({Pt3D(300, 300, 0), Pt3D(350, 300, 0)});
    e->SetPartName("Old");
    // Item 7 is the name; the label dialog gets a new one typed.
    Answer(34, 7);
    // Command-A selects the old name in the dialog, so the typed text replaces it instead of
    // joining it. All keys are queued before the call, because the dialog opens and closes inside
    // it.
    script_.PostKeyDown('a', 0, kModCmd);
    for (char ch : std::string("New"))
        script_.PostKeyDown(static_cast<unsigned char>(ch), 0);
    script_.PostKeyDown(13, 36);
    std::vector<EntData*> targets{e};
    // Cleared so that the 1 checked later comes from the rename.
    WINDOW_fileChangedState = 0;
    HandleEntSelectedPopup(targets, nullptr, nullptr, 150, 150);
    EXPECT_EQ(gSeen.rootId, 34u);
    EXPECT_EQ(e->m_flags.selected, 1);
    EXPECT_EQ(other->m_flags.selected, 0) << "the object alone is selected";
    char name[256] = {};
    e->GetPartName(name, 255);
    EXPECT_STREQ(name, "New");
    EXPECT_EQ(WINDOW_fileChangedState, 1) << "the drawing is marked changed";
    UNDO_UndoCmd(0);
    e->GetPartName(name, 255);
    EXPECT_STREQ(name, "Old") << "Undo takes the rename back";
}

TEST_F(ContextMenus, AnEdgeCurveBelongsToTheSolidHoldingTheSameEdge) {
    auto* solid = Add<SolidClass>(ENT_SOLID);
    auto* edge = new LineClass;
    const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0)};
    edge->AssignPts(ends, 2);
    edge->EdgeId(7);
    // The solid keeps its own curve for edge 7, and the picked curves below are compared with it
    // by edge id and by position.
    solid->data.EdgeCurves.push_back(SolidEdgeCurve{edge, 1, 2});
    struct Case {
        const char* name;
        int32_t id;
        double shift; // of the picked curve, across the edge
        // A curve belongs to the solid only if the ids agree and the points are less than 0.001
        // apart: 0.0009 passes and 0.001 does not. An id of 0 matches nothing.
        bool owned;
    } cases[] = {
        {"the same edge", 7, 0, true},    {"0.0009 apart", 7, 0.0009, true},
        {"0.001 apart", 7, 0.001, false}, {"another edge id", 8, 0, false},
        {"no edge id", 0, 0, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto* curve = Add<LineClass>(ENT_LINE, {Pt3D(0, c.shift, 0), Pt3D(2, c.shift, 0)});
        curve->EdgeId(c.id);
        EXPECT_EQ(SMARTPOP_GetSolid(curve), c.owned ? solid : nullptr);
        // The lower-level test is given the solid's list directly and has to agree with the search
        // through the drawing.
        EXPECT_EQ(SameEdgeTest(curve, solid->data.EdgeCurves), c.owned ? 1 : 0);
    }
    EXPECT_EQ(SMARTPOP_GetSolid(solid), nullptr) << "a solid is no curve";
    EXPECT_EQ(SMARTPOP_GetSolid(nullptr), nullptr);
}

TEST_F(ContextMenus, TheObjectUnderTheMouseIsFoundForQueries) {
    auto* line = Add<LineClass>(ENT_LINE, {Pt3D(100, 200, 0), Pt3D(300, 200, 0)});
    line->Regen();
    Move(200, 200);
    // The pointers start with a value that is not null, so finding them null proves that the call
    // wrote them. They are never followed.
    EntData* edge = reinterpret_cast<EntData*>(1);
    EntData* feature = reinterpret_cast<EntData*>(1);
    EXPECT_EQ(SMARTPOP_GetSelectedEnt(&edge, &feature), line);
    EXPECT_EQ(edge, nullptr);
    EXPECT_EQ(feature, nullptr);
    EXPECT_EQ(line->m_flags.selected, 0) << "nothing is selected by asking";
    // This point is 150 away from the line, well outside picking distance.
    Move(200, 350);
    EXPECT_EQ(SMARTPOP_GetSelectedEnt(&edge, &feature), nullptr) << "nothing under the mouse";
}

} // namespace
