// Sketch mode in the running application: Window > Sketch shows the constraint palette with its
// two items; its Sketch Mode item and a click in the drawing start a sketch on the work plane
// there (one undoable command), with the fifteen-item palette, the other palettes' rows
// disabled and render mode 1. Clicks outside the exit corner stay in sketch mode, one inside
// leaves: the empty sketch goes with its layers, the palette and rows come back, and Ctrl+Z
// then takes the creation back. Starting a sketch while in sketch mode leaves the first one.
#include "app/tests/running_app.h"

#include "app/sketchuio.h"
#include "app/tests/menu_labels.h"

#include "foundation/ui/menuids.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/popupmenu.h"
#include "interaction/ui/smartpop.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/dcmcolors.h"
#include "model/annotations/sketchdata.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/globals/inputslots.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr short kSketchSubtype = 237;

using menutest::gLabels;
using menutest::gPick;
using menutest::PickByLabel;

class SketchMode : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        RenderOptions = RenderClass{};
    }
    static PopUpClass* Palette() {
        PopUpClass* p = nullptr;
        return POPUP_GetPopup(kConstraintToolsMenu, &p) ? p : nullptr;
    }
    // Live sketches of the drawing.
    static std::vector<SolidClass*> Sketches() {
        std::vector<SolidClass*> out;
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (auto* s = dynamic_cast<SolidClass*>(el->Data()))
                if (s->m_flags.subtype == kSketchSubtype && !s->m_flags.deleted) out.push_back(s);
        return out;
    }
    static void WindowSize(short* w, short* h) {
        short r[4];
        curDrawView->WinRect(r);
        *w = short(r[2] - r[0]);
        *h = short(r[3] - r[1]);
    }
    static bool RowEnabled(short menuId, short item) {
        kvoMenu* menu = menuBar->Menu()->FindMenu(menuId);
        kvoMenuItem* it = menuBar->Menu()->FindItem(menuId * 256 + static_cast<unsigned>(item));
        const SysMenu* record = menu ? SYS_MenuRecord(menu->Handle()) : nullptr;
        const int at = menu && it ? menu->IndexOf(it) : -1;
        if (!record || at < 1 || at > static_cast<int>(record->items.size())) return false;
        return record->items[static_cast<std::size_t>(at - 1)].enabled;
    }
    // The check ShowAxis keeps on the View menu's axis row.
    static bool AxisChecked() {
        const SysMenu* view = SYS_MenuRecord(SYS_MenuOfId(kViewMenu));
        constexpr size_t kAxisRow = 32;
        return view && view->items.size() >= kAxisRow && view->items[kAxisRow - 1].checked;
    }
    static bool RowChecked(short menuId, short item) {
        kvoMenu* menu = menuBar->Menu()->FindMenu(menuId);
        kvoMenuItem* it = menuBar->Menu()->FindItem(menuId * 256 + static_cast<unsigned>(item));
        const SysMenu* record = menu ? SYS_MenuRecord(menu->Handle()) : nullptr;
        const int at = menu && it ? menu->IndexOf(it) : -1;
        if (!record || at < 1 || at > static_cast<int>(record->items.size())) return false;
        return record->items[static_cast<std::size_t>(at - 1)].checked;
    }
    // The palette's Sketch Mode button, then a click in empty drawing space.
    void StartSketch() {
        Step([this] {
            PopUpClass* p = Palette();
            ASSERT_NE(p, nullptr);
            WindowRef w = SYS_WindowOfId(p->GetWindowID());
            ASSERT_NE(w, nullptr);
            const short h = short(w->content.left + 15), v = short(w->content.top + 12);
            script.PostMouseDown(h, v);
            script.PostMouseUp(h, v);
        });
        Step([this] { ClickLocal(200, 180); });
    }
    // A click in the window's exit corner.
    void ExitSketchCorner() {
        short w = 0, h = 0;
        WindowSize(&w, &h);
        ClickLocal(short(w - 40), short(h - 40));
    }
    void ExpectInSketchMode(SolidClass** made) {
        ASSERT_EQ(sketchData.active, 1);
        EXPECT_EQ(globals->m_sketchMode, 1);
        EXPECT_EQ(RenderOptions.staticMode, 1);
        EXPECT_EQ(SmartCursor->ProjectToWorkPlane(-1), 1);
        EXPECT_EQ(SmartCursor->WorkPlaneOnly(-1), 1);
        ASSERT_NE(Palette(), nullptr);
        EXPECT_EQ(Palette()->GetNumItems(), 15);
        EXPECT_EQ(globals->FindSysWinId(kSketchSlot), Palette()->GetWindowID());
        for (short row : {kMeshSlot, kSolidsSlot, kAssemblySlot})
            EXPECT_FALSE(RowEnabled(kWindowMenu, row)) << row;
        for (short item : {1, 9, 11})
            EXPECT_FALSE(RowEnabled(kPlanesMenu, item)) << "Planes " << item;
        // The work plane is the sketch's plane.
        auto* s = dynamic_cast<SolidClass*>(sketchData.sketch);
        ASSERT_NE(s, nullptr);
        EXPECT_LT((cp->Data().normal - s->ZAxis().normal()).length(), 1e-9);
        EXPECT_LT((cp->Data().origin - s->GetPts(0)).length(), 1e-9);
        const std::vector<SolidClass*> live = Sketches();
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(sketchData.sketch, live[0]);
        EXPECT_EQ(layerlist->GetWork(), sketchData.curveLayer);
        // The document's own list, set aside, holds the creation as its last command.
        ASSERT_NE(sketchData.savedUndo, nullptr);
        ASSERT_NE(sketchData.savedUndo->TopUndoCmd(), nullptr);
        EXPECT_STREQ(sketchData.savedUndo->TopUndoCmd()->Name(), "New Sketch");
        EXPECT_TRUE(undo->UndoStackIsEmpty()) << "sketch mode's own list starts empty";
        *made = live[0];
    }
};

