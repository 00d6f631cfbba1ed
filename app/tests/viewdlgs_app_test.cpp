// The view, work-plane and resolution dialogs in the running application, reached from their
// menu items and the trackball and driven through the platform's event seam.
#include "app/tests/running_app.h"

#include "interaction/dialogs/objectresdlg.h"
#include "interaction/dialogs/perspdistdlg.h"
#include "interaction/dialogs/viewpropsdlg.h"
#include "interaction/dialogs/viewrotdlg.h"
#include "interaction/dialogs/workplndlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/tball.h"
#include "interaction/ui/testing/dialog_events.h"
#include "interaction/views/viewtools.h"
#include "model/entities/cplane.h"
#include "model/entities/entlistextents.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/solids/primitives.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

template <class Dialog> Dialog* Open() {
    for (kvoDialog* d : DLGC_ActiveDialogs())
        if (auto* found = dynamic_cast<Dialog*>(d); found && found->IsManaged()) return found;
    return nullptr;
}

class ViewDialogsApp : public RunningApp {
protected:
    // A click on a control of a shown dialog, as the mouse gives it.
    void Click(kvoDialog& d, unsigned id) {
        kvoControl* c = d.FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    static std::vector<std::string> MenuItems(short menuId) {
        std::vector<std::string> out;
        if (const SysMenu* m = SYS_MenuRecord(SYS_MenuOfId(menuId)))
            for (const SysMenuItem& i : m->items)
                out.push_back(i.text);
        return out;
    }
    static void Quit() { WINDOW_SetFileChanged(0); }
};

// View > New View on the view Top, with a Top-1 already there, proposes Top-2; azimuth 0 and
// elevation 90 look straight down with up along Y, and the view comes back with the drawing.
TEST_F(ViewDialogsApp, ANewViewByAzimuthAndElevationLooksDownAndIsSavedWithTheDrawing) {
    const std::string path = root + "docs/views.vc6";
    Step([] {
        VIEW_AddNewView(Pt3D(0, -10, 10), Pt3D(0, 0, 0), Pt3D(0, 0, 1), VIEW_ID_USER, "Top-1");
        ASSERT_NE(VIEW_SetCurview(2, 0, "Top"), 0) << "the standard top view";
    });
    Step([this] { PickFromMenu(script, 132, 17); });
    Step([this] {
        auto* d = Open<kvoViewPropsDlgC>();
        ASSERT_NE(d, nullptr) << "View > New View opens the dialog";
        EXPECT_EQ(dlgev::Text(*d, kvoViewPropsDlgC::kName), "Top-2");
        dlgev::Choose(*d, kvoViewPropsDlgC::kCreateBy, 1);
        dlgev::Type(*d, 104, "0");
        dlgev::Type(*d, 110, "90");
        Click(*d, kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Open<kvoViewPropsDlgC>(), nullptr) << "OK closed it";
        ASSERT_NE(curDrawView, nullptr);
        EXPECT_STREQ(curDrawView->name, "Top-2");
        const Pt3D look = curDrawView->refPt - curDrawView->eyePt;
        EXPECT_NEAR(look.x, 0, 1e-9);
        EXPECT_NEAR(look.y, 0, 1e-9);
        EXPECT_LT(look.z, 0) << "straight down";
        EXPECT_NEAR(curDrawView->upPt.x, 0, 1e-9);
        EXPECT_NEAR(curDrawView->upPt.y, 1, 1e-9);
        EXPECT_NEAR(curDrawView->upPt.z, 0, 1e-9);
        const std::vector<std::string> shown = MenuItems(140);
        EXPECT_NE(std::find(shown.begin(), shown.end(), "Top-2"), shown.end());
        SaveAndReopen(path, 2);
    });
    Step([&] {
        ViewClass* back = VIEW_FindViewName("Top-2");
        ASSERT_NE(back, nullptr);
        EXPECT_NEAR(back->upPt.y, 1, 1e-9);
        EXPECT_LT(back->refPt.z - back->eyePt.z, 0);
        const std::vector<std::string> shown = MenuItems(140);
        EXPECT_NE(std::find(shown.begin(), shown.end(), "Top-2"), shown.end())
            << "the reopened drawing's view menu";
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// View > Show View and View > Delete View list the drawing's user views by name and are
// enabled once there is one: the second item of Show View makes that view current, the first
// of Delete View deletes the first view, which leaves both lists with the other one.
TEST_F(ViewDialogsApp, UserViewsAreShownAndDeletedFromTheirMenus) {
    Step([] {
        EXPECT_FALSE(SYS_MenuRecord(SYS_MenuOfId(132))->items[17].enabled) << "no user view yet";
        VIEW_AddNewView(Pt3D(10, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1), VIEW_ID_USER, "Plan");
        VIEW_AddNewView(Pt3D(0, -10, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1), VIEW_ID_USER, "Side");
        ASSERT_NE(VIEW_SetCurview(2, 0, "Top"), 0);
        for (short menu : {140, 148}) {
            SCOPED_TRACE(menu);
            EXPECT_EQ(MenuItems(menu), (std::vector<std::string>{"Plan", "Side"}));
            for (const SysMenuItem& item : SYS_MenuRecord(SYS_MenuOfId(menu))->items)
                EXPECT_TRUE(item.enabled) << item.text;
        }
        const SysMenu* view = SYS_MenuRecord(SYS_MenuOfId(132));
        EXPECT_TRUE(view->items[17].enabled) << "Show View";
        EXPECT_TRUE(view->items[18].enabled) << "Delete View";
        // As the platform reports a pick: the menu and the position picked in it.
        menuBar->ActionAt(140, 2);
    });
    Step([] {
        ASSERT_NE(curDrawView, nullptr);
        EXPECT_STREQ(curDrawView->name, "Side");
        EXPECT_NEAR((curDrawView->refPt - curDrawView->eyePt).y, 10, 1e-9) << "looking along +y";
        menuBar->ActionAt(148, 1);
    });
    Step([] {
        EXPECT_EQ(VIEW_FindViewName("Plan"), nullptr);
        for (short menu : {140, 148})
            EXPECT_EQ(MenuItems(menu), (std::vector<std::string>{"Side"})) << menu;
        // The current view is not deleted.
        menuBar->ActionAt(148, 1);
    });
    Step([this] {
        EXPECT_NE(VIEW_FindViewName("Side"), nullptr);
        EXPECT_EQ(boxes.size(), 1u) << "the current view cannot be deleted";
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// View > Named Views on a user view: a name another view bears is refused, and the dialog
// stays open until a free one is given.
TEST_F(ViewDialogsApp, RenamingAViewToATakenNameIsRefused) {
    Step([] {
        VIEW_AddNewView(Pt3D(0, -10, 10), Pt3D(0, 0, 0), Pt3D(0, 0, 1), VIEW_ID_USER, "Side");
        VIEW_AddNewView(Pt3D(10, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1), VIEW_ID_USER, "Plan");
    });
    Step([this] { PickFromMenu(script, 132, 20); });
    Step([this] {
        auto* d = Open<kvoViewPropsDlgC>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(dlgev::Text(*d, kvoViewPropsDlgC::kName), "Plan");
        dlgev::Type(*d, kvoViewPropsDlgC::kName, "SIDE");
        Click(*d, kvoIdOK);
    });
    Step([this] {
        auto* d = Open<kvoViewPropsDlgC>();
        ASSERT_NE(d, nullptr) << "a refused name keeps the dialog open";
        ASSERT_EQ(boxes.size(), 1u);
        dlgev::Type(*d, kvoViewPropsDlgC::kName, "Elevation");
        Click(*d, kvoIdOK);
    });
    Step([this] {
        EXPECT_EQ(Open<kvoViewPropsDlgC>(), nullptr);
        EXPECT_NE(VIEW_FindViewName("Elevation"), nullptr);
        EXPECT_EQ(VIEW_FindViewName("Plan"), nullptr);
        EXPECT_EQ(VIEW_UserViews().size(), 2u);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The trackball's double click opens its rotation options: the angle typed there is the one
// the trackball turns by, and in millimetres an origin of 1 inch shows as 25.4 and comes back
// as 1 inch.
TEST_F(ViewDialogsApp, TheTrackballsDoubleClickEditsItsAngleAndOrigin) {
    auto doubleClick = [this] {
        ASSERT_NE(TrackBall, nullptr);
        WindowRef w = SYS_WindowOfId(TrackBall->window);
        ASSERT_NE(w, nullptr);
        const short x = short(w->content.left + 97), y = short(w->content.top + 97);
        script.PostMove(x, y);
        for (int i = 0; i < 2; ++i) {
            script.PostMouseDown(x, y);
            script.PostMouseUp(x, y);
        }
    };
    Step([this] {
        // A dialog waiting on no input set waits for the next step as for a user who pauses.
        script.waitForSteps = true;
        prefs->m_units->m_unitType = 4;
        TrackBall->displayMode = 2;
        TrackBall->originMode = 1;
        TrackBall->origin = Pt3D(1, 0, 0);
    });
    Step(doubleClick);
    Step([this] {
        auto* d = Open<kvoViewRotationDlgC>();
        ASSERT_NE(d, nullptr) << "the double click opens the options";
        double shown = 0;
        d->GetControlText(kvoViewRotationDlgC::kOriginX, &shown);
        EXPECT_NEAR(shown, 25.4, 1e-9);
        dlgev::Type(*d, kvoViewRotationDlgC::kAngle, "15");
        Click(*d, kvoIdOK);
    });
    Step([this] {
        EXPECT_EQ(Open<kvoViewRotationDlgC>(), nullptr);
        EXPECT_DOUBLE_EQ(TrackBall->angle, 15);
        EXPECT_NEAR(TrackBall->origin.x, 1, 1e-12) << "back in inches";
        EXPECT_EQ(TrackBall->originMode, 1);
        Line(Pt3D(0, 0, 0), Pt3D(2, 4, 6));
        ENTLIST_UpdateWindowExtents(1);
    });
    // The centre of the drawing's extents, then kept as the given point.
    Step(doubleClick);
    Step([this] {
        auto* d = Open<kvoViewRotationDlgC>();
        ASSERT_NE(d, nullptr);
        Click(*d, kvoViewRotationDlgC::kOriginCenter);
    });
    Step([this] {
        auto* d = Open<kvoViewRotationDlgC>();
        ASSERT_NE(d, nullptr);
        double z = 0;
        d->GetControlText(kvoViewRotationDlgC::kOriginZ, &z);
        EXPECT_NEAR(z, 3 * 25.4, 1e-6) << "the centre, in millimetres";
        EXPECT_TRUE(dlgev::Checked(*d, kvoViewRotationDlgC::kKindModel) ||
                    dlgev::Checked(*d, kvoViewRotationDlgC::kKindScreen))
            << "the rotation kind keeps its radio";
        Click(*d, kvoViewRotationDlgC::kOriginModel);
    });
    Step([this] {
        auto* d = Open<kvoViewRotationDlgC>();
        ASSERT_NE(d, nullptr);
        double z = 0;
        d->GetControlText(kvoViewRotationDlgC::kOriginZ, &z);
        EXPECT_NEAR(z, 3 * 25.4, 1e-6) << "the centre stays as the point to edit";
        Click(*d, kvoIdOK);
    });
    Step([this] {
        EXPECT_EQ(TrackBall->originMode, 1);
        EXPECT_NEAR(TrackBall->origin.y, 2, 1e-9);
        EXPECT_NEAR(TrackBall->origin.z, 3, 1e-9);
        EXPECT_EQ(TrackBall->rotationMode, 2) << "the kind was not touched";
        prefs->m_units->m_unitType = 1;
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// Edit > Change Resolution on two solids at levels 2 and 4: no level is checked; level 5
// refacets both in one undo step.
TEST_F(ViewDialogsApp, ResolutionOnTwoSolidsShowsNoLevelAndLevelFiveRefacetsBoth) {
    BlockClass* a = nullptr;
    BlockClass* b = nullptr;
    long before = 0;
    Step([&] {
        a = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
        b = new BlockClass(Pt3D(3, 0, 0), 1, 1, 1);
        a->m_flags.resolution = 2;
        b->m_flags.resolution = 4;
        for (BlockClass* s : {a, b}) {
            ASSERT_EQ(s->Regen(), 1);
            thelist->Insert(s);
            gSelect->SelectOne(s, 0, 1, 1);
        }
        before = undo->UndoCount();
    });
    Step([this] { PickFromMenu(script, 130, 14); });
    Step([&] {
        auto* d = Open<kvoObjectResDlgC>();
        ASSERT_NE(d, nullptr) << "Edit > Change Resolution opens the dialog";
        for (unsigned id = kvoObjectResDlgC::kLevel4; id <= kvoObjectResDlgC::kLevel1; ++id)
            EXPECT_FALSE(dlgev::Checked(*d, id)) << id;
        Click(*d, kvoObjectResDlgC::kLevel5);
    });
    Step([this] {
        auto* d = Open<kvoObjectResDlgC>();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(dlgev::Checked(*d, kvoObjectResDlgC::kLevel5));
        Click(*d, kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Open<kvoObjectResDlgC>(), nullptr);
        EXPECT_EQ(a->m_flags.resolution, 5);
        EXPECT_EQ(b->m_flags.resolution, 5);
        EXPECT_EQ(undo->UndoCount(), before + 1) << "one undo step";
        UNDO_UndoCmd(0);
        EXPECT_EQ(a->m_flags.resolution, 2);
        EXPECT_EQ(b->m_flags.resolution, 4);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// Planes > New Named Plane takes a typed origin, normal and X direction.
TEST_F(ViewDialogsApp, ANewNamedPlaneTakesTheTypedFrame) {
    Step([this] { PickFromMenu(script, 133, 11); });
    Step([this] {
        auto* d = Open<kvoWorkPlnDlgC>();
        ASSERT_NE(d, nullptr) << "Planes > New Named Plane opens the dialog";
        dlgev::Type(*d, kvoWorkPlnDlgC::kName, "Slope");
        const char* values[9] = {"1", "2", "3", "0", "-4", "3", "2", "0", "0"};
        for (int i = 0; i < 9; ++i)
            dlgev::Type(*d, unsigned(kvoWorkPlnDlgC::kOriginX + 2 * i), values[i]);
        Click(*d, kvoIdOK);
    });
    Step([this] {
        EXPECT_EQ(Open<kvoWorkPlnDlgC>(), nullptr);
        ASSERT_NE(cp, nullptr);
        EXPECT_STREQ(cp->StoredName(), "Slope");
        const CPClass::CPStruct& f = cp->Data();
        EXPECT_NEAR(f.origin.x, 1, 1e-9);
        EXPECT_NEAR(f.origin.z, 3, 1e-9);
        EXPECT_NEAR(f.normal.y, -0.8, 1e-9);
        EXPECT_NEAR(f.normal.z, 0.6, 1e-9);
        EXPECT_NEAR(f.xAxis.x, 1, 1e-9);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The perspective distance command: a value below the slider's range greys OK, a typed value
// above it is taken, and OK puts the current view in perspective when the application-wide
// flag asks for it.
TEST_F(ViewDialogsApp, ThePerspectiveDistanceCommandTakesTheTypedDistance) {
    bool ended = false;
    Step([&] {
        globals->m_perspective = 1;
        // The dialog is modal: the steps after this one run while it waits.
        VIEWUIO_SetPerspective(2);
        ended = true;
    });
    Step([this] {
        auto* d = Open<kvoPerspectiveDistDlgC>();
        ASSERT_NE(d, nullptr) << "the command opens the dialog";
        double shown = 0;
        d->GetControlText(kvoPerspectiveDistDlgC::kDistance, &shown);
        EXPECT_DOUBLE_EQ(shown, 0.8) << "the application-wide distance";
        dlgev::Type(*d, kvoPerspectiveDistDlgC::kDistance, "0");
        EXPECT_TRUE(d->Invalid());
        dlgev::Type(*d, kvoPerspectiveDistDlgC::kDistance, "3");
        EXPECT_FALSE(d->Invalid());
        Click(*d, kvoIdOK);
    });
    Step([&] {
        EXPECT_TRUE(ended);
        EXPECT_EQ(Open<kvoPerspectiveDistDlgC>(), nullptr);
        EXPECT_DOUBLE_EQ(globals->m_perspDistance, 3);
        ASSERT_NE(curDrawView, nullptr);
        EXPECT_TRUE(curDrawView->Perspective());
        globals->m_perspective = 0;
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// View > Perspective Distance, picked with the mouse: its dialog shows the distance, and OK
// takes the typed one and leaves a view the Perspective tool put in perspective in perspective.
TEST_F(ViewDialogsApp, ThePerspectiveDistanceItemOfTheViewMenuOpensItsDialog) {
    Step([this] {
        ASSERT_NE(curDrawView, nullptr);
        VIEWUIO_SetPerspective(3);
        ASSERT_TRUE(curDrawView->Perspective());
        kvoMenu* view = menuBar->Menu()->FindMenu(132);
        const int position = view->IndexOf(view->FindItem(132 * 256 + 69));
        ASSERT_GT(position, 0);
        PickFromMenu(script, 132, static_cast<short>(position));
    });
    Step([this] {
        auto* d = Open<kvoPerspectiveDistDlgC>();
        ASSERT_NE(d, nullptr) << "the item opens the dialog";
        double shown = 0;
        d->GetControlText(kvoPerspectiveDistDlgC::kDistance, &shown);
        EXPECT_DOUBLE_EQ(shown, 0.8);
        dlgev::Type(*d, kvoPerspectiveDistDlgC::kDistance, "2.5");
        Click(*d, kvoIdOK);
    });
    Step([this] {
        EXPECT_EQ(Open<kvoPerspectiveDistDlgC>(), nullptr);
        EXPECT_DOUBLE_EQ(globals->m_perspDistance, 2.5);
        ASSERT_NE(curDrawView, nullptr);
        EXPECT_TRUE(curDrawView->Perspective()) << "still in perspective";
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// A shaded drag of the trackball paints from facets: a block that has none gets them before the
// drag's first frame, not only once the frame's own pass finds them missing.
bool gFacetedAtFirstFrame = false;
int gFrames = 0;
SolidClass* gBlock = nullptr;
void (*gPaint)(ViewClass*, short, short, short, PictClass*) = nullptr;
TEST_F(ViewDialogsApp, AShadedTrackballDragFacetsTheSolidsBeforeItsFirstFrame) {
    const ViewServices kept = VIEW_Services();
    const unsigned char dynamicMode = RenderOptions.dynamicMode;
    Step([] {
        ASSERT_NE(TrackBall, nullptr);
        TrackBall->displayMode = 1;
        gBlock = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        ASSERT_EQ(gBlock->Regen(), 1);
        thelist->Insert(gBlock);
        gBlock->data.Facets.Free();
        RenderOptions.dynamicMode = 3;
        gFrames = 0;
        ViewServices recording = VIEW_Services();
        gPaint = recording.repaint;
        recording.repaint = [](ViewClass* v, short mode, short set, short status, PictClass* p) {
            if (gFrames++ == 0) gFacetedAtFirstFrame = gBlock->data.Facets.List() != nullptr;
            if (gPaint) gPaint(v, mode, set, status, p);
        };
        VIEW_SetServices(recording);
    });
    Step([this] {
        WindowRef w = SYS_WindowOfId(TrackBall->window);
        ASSERT_NE(w, nullptr);
        const short x = short(w->content.left + 50), y = short(w->content.top + 52);
        gFrames = 0; // the drag's frames
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMove(short(x + 20), short(y + 10));
        script.PostMouseUp(short(x + 20), short(y + 10));
    });
    Step([&] {
        VIEW_SetServices(kept);
        RenderOptions.dynamicMode = dynamicMode;
        EXPECT_GT(gFrames, 0) << "the drag painted";
        EXPECT_TRUE(gFacetedAtFirstFrame);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A selected solid shown through its history is shown where its history places it while the
// trackball turns the view, and with its own body again once the drag ends.
bool gThroughHistAtFirstFrame = false;
TEST_F(ViewDialogsApp, ATrackballDragShowsTheSelectionThroughItsHistoryWhileItTurns) {
    const ViewServices kept = VIEW_Services();
    Step([] {
        ASSERT_NE(TrackBall, nullptr);
        TrackBall->displayMode = 1;
        gBlock = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        ASSERT_EQ(gBlock->Regen(), 1);
        thelist->Insert(gBlock);
        gBlock->data.ThroughHist = 1;
        gSelect->SelectOne(gBlock, 1, 1, 0);
        gFrames = 0;
        ViewServices recording = VIEW_Services();
        gPaint = recording.repaint;
        recording.repaint = [](ViewClass* v, short mode, short set, short status, PictClass* p) {
            if (gFrames++ == 0) gThroughHistAtFirstFrame = gBlock->data.HistShown != 0;
            if (gPaint) gPaint(v, mode, set, status, p);
        };
        VIEW_SetServices(recording);
    });
    Step([this] {
        WindowRef w = SYS_WindowOfId(TrackBall->window);
        ASSERT_NE(w, nullptr);
        const short x = short(w->content.left + 50), y = short(w->content.top + 52);
        gFrames = 0; // the drag's frames
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMove(short(x + 20), short(y + 10));
        script.PostMouseUp(short(x + 20), short(y + 10));
    });
    Step([&] {
        VIEW_SetServices(kept);
        EXPECT_GT(gFrames, 0) << "the drag painted";
        EXPECT_TRUE(gThroughHistAtFirstFrame);
        EXPECT_EQ(gBlock->data.HistShown, 0) << "its own body once the drag ended";
        EXPECT_NE(gBlock->data.Body, nullptr);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