TEST_F(SketchMode, ThePaletteEntersAndTheExitCornerLeavesThenUndoTakesTheSketchBack) {
    SolidClass* made = nullptr;
    unsigned short sketchLayer = 0;
    Step([this] {
        RenderOptions.staticMode = 3;
        SmartCursor->ProjectToWorkPlane(0);
        SmartCursor->WorkPlaneOnly(0);
        // The axis shown.
        prefs->m_general->ShowAxis(1);
        EXPECT_TRUE(AxisChecked());
        EXPECT_FALSE(gCPDimOutside);
        ASSERT_NE(Palette(), nullptr);
        EXPECT_EQ(Palette()->GetNumItems(), 2);
        EXPECT_TRUE(RowEnabled(kWindowMenu, kSketchSlot));
        instream_options(kWindowMenu, kSketchSlot);
        EXPECT_TRUE(Palette()->IsShown());
        EXPECT_EQ(globals->FindSysWinId(kSketchSlot), Palette()->GetWindowID());
        EXPECT_TRUE(Sketches().empty());
    });
    StartSketch();
    Step([&] {
        ExpectInSketchMode(&made);
        sketchLayer = sketchData.sketchLayer;
        EXPECT_NE(layerlist->FindByNameUser("Sketch 1", 1, LAYER_NONE), LAYER_NONE);
        // The sketch layer alone bears the sketch's name; its constraint layer has its own.
        EXPECT_EQ(layerlist->FindByNameUser("Sketch 1", 1, LAYER_NONE), sketchLayer);
        char name[256] = {};
        layerlist->GetName(sketchData.constraintLayer, name, sizeof name);
        EXPECT_STRNE(name, "Sketch 1");
        // The axis is off while sketching, and curves off the sketch plane fade.
        EXPECT_EQ(prefs->m_general->m_axisShown, 0);
        EXPECT_FALSE(AxisChecked());
        EXPECT_TRUE(gCPDimOutside);
        EXPECT_TRUE(RowChecked(kPlanesMenu, 19));
    });
    // Clicks beside the exit corner, and one just outside the window, stay in sketch mode.
    struct Stay {
        short dx, dy;
    };
    for (Stay s : {Stay{-100, -100}, Stay{1, 0}}) {
        Step([this, s] {
            short w = 0, h = 0;
            WindowSize(&w, &h);
            ClickLocal(short(w + s.dx), short(h + s.dy));
        });
        Step([s] {
            SCOPED_TRACE(s.dx);
            EXPECT_EQ(sketchData.active, 1);
        });
    }
    Step([this] {
        short w = 0, h = 0;
        WindowSize(&w, &h);
        ClickLocal(short(w - 20), short(h - 100));
    });
    Step([&] {
        EXPECT_EQ(sketchData.active, 0);
        EXPECT_EQ(globals->m_sketchMode, 0);
        EXPECT_EQ(RenderOptions.staticMode, 3);
        EXPECT_EQ(SmartCursor->ProjectToWorkPlane(-1), 0);
        EXPECT_EQ(SmartCursor->WorkPlaneOnly(-1), 0);
        EXPECT_EQ(prefs->m_general->m_axisShown, 1) << "the axis comes back";
        EXPECT_TRUE(AxisChecked());
        prefs->m_general->ShowAxis(0);
        EXPECT_FALSE(gCPDimOutside);
        EXPECT_FALSE(RowChecked(kPlanesMenu, 19));
        EXPECT_EQ(sketchData.savedUndo, nullptr);
        EXPECT_EQ(Palette()->GetNumItems(), 2);
        EXPECT_EQ(globals->FindSysWinId(kSketchSlot), Palette()->GetWindowID());
        for (short row : {kMeshSlot, kSolidsSlot, kAssemblySlot})
            EXPECT_TRUE(RowEnabled(kWindowMenu, row)) << row;
        EXPECT_TRUE(RowEnabled(kPlanesMenu, 1));
        EXPECT_TRUE(Sketches().empty()) << "an empty sketch is not kept";
        EXPECT_EQ(layerlist->FindByNameUser("Sketch 1", 1, LAYER_NONE), LAYER_NONE)
            << "its layers go with it";
        (void)sketchLayer;
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "New Sketch");
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        EXPECT_TRUE(undo->UndoStackIsEmpty()) << "Ctrl+Z took the creation back";
        EXPECT_TRUE(Sketches().empty());
        // The sketch was left empty and went with its layers: nothing to redo, and Redo says so.
        EXPECT_EQ(undo->TopRedoCmd(), nullptr);
        kvoMenuItem* redo = menuBar->Menu()->FindItem(kEditMenu * 256 + 2);
        ASSERT_NE(redo, nullptr);
        EXPECT_FALSE(redo->IsEnabled());
        script.PostKeyDown('y', 16, kModCmd);
        script.PostKeyUp('y', 16, kModCmd);
    });
    Step([&] {
        EXPECT_TRUE(undo->UndoStackIsEmpty()) << "Ctrl+Y brought nothing back";
        EXPECT_TRUE(Sketches().empty()) << "the sketch left empty stays discarded";
    });
    EXPECT_EQ(Run(), 0);
}

// The document's commands set aside while sketch mode is on.
int DocumentCommands() {
    int commands = 0;
    for (UndoCmd* c = sketchData.savedUndo ? sketchData.savedUndo->TopUndoCmd() : nullptr; c;
         c = c->Next())
        ++commands;
    return commands;
}

TEST_F(SketchMode, EnteringAnotherSketchInSketchModeLeavesTheFirstAndTheOtherCornerLeaves) {
    SolidClass* first = nullptr;
    SolidClass* second = nullptr;
    LineClass* member = nullptr;
    Step([] {
        RenderOptions.staticMode = 3;
        instream_options(kWindowMenu, kSketchSlot);
    });
    StartSketch();
    Step([&] {
        ExpectInSketchMode(&first);
        member = new LineClass;
        const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
        member->AssignPts(ends, 2);
        thelist->Insert(member);
        LINK_AddPCLink(member, first, LINK_SKETCH, 0, 2);
    });
    // The Sketch Mode item in sketch mode starts nothing: the same sketch, the same lists.
    StartSketch();
    Step([&] {
        EXPECT_EQ(sketchData.active, 1);
        EXPECT_EQ(sketchData.sketch, first);
        EXPECT_EQ(DocumentCommands(), 1);
        short w = 0, h = 0;
        WindowSize(&w, &h);
        ClickLocal(short(w - 100), short(h - 20));
    });
    Step([&] { ASSERT_EQ(sketchData.active, 0) << "the bottom strip leaves"; });
    StartSketch();
    Step([&] {
        ASSERT_EQ(sketchData.active, 1);
        second = dynamic_cast<SolidClass*>(sketchData.sketch);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        // Editing the first sketch from inside the second leaves the second first.
        ASSERT_EQ(DCM_EditSketch(member), 1);
        EXPECT_EQ(sketchData.active, 1);
        EXPECT_EQ(sketchData.sketch, first);
        EXPECT_NE(second->m_flags.deleted, 0) << "the empty second sketch was left and dropped";
        // Only the document's commands: the second list of sketch mode never became its own.
        EXPECT_EQ(DocumentCommands(), 2);
        ExitSketchCorner();
    });
    Step([&] {
        EXPECT_EQ(sketchData.active, 0);
        EXPECT_EQ(RenderOptions.staticMode, 3);
        EXPECT_EQ(Sketches().size(), 1u);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SketchMode, ALineDrawnWhileSketchingKeepsTheSketchAndItsLayersWhenLeaving) {
    SolidClass* made = nullptr;
    LineClass* drawn = nullptr;
    Step([] {
        // The axis shown.
        prefs->m_general->ShowAxis(1);
        instream_options(kWindowMenu, kSketchSlot);
    });
    StartSketch();
    Step([&] {
        ExpectInSketchMode(&made);
        // As the line tool adds it: on the work layer (the curve layer), one command.
        drawn = new LineClass;
        const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0)};
        drawn->AssignPts(ends, 2);
        undo->InitList("Line", 1);
        thelist->Insert(drawn);
        drawn->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        EXPECT_EQ(drawn->m_flags.layerId, sketchData.curveLayer);
        ExitSketchCorner();
    });
    Step([&] {
        ASSERT_EQ(sketchData.active, 0);
        EXPECT_EQ(Sketches().size(), 1u) << "a sketch with a line is kept";
        EXPECT_FALSE(drawn->m_flags.deleted) << "the line stays";
        EntData* owner = nullptr;
        EXPECT_TRUE(LINK_GetCLink(drawn->m_links, LINK_SKETCH, 1, &owner) && owner == made);
        EXPECT_NE(layerlist->FindByNameUser("Sketch 1", 1, LAYER_NONE), LAYER_NONE);
        EXPECT_EQ(prefs->m_general->m_axisShown, 1) << "leaving puts the axis back on";
        EXPECT_TRUE(AxisChecked());
        prefs->m_general->ShowAxis(0);
        // The sketch's creation is the document's last command; its commands are gone.
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "New Sketch");
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    // Ctrl+Z takes the kept sketch away; Edit > Redo offers it and Ctrl+Y gives it back.
    Step([&] {
        EXPECT_TRUE(Sketches().empty());
        kvoMenuItem* redo = menuBar->Menu()->FindItem(kEditMenu * 256 + 2);
        ASSERT_NE(redo, nullptr);
        EXPECT_TRUE(redo->IsEnabled());
        EXPECT_NE(std::string(redo->Label() ? redo->Label() : "").find("New Sketch"),
                  std::string::npos);
        script.PostKeyDown('y', 16, kModCmd);
        script.PostKeyUp('y', 16, kModCmd);
    });
    Step([&] {
        ASSERT_EQ(Sketches().size(), 1u);
        EXPECT_EQ(Sketches()[0], made);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "New Sketch");
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SketchMode, ClosingTheSketchWindowLeavesSketchModeWithTheDocumentsUndoListBack) {
    SolidClass* made = nullptr;
    Step([] {
        RenderOptions.staticMode = 3;
        // A second drawing, so that one is left after the sketch window closes.
        ASSERT_EQ(WINDOW_AddDrawing(0), 1);
        instream_options(kWindowMenu, kSketchSlot);
    });
    StartSketch();
    Step([&] {
        ExpectInSketchMode(&made);
        UndoList* documentList = sketchData.savedUndo;
        ASSERT_NE(documentList->TopUndoCmd(), nullptr);
        WINDOW_SetFileChanged(0);
        ASSERT_EQ(FILE_Close(), 1);
        EXPECT_EQ(sketchData.active, 0);
        EXPECT_EQ(sketchData.savedUndo, nullptr);
        EXPECT_EQ(globals->m_sketchMode, 0);
        EXPECT_EQ(RenderOptions.staticMode, 3);
        EXPECT_EQ(Palette()->GetNumItems(), 2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SketchMode, TheEntityMenuOfASketchCurveEditsItsSketch) {
    SolidClass* made = nullptr;
    LineClass* member = nullptr;
    Step([] { instream_options(kWindowMenu, kSketchSlot); });
    StartSketch();
    Step([&] {
        ExpectInSketchMode(&made);
        // A member line keeps the sketch when sketch mode is left.
        member = new LineClass;
        const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
        member->AssignPts(ends, 2);
        thelist->Insert(member);
        LINK_AddPCLink(member, made, LINK_SKETCH, 0, 2);
        ExitSketchCorner();
    });
    Step([&] {
        ASSERT_EQ(sketchData.active, 0);
        ASSERT_EQ(Sketches().size(), 1u);
        SMARTPOP_menuObserver = &PickByLabel;
        gPick = "Edit Sketch";
        std::vector<EntData*> targets{member};
        HandleEntSelectedPopup(targets, nullptr, nullptr, 150, 150);
        SMARTPOP_menuObserver = nullptr;
        EXPECT_NE(std::find(gLabels.begin(), gLabels.end(), "Edit Sketch"), gLabels.end());
        EXPECT_EQ(sketchData.active, 1) << "Edit Sketch enters sketch mode";
        EXPECT_EQ(sketchData.sketch, made);
        EXPECT_EQ(Palette()->GetNumItems(), 15);
        // A curve outside any sketch offers no Edit Sketch.
        auto* loose = new LineClass;
        const Pt3D ends[2] = {Pt3D(0, 2, 0), Pt3D(1, 2, 0)};
        loose->AssignPts(ends, 2);
        thelist->Insert(loose);
        SMARTPOP_menuObserver = &PickByLabel;
        gPick.clear();
        std::vector<EntData*> other{loose};
        HandleEntSelectedPopup(other, nullptr, nullptr, 150, 150);
        SMARTPOP_menuObserver = nullptr;
        EXPECT_EQ(std::find(gLabels.begin(), gLabels.end(), "Edit Sketch"), gLabels.end());
    });
    EXPECT_EQ(Run(), 0);
}

// The exit picture's red cross somewhere in the window's lower right corner.
bool ExitCrossShown(std::vector<uint32_t> const& shot, int w, int h) {
    for (int y = std::max(0, h - 120); y < h; ++y)
        for (int x = std::max(0, w - 120); x < w; ++x) {
            const uint32_t p = shot[size_t(y) * size_t(w) + size_t(x)];
            const int r = int((p >> 16) & 255), g = int((p >> 8) & 255), b = int(p & 255);
            if (std::abs(r - 200) < 12 && std::abs(g - 30) < 12 && std::abs(b - 30) < 12)
                return true;
        }
    return false;
}

TEST_F(SketchMode, TheExitPictureIsDrawnOnlyWhileSketchModeIsOn) {
    Step([] { instream_options(kWindowMenu, kSketchSlot); });
    StartSketch();
    Step([this] {
        ASSERT_EQ(sketchData.active, 1);
        curDrawView->Change(1);
        int w = 0, h = 0;
        const std::vector<uint32_t> shot = WindowShot(&w, &h);
        if (shot.empty()) GTEST_SKIP() << "the screen cannot be read";
        EXPECT_TRUE(ExitCrossShown(shot, w, h)) << "the picture at the lower right";
        ExitSketchCorner();
    });
    Step([this] {
        ASSERT_EQ(sketchData.active, 0);
        curDrawView->Change(1);
        int w = 0, h = 0;
        const std::vector<uint32_t> shot = WindowShot(&w, &h);
        ASSERT_FALSE(shot.empty());
        EXPECT_FALSE(ExitCrossShown(shot, w, h)) << "gone with sketch mode";
    });
    EXPECT_EQ(Run(), 0);
}

// A new sketch shows its constraint layer only while constraints are shown.
TEST_F(SketchMode, ANewSketchShowsItsConstraintLayerOnlyWhileConstraintsAreShown) {
    const short kept = DCM_ShowConstraints();
    Step([] { instream_options(kWindowMenu, kSketchSlot); });
    for (short shown : {0, 1}) {
        Step([shown] { DCM_ShowConstraints(shown); });
        StartSketch();
        Step([this, shown] {
            ASSERT_EQ(sketchData.active, 1);
            short own = -1;
            layerlist->IsVisible(sketchData.constraintLayer, &own);
            EXPECT_EQ(own != 0, shown != 0) << "constraints shown: " << shown;
            ExitSketchCorner();
        });
        Step([] { EXPECT_EQ(sketchData.active, 0); });
    }
    EXPECT_EQ(Run(), 0);
    DCM_ShowConstraints(kept);
}

} // namespace

namespace {

// File > New leaves sketch mode before the new drawing opens: the sketch stays in the drawing
// it was made in.
TEST_F(SketchMode, FileNewLeavesSketchModeFirst) {
    SolidClass* made = nullptr;
    Step([] {
        prefs->m_general->ShowAxis(1);
        instream_options(kWindowMenu, kSketchSlot);
    });
    StartSketch();
    Step([&] {
        ExpectInSketchMode(&made);
        instream_options(kFileMenu, 1);
    });
    Step([] {
        EXPECT_EQ(sketchData.active, 0);
        EXPECT_EQ(globals->m_sketchMode, 0);
        EXPECT_EQ(DrawingTitles().size(), 2u);
        EXPECT_EQ(globals->m_menuItem, 0) << "the select tool in the new drawing";
        prefs->m_general->ShowAxis(0);
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (kvoWindowClass* w = WINDOW_AtSlot(s); w && w->kind == kWinDrawing) {
                WINDOW_SetCurrentWindow(w->id, 0);
                WINDOW_SetFileChanged(0);
            }
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
